// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls.h"

#include "common/twips.h"
#include "ui/density.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPalette>
#include <functional>

namespace tucngu {

namespace {

QPalette makeDesignedPalette()
{
    const QColor ground(239, 239, 239);
    const QColor dark = ground.darker(150);
    const QColor mid = ground.darker(130);
    const QColor disabledText(190, 190, 190);
    QPalette p(Qt::black, ground, ground.lighter(150), dark, mid, Qt::black, Qt::white, Qt::white, ground);
    p.setColor(QPalette::Midlight, mid.lighter(110));
    p.setColor(QPalette::Shadow, dark.darker(135));
    p.setColor(QPalette::AlternateBase, ground);
    p.setColor(QPalette::ToolTipBase, QColor(255, 255, 220));
    p.setColor(QPalette::ToolTipText, Qt::black);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, Qt::blue);
    p.setColor(QPalette::LinkVisited, Qt::magenta);
    QColor placeholder(Qt::black);
    placeholder.setAlpha(128);
    p.setColor(QPalette::PlaceholderText, placeholder);
    p.setColor(QPalette::Active, QPalette::Highlight, QColor(48, 140, 198));
    p.setColor(QPalette::Inactive, QPalette::Highlight, QColor(48, 140, 198));
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(145, 145, 145));
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabledText);
    p.setColor(QPalette::Disabled, QPalette::Base, ground);
    p.setColor(QPalette::Disabled, QPalette::Dark, QColor(209, 209, 209).darker(110));
    p.setColor(QPalette::Disabled, QPalette::Shadow, dark.darker(135).lighter(150));
    return p;
}

}  // namespace

QPalette designedPalette()
{
    // Made once: system colours are resolved from it every time a control takes one.
    static const QPalette palette = makeDesignedPalette();
    return palette;
}

QColor vbColor(quint32 value)
{
    if (value & 0x80000000u) {
        const QPalette palette = designedPalette();
        switch (value & 0xFFu) {
        case 5:
            return palette.color(QPalette::Base);
        case 9:  // title-bar text: the desktop's light text on a dark ground, as highlighted text
        case 14:
            return palette.color(QPalette::HighlightedText);
        default:
            return palette.color(QPalette::WindowText);
        }
    }
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

Control::Control(QWidget* parent, const QString& name) : QLabel(parent)
{
    setObjectName(name);
    setMouseTracking(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_Hover, false);
}

void Control::setTwips(int left, int top, int width, int height)
{
    setGeometry(twipsRect(left, top, width, height));
}

void Control::setTextColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

QColor Control::textColor() const
{
    return palette().color(QPalette::WindowText);
}

void Control::setPictureFile(const QString& file)
{
    pictureFile_ = file;
    if (isVisible())
        applyDeferred();
}

void Control::setTextWhenShown(const QString& text)
{
    pendingText_ = text;
    textPending_ = true;
    if (isVisible())
        applyDeferred();
}

void Control::applyDeferred()
{
    if (!pictureFile_.isEmpty()) {
        setPixmap(QPixmap(pictureFileFor(pictureFile_)));
        pictureFile_.clear();
    }
    if (textPending_) {
        textPending_ = false;
        setText(pendingText_);
        pendingText_.clear();
    }
}

void Control::showEvent(QShowEvent*)
{
    applyDeferred();
}

void Control::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        setAttribute(Qt::WA_TransparentForMouseEvents, !isEnabled());
    QLabel::changeEvent(event);
}

void Control::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    Q_EMIT mouseMoved(event->buttons(), event->position().toPoint());
}

void Control::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
}

void Control::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    // The press may have hidden or disabled the control, and the release may be elsewhere: the
    // mouse stays grabbed by the pressed control, so check where it ended.
    const bool click = pressed_ && isVisible() && isEnabled() && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        Q_EMIT clicked();
}

void Control::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Stands for the second press: the double-click, and no second click at its release.
    event->accept();
    pressed_ = false;
    if (event->button() == Qt::LeftButton && isVisible() && isEnabled())
        Q_EMIT doubleClicked();
}

Control* Control::clone(QWidget* parent, const QString& name) const
{
    auto* copy = new Control(parent, name);
    copyTo(*copy);
    return copy;
}

void Control::copyTo(Control& element) const
{
    copyPropertiesTo(element);
}

void Control::copyPropertiesTo(Control& copy, bool textWhenShown) const
{
    // Only what differs from a new control is set: each setting sends the copy its change events,
    // and a round of the games loads dozens of elements at once.
    const auto copyIfOther = [&](auto get, auto set) {
        if (std::invoke(get, copy) != std::invoke(get, *this))
            std::invoke(set, copy, std::invoke(get, *this));
    };
    copy.hide();
    copy.setGeometry(geometry());
    // A kept element that took a font or colours of its own goes back to its layer's.
    if (testAttribute(Qt::WA_SetFont))
        copyIfOther(&QWidget::font, &QWidget::setFont);
    else if (copy.testAttribute(Qt::WA_SetFont))
        copy.setFont(QFont());
    if (testAttribute(Qt::WA_SetPalette))
        copyIfOther(&QWidget::palette, &QWidget::setPalette);
    else if (copy.testAttribute(Qt::WA_SetPalette))
        copy.setPalette(QPalette());
    copyIfOther(&QWidget::autoFillBackground, &QWidget::setAutoFillBackground);
    copyIfOther(&QLabel::alignment, &QLabel::setAlignment);
    copyIfOther(&QLabel::wordWrap, &QLabel::setWordWrap);
    copyIfOther(&QLabel::hasScaledContents, &QLabel::setScaledContents);
    copyIfOther(&QFrame::frameStyle, &QFrame::setFrameStyle);
    copyIfOther(&QFrame::lineWidth, &QFrame::setLineWidth);
    copyIfOther(&QWidget::contentsMargins, qOverload<const QMargins&>(&QWidget::setContentsMargins));
    copyIfOther(&QLabel::margin, &QLabel::setMargin);
    copyIfOther(&QLabel::indent, &QLabel::setIndent);
    copyIfOther(&QWidget::sizePolicy, qOverload<QSizePolicy>(&QWidget::setSizePolicy));
    copyIfOther(&QWidget::toolTip, &QWidget::setToolTip);
    copyIfOther(&QWidget::isEnabled, &QWidget::setEnabled);
    if (testAttribute(Qt::WA_SetCursor))
        copy.setCursor(cursor());
    else if (copy.testAttribute(Qt::WA_SetCursor))
        copy.unsetCursor();
    copy.tag_ = tag_;
    copy.pictureFile_ = pictureFile_;
    copy.pendingText_ = pendingText_;
    copy.textPending_ = textPending_;
    if (!pixmap().isNull()) {
        copy.setPixmap(pixmap());
        return;
    }
    // A kept element shows what this one shows, not what it showed before.
    if (!copy.pixmap().isNull())
        copy.clear();
    if (!text().isEmpty() && !textWhenShown) {
        copy.setText(text());
    } else if (!text().isEmpty() && !copy.textPending_) {
        copy.pendingText_ = text();
        copy.textPending_ = true;
    } else if (!copy.textPending_ && !copy.text().isEmpty()) {
        copy.textPending_ = true;
    }
}

}  // namespace tucngu
