// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessiblerole.h"

#include "ui/controls.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace tucngu {
namespace {

constexpr const char* RoleProperty = "tucnguAccessibleRole";
constexpr const char* HiddenProperty = "tucnguAccessibleHidden";

class RoleAccessible : public QAccessibleWidget {
public:
    RoleAccessible(QWidget* widget, AccessibleRole role) : QAccessibleWidget(widget, role.role), role_(role)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (role_.name && t == QAccessible::Name)
            return role_.name(*widget());
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (role_.focusable)
            state.focusable = true;
        return state;
    }
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (role_.pressable && widget()->isEnabled())
            names.prepend(pressAction());
        return names;
    }
    void doAction(const QString& actionName) override
    {
        auto* control = qobject_cast<Control*>(widget());
        if (role_.pressable && actionName == pressAction() && control && control->isVisible() &&
            control->isEnabled())
            Q_EMIT control->clicked();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    AccessibleRole role_;
};

// Draws nothing a screen reader should find.
class HiddenAccessible : public QAccessibleWidget {
public:
    explicit HiddenAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::NoRole) {}
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        return s;
    }
};

std::vector<AccessibleRule>& rules()
{
    static std::vector<AccessibleRule> all;
    return all;
}

QAccessibleInterface* roleFactory(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (const QVariant role = object->property(RoleProperty); role.isValid())
        return new RoleAccessible(widget, {.role = static_cast<QAccessible::Role>(role.toInt())});
    if (object->property(HiddenProperty).isValid())
        return new HiddenAccessible(widget);
    for (AccessibleRule rule : rules())
        if (const std::optional<AccessibleRole> role = rule(className, *widget))
            return new RoleAccessible(widget, *role);
    return nullptr;
}

void installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(roleFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace

void setAccessibleRole(QWidget* widget, QAccessible::Role role)
{
    installFactory();
    widget->setProperty(RoleProperty, static_cast<int>(role));
}

void addAccessibleRule(AccessibleRule rule)
{
    installFactory();
    if (std::find(rules().begin(), rules().end(), rule) == rules().end())
        rules().push_back(rule);
}

void hideFromAssistiveTechnology(QWidget* widget)
{
    installFactory();
    widget->setProperty(HiddenProperty, true);
}

}  // namespace tucngu
