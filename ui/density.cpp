// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/density.h"

#include <QFileInfo>
#include <QGuiApplication>

namespace tucngu {

QString pictureFileFor(const QString& file, qreal ratio)
{
    if (ratio <= 1.0 || file.isEmpty())
        return file;
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = file.lastIndexOf(QLatin1Char('/'));
    if (dot <= slash + 1)
        return file;
    const QString stem = file.left(dot) + QStringLiteral("@2x");
    QString same = stem + file.mid(dot);
    if (QFileInfo::exists(same))
        return same;
    QString png = stem + QStringLiteral(".png");
    if (QFileInfo::exists(png))
        return png;
    return file;
}

std::filesystem::path denseTwinOnDisk(const std::filesystem::path& file)
{
    if (!qGuiApp || qGuiApp->devicePixelRatio() <= 1.0 || !file.has_extension() || !file.has_stem())
        return {};
    const std::string stem = (file.parent_path() / file.stem()).string() + "@2x";
    std::error_code ec;
    for (const std::string& twin : {stem + file.extension().string(), stem + ".png"})
        if (std::filesystem::is_regular_file(twin, ec))
            return twin;
    return {};
}

QString pictureFileFor(const QString& file)
{
    return pictureFileFor(file, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
}

}  // namespace tucngu
