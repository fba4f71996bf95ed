// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/keyboard.h"

#include "ui/accessiblerole.h"
#include "ui/controls.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

namespace tucngu {
namespace {

// Return and Space click a key button.
class KeyClick : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool acts =
            key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
        if (!acts || key->modifiers() & ~Qt::KeypadModifier)
            return false;
        auto* control = static_cast<Control*>(watched);
        if (control->isEnabled() && control->isVisible() && !key->isAutoRepeat())
            Q_EMIT control->clicked();
        return true;
    }
};

// The spoken text and the control that says it, until the focus leaves it.
struct Spoken {
    QPointer<QWidget> widget;
    QString description;  // the control's own, given back afterwards
    QString text;
};
Spoken& spoken()
{
    static Spoken s;
    return s;
}

void unsay()
{
    Spoken& s = spoken();
    if (s.widget)
        s.widget->setAccessibleDescription(s.description);
    s = {};
}

}  // namespace

void makeKeyButton(Control* control, const QString& accessibleName)
{
    setAccessibleRole(control, QAccessible::Button);
    // A label already seen by assistive technology (disabling it tells them) keeps the interface
    // it was given then: it goes, so that the next look makes a button's.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(control);
        made && made->role() != QAccessible::Button)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    control->setFocusPolicy(Qt::TabFocus);
    control->setAccessibleName(accessibleName);
    control->installEventFilter(new KeyClick(control));
}

void sayThroughFocus(QWidget* window, const QString& text)
{
    // The window's focus, also while a message box just answered has not given it back.
    QWidget* focus = window->focusWidget();
    if (spoken().widget != focus)
        unsay();
    if (!focus)
        return;
    static const bool watching = [] {
        QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
            if (now != spoken().widget)
                unsay();
        });
        return true;
    }();
    (void)watching;
    Spoken& s = spoken();
    if (!s.widget)
        s = {focus, focus->accessibleDescription(), {}};
    s.text = text;
    focus->setAccessibleDescription(text);
}

QString spokenThroughFocus()
{
    return spoken().widget && spoken().widget == spoken().widget->window()->focusWidget() ? spoken().text
                                                                                          : QString();
}

}  // namespace tucngu
