// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/picture.h"

#include "common/failure.h"
#include "common/regularfile.h"
#include "ui/density.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <utility>

namespace tucngu {
namespace {

// Whether two pictures hold the same pixels: a picture read again from the same file does.
bool samePixels(const QImage& a, const QImage& b)
{
    if (a.cacheKey() == b.cacheKey())
        return true;
    if (a.isNull() || a.size() != b.size() || a.format() != b.format() || a.colorTable() != b.colorTable())
        return false;
    const auto bytes = static_cast<std::size_t>((a.width() * a.depth() + 7) / 8);
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), bytes) != 0)
            return false;
    return true;
}

}  // namespace

QImage readPicture(const std::filesystem::path& requested)
{
    const std::filesystem::path twin = denseTwinOnDisk(requested);
    const std::filesystem::path& file = twin.empty() ? requested : twin;
    const std::string name = quotedName(file);
    // Read here rather than by the image reader, which would open a FIFO and wait for a writer.
    const FileContent content = readRegularFile(file);
    switch (content.problem) {
    case FileContent::Problem::None:
        break;
    case FileContent::Problem::Missing:
        throw Failure(Problem::pictureMissing, "The picture file " + name + " is missing", {.file = file});
    case FileContent::Problem::NotRegular:
        throw Failure(Problem::notRegularFile, "The picture file " + name + " is not a regular file",
                      {.file = file});
    case FileContent::Problem::ReadError:
        throw Failure(Problem::pictureUnreadable,
                      "The picture file " + name + " cannot be read (" + std::strerror(content.error) + ")",
                      {.file = file});
    }
    QByteArray bytes =
        QByteArray::fromRawData(content.bytes.data(), static_cast<qsizetype>(content.bytes.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The name's extension is the first guess, as when the reader opens the file by name.
    QImageReader reader(&buffer, QByteArray::fromStdString(file.extension().string()).mid(1).toLower());
    QImage image = reader.read();
    if (image.isNull())
        throw Failure(Problem::pictureUnreadable,
                      "The picture file " + name + " cannot be read as a picture (" +
                          reader.errorString().toStdString() + ")",
                      {.file = file});
    // Read from bytes, it does not learn its ratio from the name as a file read would.
    if (!twin.empty())
        image.setDevicePixelRatio(2.0);
    return image;
}

Picture::Picture(QWidget* parent, const QString& name, bool stretch, Border border)
    : Control(parent, name), stretch_(stretch), border_(border)
{
    if (border == Border::FixedSingle) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    }
}

void Picture::setPictureResource(const QString& resource)
{
    resource_ = resource;
    if (isVisible())
        setPicture(QImage(pictureFileFor(std::exchange(resource_, {}))));
}

void Picture::setPicture(const QImage& picture)
{
    resource_.clear();
    picture_ = picture;
    // An opaque picture over the whole control hides what lies beneath: that need not be drawn.
    const bool covers = stretch_ || picture.deviceIndependentSize().toSize() == contentsRect().size();
    setAttribute(Qt::WA_OpaquePaintEvent, covers && !picture.isNull() && !picture.hasAlphaChannel());
    update();
}

void Picture::loadPicture(const std::filesystem::path& file)
{
    setPicture(readPicture(file));
}

void Picture::showEvent(QShowEvent* event)
{
    if (!resource_.isEmpty()) {
        setPicture(QImage(pictureFileFor(std::exchange(resource_, {}))));
        // A form's own picture never changes, nor does its control's size: a stretched one keeps
        // only its copy at that size, not the picture it was stretched from as well.
        const QSize pixels = contentsRect().size() * devicePixelRatio();
        if (stretch_ && !picture_.isNull() && !pixels.isEmpty() && picture_.size() != pixels) {
            picture_ = stretched(contentsRect().size());
            stretched_ = {};
        }
    }
    Control::showEvent(event);
}

void Picture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = frameRect();
    if (border_ == Border::FixedSingle && devicePixelRatio() == 1 && r.width() >= 2 && r.height() >= 2) {
        // The line the style draws for a plain box, filled directly: a board's twenty tiles draw
        // it at every start, and the style's way costs a fifth as much as their stretching.
        const QColor line = palette().color(QPalette::WindowText);
        painter.fillRect(r.left(), r.top(), r.width(), 1, line);
        painter.fillRect(r.left(), r.bottom(), r.width(), 1, line);
        painter.fillRect(r.left(), r.top() + 1, 1, r.height() - 2, line);
        painter.fillRect(r.right(), r.top() + 1, 1, r.height() - 2, line);
    } else {
        drawFrame(&painter);
    }
    if (picture_.isNull())
        return;
    const QRect inside = contentsRect();
    if (!stretch_) {
        painter.setClipRect(inside);
        painter.drawImage(inside.topLeft(), picture_);
    } else if (picture_.size() == inside.size() * devicePixelRatio() &&
               picture_.devicePixelRatio() == devicePixelRatio()) {
        painter.drawImage(inside.topLeft(), picture_);
    } else {
        painter.drawImage(inside.topLeft(), stretched(inside.size()));
    }
}

const QImage& Picture::stretched(QSize size)
{
    const qreal ratio = devicePixelRatio();
    const QSize pixels = size * ratio;
    for (auto it = stretched_.begin(); it != stretched_.end(); ++it)
        if (it->scaled.size() == pixels && it->scaled.devicePixelRatio() == ratio &&
            samePixels(it->source, picture_)) {
            it->source = picture_;  // the next look compares no pixels
            std::rotate(stretched_.begin(), it, it + 1);
            return stretched_.front().scaled;
        }
    // Bilinear, as drawn straight from the picture: the copy is drawn at a whole pixel offset.
    std::rotate(stretched_.begin(), stretched_.end() - 1, stretched_.end());
    Stretched& made = stretched_.front();
    const bool alpha = picture_.hasAlphaChannel();
    made.source = picture_;
    made.scaled = QImage(pixels, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    made.scaled.setDevicePixelRatio(ratio);
    if (alpha)
        made.scaled.fill(Qt::transparent);
    QPainter scaler(&made.scaled);
    scaler.setRenderHint(QPainter::SmoothPixmapTransform);
    scaler.drawImage(QRect(QPoint(), size), picture_);
    scaler.end();
    return made.scaled;
}

Control* makePicture(QWidget* parent, const char* name, int left, int top, int width, int height,
                     const char* resource)
{
    auto* picture = new Control(parent, QString::fromLatin1(name));
    picture->setTwips(left, top, width, height);
    if (resource)
        picture->setPictureFile(QString::fromLatin1(resource));
    return picture;
}

Picture* makePicture(QWidget* parent, const char* name, int left, int top, int width, int height,
                     bool stretch, Picture::Border border)
{
    auto* picture = new Picture(parent, QString::fromLatin1(name), stretch, border);
    picture->setTwips(left, top, width, height);
    return picture;
}

Control* Picture::clone(QWidget* parent, const QString& name) const
{
    auto* copy = new Picture(parent, name, stretch_, border_);
    copyTo(*copy);
    return copy;
}

void Picture::copyTo(Control& element) const
{
    Control::copyTo(element);
    if (auto* picture = qobject_cast<Picture*>(&element)) {
        picture->resource_ = resource_;
        picture->picture_ = picture_;
    }
}

}  // namespace tucngu
