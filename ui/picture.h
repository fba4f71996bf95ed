#pragma once
// Picture controls of the window designs: a picture at its own size or stretched to the control,
// optionally inside a single-line border. Pictures the windows read from the application folder
// are read at once, and one that is missing or unreadable is a failure naming the file.

#include "ui/controls.h"

#include <QPixmap>
#include <filesystem>

namespace tucngu {

// Reads and decodes a picture file now. Throws Failure naming the file and what is wrong with it.
QPixmap readPicture(const std::filesystem::path& file);

class Picture : public Control {
    Q_OBJECT
public:
    enum class Border { None, FixedSingle };

    Picture(QWidget* parent, const QString& name, bool stretch, Border border = Border::None);

    bool stretches() const { return hasScaledContents(); }
    Border border() const { return border_; }

    // Stretched pictures fill the inside of the border; others sit at the top left at their size.
    void setPicture(const QPixmap& picture);
    // readPicture, then setPicture.
    void loadPicture(const std::filesystem::path& file);
    QPixmap picture() const { return pixmap(); }

    Control* clone(QWidget* parent, const QString& name) const override;

private:
    Border border_;
};

}  // namespace tucngu
