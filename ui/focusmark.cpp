// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/focusmark.h"

#include "ui/accessiblerole.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>

namespace tucngu {
namespace {

bool keysUsed = false;

bool isModifier(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
}

}  // namespace

FocusMark::FocusMark(QWidget* window, Shows shows) : QWidget(window), shows_(shows)
{
    hideFromAssistiveTechnology(this);
    setObjectName(QStringLiteral("FocusMark"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(window->rect());
    window->installEventFilter(this);
    if (shows_ == Shows::FromProgramsFirstKey)
        keyUsed_ = keysUsed;
    // Until the key that shows it, and for good where the mouse hides it again.
    if (!keyUsed_)
        qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this] { follow(); });
    raise();
}

FocusMark::FocusMark(QWidget* window, Shows shows, Ring ring) : FocusMark(window, shows)
{
    ring_ = ring;
}

void FocusMark::add(QWidget* control, Painter painter)
{
    painters_[control] = std::move(painter);
    connect(control, &QObject::destroyed, this, [this, control] { painters_.erase(control); });
}

bool FocusMark::anyKeyUsed()
{
    return keysUsed;
}

void FocusMark::forgetKeys()
{
    keysUsed = false;
}

QWidget* FocusMark::marked() const
{
    QWidget* window = parentWidget();
    QWidget* focus = window->focusWidget();
    if (!keyUsed_ || !focus || focus == window || !focus->isVisible())
        return nullptr;
    if (shows_ == Shows::FromProgramsFirstKey && !focus->hasFocus())
        return nullptr;
    return ring_ || painters_.contains(focus) ? focus : nullptr;
}

QRect FocusMark::ringBox() const
{
    QWidget* control = marked();
    return control && !painters_.contains(control) ? box(control) : QRect();
}

QRect FocusMark::box(QWidget* control) const
{
    if (!control)
        return {};
    // A mark of the window's own may reach anywhere.
    if (painters_.contains(control))
        return rect();
    const int reach = ring_->reach;
    return QRect(control->mapTo(parentWidget(), QPoint(0, 0)), control->size())
        .adjusted(-reach, -reach, reach, reach);
}

void FocusMark::follow()
{
    QWidget* focus = parentWidget()->focusWidget();
    if (focus == parentWidget())
        focus = nullptr;
    // The focused control is watched, so that the mark moves and goes with it.
    if (focus != target_) {
        if (target_)
            target_->removeEventFilter(this);
        target_ = focus;
        if (target_)
            target_->installEventFilter(this);
    }
    raise();
    update(drawn_);
    drawn_ = box(marked());
    update(drawn_);
}

void FocusMark::useKey(bool inThisWindow)
{
    keyUsed_ = true;
    if (shows_ == Shows::FromProgramsFirstKey)
        keysUsed = true;
    if (shows_ != Shows::WhileKeysAreUsed)
        qApp->removeEventFilter(this);
    follow();
    if (inThisWindow)
        Q_EMIT firstKey();
}

bool FocusMark::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == parentWidget()) {
        if (type == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        else if (type == QEvent::ChildAdded || type == QEvent::Show)
            raise();
        return false;
    }
    if (watched == target_ &&
        (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide))
        follow();
    // Every event of the program may pass here: only key and button presses are looked at further.
    const bool key = type == QEvent::KeyPress ||
                     (type == QEvent::ShortcutOverride && shows_ == Shows::FromProgramsFirstKey);
    if (!key && type != QEvent::MouseButtonPress)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    const bool here = widget->window() == parentWidget();
    switch (shows_) {
    case Shows::FromProgramsFirstKey:
        if (key && !keyUsed_)
            useKey(here);
        break;
    case Shows::FromWindowsFirstKey:
        if (key && here && !keyUsed_)
            useKey(true);
        break;
    case Shows::WhileKeysAreUsed:
        if (!here)
            break;
        if (key && !keyUsed_ && !isModifier(static_cast<QKeyEvent*>(event)->key())) {
            useKey(true);
        } else if (type == QEvent::MouseButtonPress && keyUsed_) {
            keyUsed_ = false;
            follow();
        }
        break;
    }
    return false;
}

void FocusMark::paintEvent(QPaintEvent*)
{
    QWidget* control = marked();
    if (!control)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (const auto own = painters_.find(control); own != painters_.end())
        own->second(painter, QRect(control->mapTo(parentWidget(), QPoint(0, 0)), control->size()));
    else
        paintRing(painter, control);
}

void FocusMark::paintRing(QPainter& painter, QWidget* control) const
{
    const Ring& ring = *ring_;
    const QVariant corner = control->property(CornerProperty);
    const qreal radius = corner.isValid() ? corner.toReal() + ring.reach : ring.radius;
    const qreal half = ring.pen / 2;
    const QRectF outer = QRectF(box(control)).adjusted(half, half, -half, -half);
    painter.setPen(QPen(ring.colour, ring.pen));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(outer, radius, radius);
    if (!ring.inner.isValid())
        return;
    const qreal in = half + 0.5;
    painter.setPen(QPen(ring.inner, 1));
    painter.drawRoundedRect(outer.adjusted(in, in, -in, -in), radius - in, radius - in);
}

}  // namespace tucngu
