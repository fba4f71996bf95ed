// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Glyph buttons: one character of a symbol font in the window designs, drawn here from
// FontAwesome (monochrome, so the text colour applies). The icon is rasterised straight from the
// font file with FreeType: no font lookup, so no other font can stand in for it, and the first
// window does not wait for the desktop's font database.

#include "ui/controls.h"

#include <QImage>

namespace tucngu {

enum class SymbolFont { Wingdings, Webdings };

// The FontAwesome icon standing for a symbol-font caption; throws Failure for one without.
char16_t glyphFor(SymbolFont font, char caption);

// The icon as a coverage mask (Format_Alpha8) at a pixel size, with its pen offset: where the
// mask's top left corner lies from the caption's top left corner, and the caption's size
// (advance width, ascent plus descent). Throws Failure naming the font file when it cannot be read.
struct GlyphMask {
    QImage coverage;
    QPoint offset;
    QSize box;
};
GlyphMask renderGlyph(char16_t icon, int pixelSize, bool bold);

class GlyphLabel : public Control {
    Q_OBJECT
public:
    GlyphLabel(QWidget* parent, const QString& name, SymbolFont font, char caption, double points, bool bold,
               QColor color);

    char caption() const { return caption_; }
    char16_t glyph() const { return glyph_; }
    int pixelSize() const { return pixelSize_; }

    QSize sizeHint() const override;
    // Fits the label to its caption, keeping its top left corner.
    void sizeToCaption();

    // A glyph button turns red under the mouse and keeps it until its window restores the colour
    // it was made with (the window's background move does, where the window says so).
    void setTurnsRedUnderMouse(bool on) { turnsRed_ = on; }
    bool turnsRedUnderMouse() const { return turnsRed_; }
    QColor normalColor() const { return normalColor_; }
    void restoreNormalColor() { setTextColor(normalColor_); }

    Control* clone(QWidget* parent, const QString& name) const override;
    void copyTo(Control& element) const override;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    SymbolFont font_;
    double points_;
    QColor normalColor_;
    bool turnsRed_ = false;
    char caption_;
    char16_t glyph_;
    int pixelSize_;
    bool bold_;
    GlyphMask mask_;   // in device-independent pixels: the size and place of the caption
    GlyphMask sharp_;  // at the screen's pixel density, for drawing
    qreal sharpRatio_ = 1.0;
};

// Whether a label fits itself to its caption (the design's AutoSize).
enum class AutoSize { Off, On };

// A glyph button of a window design, named and placed in twips, in its design's colour (a
// window-design colour value, as vbColor reads it); it turns red under the mouse. The caption
// sits at the top, aligned across as given.
GlyphLabel* makeGlyph(QWidget* parent, const char* name, SymbolFont font, char caption, double points,
                      bool bold, quint32 colour, int left, int top, int width, int height, const char* tip,
                      Qt::Alignment alignment = Qt::AlignLeft, AutoSize autoSize = AutoSize::Off);

}  // namespace tucngu
