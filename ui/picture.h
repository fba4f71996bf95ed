#pragma once
// Picture controls of the window designs: a picture at its own size or stretched to the control,
// optionally inside a single-line border. Pictures the windows read from the application folder
// are read at once, and one that is missing or unreadable is a failure naming the file.
// A board of them changes pictures often: a picture is kept as it was decoded and stretched as it
// is drawn; one drawn again unchanged keeps its stretched copy.

#include "ui/controls.h"

#include <QImage>
#include <filesystem>

namespace tucngu {

// Reads and decodes a picture file now. Throws Failure naming the file and what is wrong with it.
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

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool stretch_;
    Border border_;
    QString resource_;
    QImage picture_;
    QImage scaled_;  // a stretched picture as drawn, once it is drawn a second time unchanged
    bool paintedOnce_ = false;
};

}  // namespace tucngu
