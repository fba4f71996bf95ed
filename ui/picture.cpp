#include "ui/picture.h"

#include "common/failure.h"

#include <QImageReader>
#include <system_error>

namespace tucngu {

QPixmap readPicture(const std::filesystem::path& file)
{
    const std::string name = "\"" + file.string() + "\"";
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        throw Failure("The picture file " + name + " is missing");
    QImageReader reader(QString::fromStdString(file.string()));
    QImage image = reader.read();
    if (image.isNull())
        throw Failure("The picture file " + name + " cannot be read as a picture (" +
                      reader.errorString().toStdString() + ")");
    return QPixmap::fromImage(std::move(image));
}

Picture::Picture(QWidget* parent, const QString& name, bool stretch, Border border)
    : Control(parent, name), border_(border)
{
    setScaledContents(stretch);
    if (border == Border::FixedSingle) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    }
}

void Picture::setPicture(const QPixmap& picture)
{
    setPixmap(picture);
}

void Picture::loadPicture(const std::filesystem::path& file)
{
    setPicture(readPicture(file));
}

Control* Picture::clone(QWidget* parent, const QString& name) const
{
    auto* copy = new Picture(parent, name, stretches(), border_);
    copyPropertiesTo(*copy);
    return copy;
}

}  // namespace tucngu
