// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Labels and pictures of the window designs that act as buttons or as the cells of a board: the
// role a screen reader is told, and its press action doing what a click does.

#include <QAccessible>
#include <optional>

class QWidget;

namespace tucngu {

struct AccessibleRole {
    QAccessible::Role role = QAccessible::Button;
    // Whether it offers a press action, doing what a click does, while it is enabled.
    bool pressable = true;
    // Told focusable although it keeps no focus policy: the window gives it the focus itself.
    bool focusable = false;
    // Its name as it stands now, in place of its accessibleName.
    QString (*name)(const QWidget& widget) = nullptr;
};

// Set before the widget is first shown to assistive technology; its name and description are the
// widget's accessibleName and accessibleDescription.
void setAccessibleRole(QWidget* widget, QAccessible::Role role);

// Widgets known by their class and place rather than set one by one, such as those a window makes
// anew for every round; className is Qt's for the widget.
using AccessibleRule = std::optional<AccessibleRole> (*)(const QString& className, const QWidget& widget);
void addAccessibleRule(AccessibleRule rule);

// What the widget draws is nothing a screen reader should find.
void hideFromAssistiveTechnology(QWidget* widget);

}  // namespace tucngu
