#include "ui/vnilabel.h"

#include "common/vni.h"

#include <QFontMetrics>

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
    setText(text);
    if (autoSize_)
        resize(fit(text));
}

void VniLabel::setAutoSize(bool on)
{
    autoSize_ = on;
    if (autoSize_)
        resize(fit(text()));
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

Control* VniLabel::clone(QWidget* parent, const QString& name) const
{
    auto* copy = new VniLabel(parent, name);
    copyPropertiesTo(*copy);
    copy->caption_ = caption_;
    copy->autoSize_ = autoSize_;
    return copy;
}

}  // namespace tucngu
