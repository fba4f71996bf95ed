// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Picture controls of the window designs: a picture at its own size or stretched to the control,
// optionally inside a single-line border. Pictures the windows read from the application folder
// are read at once, and one that is missing or unreadable is a failure naming the file.
// A board of them changes pictures often: a picture is kept as it was decoded, and a stretched one
// keeps its stretched copy, as does the one shown before it: a tile turns between its face and a
// pair picture, and the face read again for the next board has the same pixels.

#include "ui/controls.h"

#include <QImage>
#include <array>
#include <filesystem>

namespace tucngu {

// Reads and decodes a picture file now. Throws Failure naming the file and what is wrong with it;
// a file that is not a regular one (a pipe, a device, a folder) is refused, not waited on.
QImage readPicture(const std::filesystem::path& file);

class Picture : public Control {
    Q_OBJECT
public:
    enum class Border { None, FixedSingle };

    Picture(QWidget* parent, const QString& name, bool stretch, Border border = Border::None);

    bool stretches() const { return stretch_; }
    Border border() const { return border_; }

    // A picture stored with the window, read when the control is first shown.
    void setPictureResource(const QString& resource);
    // Stretched pictures fill the inside of the border; others sit at the top left at their size.
    void setPicture(const QImage& picture);
    // readPicture, then setPicture.
    void loadPicture(const std::filesystem::path& file);
    const QImage& picture() const { return picture_; }

    Control* clone(QWidget* parent, const QString& name) const override;
    void copyTo(Control& element) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Stretched {
        QImage source;
        QImage scaled;
    };
    // The picture stretched to size (device-independent pixels), from a kept copy when there is one.
    const QImage& stretched(QSize size);

    bool stretch_;
    Border border_;
    QString resource_;
    QImage picture_;
    std::array<Stretched, 2> stretched_;  // the latest first
};

// A picture of a window design, named and placed in twips as its control table gives them. The
// first kind shows a picture stored with the window (resource, read when first shown; none when
// null) at its own size; the second takes the stretch and border of its design and may change its
// picture at any time.
Control* makePicture(QWidget* parent, const char* name, int left, int top, int width, int height,
                     const char* resource = nullptr);
Picture* makePicture(QWidget* parent, const char* name, int left, int top, int width, int height,
                     bool stretch, Picture::Border border = Picture::Border::None);

}  // namespace tucngu
