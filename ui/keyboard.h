// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keyboard and screen-reader use of the window designs: a label that acts as a button, and changes
// spoken through the focused control.

#include <QWidget>

namespace tucngu {

class Control;

// Makes a label a button for the keyboard and for screen readers: Tab reaches it (a click does not
// move the focus to it), Return and Space click it while it is enabled, and assistive technology
// hears a button of that name that says when it is disabled.
void makeKeyButton(Control* control, const QString& accessibleName);

// Speaks a change: the description of the window's focused control says text until the focus
// leaves it.
void sayThroughFocus(QWidget* window, const QString& text);
// What sayThroughFocus last gave a control that still has its window's focus, or empty.
QString spokenThroughFocus();

}  // namespace tucngu
