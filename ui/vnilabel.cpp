// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/vnilabel.h"

#include "common/vni.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace tucngu {

VniLabel::VniLabel(QWidget* parent, const QString& name) : Control(parent, name)
{
    // Captions are text, never markup.
    setTextFormat(Qt::PlainText);
}

void VniLabel::setCaption(std::string caption)
{
    caption_ = std::move(caption);
    const QString text = vni::toUnicode(caption_);
    setTextWhenShown(text);
    if (autoSize_)
        resize(fit(text));
}

void VniLabel::setCaption(const FittedCaption& fitted)
{
    caption_ = fitted.caption;
    setTextWhenShown(fitted.text);
    if (autoSize_)
        resize(fitted.font == font() ? fitted.size : fit(fitted.text));
}

void VniLabel::setAutoSize(bool on)
{
    autoSize_ = on;
    if (autoSize_)
        resize(fit(vni::toUnicode(caption_)));
}

QSize VniLabel::fit(const QString& text) const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text.isEmpty() ? QStringLiteral(" ") : text), metrics.height()};
}

QSize VniLabel::captionSize(std::string_view caption) const
{
    return fit(vni::toUnicode(caption));
}

FittedCaption VniLabel::fitCaption(std::string caption) const
{
    QString text = vni::toUnicode(caption);
    const QSize size = fit(text);
    return {std::move(caption), std::move(text), size, font()};
}

void VniLabel::paintEvent(QPaintEvent* event)
{
    if (!pixmap().isNull() || text().isEmpty() || frameWidth() != 0 || margin() != 0 || indent() > 0) {
        QLabel::paintEvent(event);
        return;
    }
    // The caption drawn as a label draws it, but without a clip of its own: a label sized to its
    // caption is a pixel short of the font's line, and clipping to it costs every tile that
    // much more to draw. The painter reaches no further than the label anyway.
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    int flags =
        QStyle::visualAlignment(text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight, alignment());
    flags |= text().isRightToLeft() ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight;
    if (wordWrap())
        flags |= Qt::TextWordWrap;
    style()->drawItemText(&painter, contentsRect(), flags | Qt::TextDontClip, option.palette, isEnabled(),
                          text(), foregroundRole());
}

void VniLabel::focusInEvent(QFocusEvent* event)
{
    if (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard))
        QLabel::focusInEvent(event);
    else
        // QLabel's own would make a text control and its document for text nobody can select.
        QFrame::focusInEvent(event);  // NOLINT(bugprone-parent-virtual-call)
}

Control* VniLabel::clone(QWidget* parent, const QString& name) const
{
    auto* copy = new VniLabel(parent, name);
    copyTo(*copy);
    return copy;
}

void VniLabel::copyTo(Control& element) const
{
    auto* label = qobject_cast<VniLabel*>(&element);
    if (!label) {
        Control::copyTo(element);
        return;
    }
    copyPropertiesTo(*label, true);
    label->caption_ = caption_;
    label->autoSize_ = autoSize_;
}

}  // namespace tucngu
