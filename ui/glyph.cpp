// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/glyph.h"

#include "common/failure.h"
#include "common/twips.h"

#include <QPainter>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <array>
#include <cstddef>
#include <fontconfig/fontconfig.h>
#include <string>

namespace tucngu {
namespace {

struct GlyphEntry {
    SymbolFont font;
    char caption;
    char16_t icon;
};

constexpr std::array glyphs{
    GlyphEntry{SymbolFont::Wingdings, '2', u'\uF016'},  // blank page: file-o
    GlyphEntry{SymbolFont::Wingdings, '<', u'\uF0C7'},  // floppy disk: floppy-o
    GlyphEntry{SymbolFont::Wingdings, 'M', u'\uF1E2'},  // bomb
    GlyphEntry{SymbolFont::Wingdings, 'F', u'\uF0A4'},  // hand pointing right: hand-o-right
    GlyphEntry{SymbolFont::Webdings, 'q', u'\uF021'},   // circling arrows: refresh
    GlyphEntry{SymbolFont::Webdings, 'r', u'\uF00D'},   // close cross: times
    GlyphEntry{SymbolFont::Webdings, 's', u'\uF059'},   // question mark: question-circle
    GlyphEntry{SymbolFont::Webdings, static_cast<char>(0xD1), u'\uF084'},  // key
};

constexpr const char* glyphFamily = "FontAwesome";

// The glyph font's file as fontconfig knows it. fontconfig always answers with some font, so the
// answer counts only when its family is the one asked for.
std::string findGlyphFontFile()
{
    const auto missing = [] {
        return Failure(Problem::glyphFontMissing,
                       std::string("The glyph font ") + glyphFamily +
                           " is not installed: install the package fonts-font-awesome");
    };
    if (!FcInit())
        throw missing();
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(glyphFamily));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::string file;
    FcChar8* family = nullptr;
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        FcStrCmpIgnoreCase(family, reinterpret_cast<const FcChar8*>(glyphFamily)) == 0 &&
        FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    if (match)
        FcPatternDestroy(match);
    if (file.empty())
        throw missing();
    return file;
}

const std::string& glyphFontFile()
{
    static const std::string file = findGlyphFontFile();
    return file;
}

// The face stays open for the life of the program: every glyph label draws from it.
FT_Face face()
{
    static FT_Face opened = [] {
        FT_Library library = nullptr;
        FT_Face f = nullptr;
        if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, glyphFontFile().c_str(), 0, &f) != 0)
            throw Failure(Problem::glyphFontUnreadable, "Cannot read the glyph font " + glyphFontFile(),
                          {.file = glyphFontFile()});
        return f;
    }();
    return opened;
}

int toPixels26_6(FT_Pos value)
{
    return static_cast<int>((value + 63) >> 6);
}

}  // namespace

char16_t glyphFor(SymbolFont font, char caption)
{
    for (const GlyphEntry& g : glyphs)
        if (g.font == font && g.caption == caption)
            return g.icon;
    throw Failure(std::string("No glyph for the symbol caption code ") +
                  std::to_string(static_cast<unsigned char>(caption)));
}

GlyphMask renderGlyph(char16_t icon, int pixelSize, bool bold)
{
    FT_Face f = face();
    const FT_UInt index = FT_Get_Char_Index(f, icon);
    if (index == 0)
        throw Failure("The glyph font " + glyphFontFile() + " has no icon U+" +
                      QString::number(icon, 16).toUpper().toStdString());
    if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize)) != 0 ||
        FT_Load_Glyph(f, index, FT_LOAD_NO_BITMAP) != 0)
        throw Failure(Problem::glyphFontUnreadable, "Cannot draw from the glyph font " + glyphFontFile(),
                      {.file = glyphFontFile()});
    FT_GlyphSlot slot = f->glyph;
    // The icon font has no bold face: embolden the outline as a bold text face would look.
    const FT_Pos extra = bold ? FT_MulFix(f->units_per_EM, f->size->metrics.y_scale) / 24 : 0;
    if (extra)
        FT_Outline_Embolden(&slot->outline, extra);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        throw Failure(Problem::glyphFontUnreadable, "Cannot draw from the glyph font " + glyphFontFile(),
                      {.file = glyphFontFile()});

    const FT_Bitmap& bitmap = slot->bitmap;
    QImage coverage(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), QImage::Format_Alpha8);
    for (int y = 0; y < coverage.height(); ++y)
        std::copy_n(bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch, coverage.width(),
                    coverage.scanLine(y));
    const int ascent = toPixels26_6(f->size->metrics.ascender);
    const int descent = toPixels26_6(-f->size->metrics.descender);
    return {coverage, QPoint(slot->bitmap_left, ascent - slot->bitmap_top),
            QSize(toPixels26_6(slot->advance.x + extra), ascent + descent)};
}

GlyphLabel::GlyphLabel(QWidget* parent, const QString& name, SymbolFont font, char caption, double points,
                       bool bold, QColor color)
    : Control(parent, name), font_(font), points_(points), normalColor_(color), caption_(caption),
      glyph_(glyphFor(font, caption)), pixelSize_(pointsToPixels(points)), bold_(bold),
      mask_(renderGlyph(glyph_, pixelSize_, bold)), sharp_(mask_)
{
    setTextColor(color);
}

QSize GlyphLabel::sizeHint() const
{
    return mask_.box;
}

void GlyphLabel::sizeToCaption()
{
    resize(sizeHint());
}

GlyphLabel* makeGlyph(QWidget* parent, const char* name, SymbolFont font, char caption, double points,
                      bool bold, quint32 colour, int left, int top, int width, int height, const char* tip,
                      Qt::Alignment alignment, AutoSize autoSize)
{
    auto* glyph =
        new GlyphLabel(parent, QString::fromLatin1(name), font, caption, points, bold, vbColor(colour));
    glyph->setTwips(left, top, width, height);
    glyph->setAlignment(alignment | Qt::AlignTop);
    if (autoSize == AutoSize::On)
        glyph->sizeToCaption();
    glyph->setToolTip(QString::fromLatin1(tip));
    glyph->setTurnsRedUnderMouse(true);
    return glyph;
}

Control* GlyphLabel::clone(QWidget* parent, const QString& name) const
{
    auto* copy = new GlyphLabel(parent, name, font_, caption_, points_, bold_, normalColor_);
    copyTo(*copy);
    return copy;
}

void GlyphLabel::copyTo(Control& element) const
{
    Control::copyTo(element);
    if (auto* glyph = qobject_cast<GlyphLabel*>(&element))
        glyph->turnsRed_ = turnsRed_;
}

void GlyphLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (turnsRed_)
        setTextColor(vbColor(0x000000FF));
    Control::mouseMoveEvent(event);
}

void GlyphLabel::paintEvent(QPaintEvent*)
{
    const int x = (alignment() & Qt::AlignRight)     ? width() - mask_.box.width()
                  : (alignment() & Qt::AlignHCenter) ? (width() - mask_.box.width()) / 2
                                                     : 0;
    // On a dense screen the icon is drawn from the outline at the screen's own resolution.
    const qreal ratio = devicePixelRatioF();
    if (ratio != sharpRatio_) {
        sharp_ = renderGlyph(glyph_, qRound(pixelSize_ * ratio), bold_);
        sharpRatio_ = ratio;
    }
    // Colour the coverage mask: the text colour, or for a disabled glyph the desktop's grey text
    // over a light emboss, the way disabled captions look where the windows were designed.
    const auto inked = [this, ratio](const QColor& color) {
        QImage ink(sharp_.coverage.size(), QImage::Format_ARGB32_Premultiplied);
        ink.fill(color);
        QPainter mask(&ink);
        mask.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        mask.drawImage(0, 0, sharp_.coverage);
        mask.end();
        ink.setDevicePixelRatio(ratio);
        return ink;
    };
    const QPointF at = QPointF(x, 0) + QPointF(sharp_.offset) / ratio;
    QPainter painter(this);
    if (isEnabled()) {
        painter.drawImage(at, inked(textColor()));
    } else {
        painter.drawImage(at + QPointF(1, 1), inked(QColor(255, 255, 255)));
        painter.drawImage(at, inked(QColor(128, 128, 128)));
    }
}

}  // namespace tucngu
