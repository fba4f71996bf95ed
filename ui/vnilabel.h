// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A label whose caption is VNI text: it keeps the codes, which is what the games compare, and
// shows their letters; a hidden label lays out its letters only when it is shown. A label that
// sizes itself to its caption keeps its top left corner and takes the caption's width and the
// font's height.

#include "ui/controls.h"

#include <string>
#include <string_view>

namespace tucngu {

// A caption with the letters it shows and the size it takes in a font, worked out once for all
// the labels that show it in that font.
struct FittedCaption {
    std::string caption;
    QString text;
    QSize size;
    QFont font;
};

class VniLabel : public Control {
    Q_OBJECT
public:
    VniLabel(QWidget* parent, const QString& name);

    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);
    // The same, from a caption fitted beforehand; measured again only in another font.
    void setCaption(const FittedCaption& fitted);

    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on);

    // The size, in pixels, that the label takes for a caption in its font when it sizes itself.
    // An empty caption is as wide as one space: a label that sizes itself never shrinks to
    // nothing, so the mouse can still reach it.
    QSize captionSize(std::string_view caption) const;
    FittedCaption fitCaption(std::string caption) const;

    Control* clone(QWidget* parent, const QString& name) const override;
    void copyTo(Control& element) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // A caption is plain text that cannot be selected: the text control and document that a label
    // makes for itself as it takes the focus would serve nothing, and they cost the control that
    // takes the focus their making and a layout of its text, each time its caption changes.
    void focusInEvent(QFocusEvent* event) override;

private:
    QSize fit(const QString& text) const;

    std::string caption_;
    bool autoSize_ = false;
};

}  // namespace tucngu
