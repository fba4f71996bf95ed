// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The controls of the fixed window designs: a transparent label or picture area placed in twips,
// raising the mouse events the windows handle. A visible, enabled control takes the mouse over
// its whole rectangle, so moves over it never reach the window behind it; a hidden or disabled
// one lets them through to the window.

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <string>

namespace tucngu {

// &H00BBGGRR& colours, and &H800000nn& entries of the colour scheme the windows were designed on.
QColor vbColor(quint32 value);

// The light desktop colours the windows were designed on, whatever the desktop's theme: a dark
// theme would turn the boxes dark inside the windows' white picture frames.
QPalette designedPalette();

class Control : public QLabel {
    Q_OBJECT
public:
    Control(QWidget* parent, const QString& name);

    void setTwips(int left, int top, int width, int height);
    void setTextColor(const QColor& color);
    QColor textColor() const;

    // The free text tag of the design's labels.
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }

    // A picture drawn at its natural size from the top left corner, read from a file or resource
    // when the control is first shown, so that pictures hidden at start cost nothing until needed.
    void setPictureFile(const QString& file);
    // Text set when the control is first shown: laying out text is what a hidden label need not
    // pay for before the first frame.
    void setTextWhenShown(const QString& text);
    // Sets what waits for the first show now.
    void applyDeferred();

    // A new control in parent with every property of this one, hidden: how control arrays grow.
    virtual Control* clone(QWidget* parent, const QString& name) const;
    // Makes element, hidden, a copy of this control again: how an array loads an element it kept.
    // A subclass copies here what it holds beyond its constructor's arguments (an array's elements
    // share those); its clone makes the new control and calls this.
    virtual void copyTo(Control& element) const;

Q_SIGNALS:
    void mouseMoved(Qt::MouseButtons buttons, QPoint position);
    // The left button pressed and released inside this control while it is visible and enabled.
    // A double-click raises one clicked() and one doubleClicked(), never two clicks.
    void clicked();
    void doubleClicked();

protected:
    // textWhenShown: the copy takes the text to set when it is first shown, as a hidden label
    // that lays out its text only then.
    void copyPropertiesTo(Control& copy, bool textWhenShown = false) const;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The mouse over a disabled control reaches the window behind it.
    void changeEvent(QEvent* event) override;

private:
    bool pressed_ = false;
    std::string tag_;
    QString pictureFile_;
    QString pendingText_;
    bool textPending_ = false;
};

}  // namespace tucngu
