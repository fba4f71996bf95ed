// SPDX-License-Identifier: GPL-3.0-or-later
// Tells which of some reference pictures a screenshot is nearest, in one process where ImageMagick's
// compare would take one per reference. The distance is compare's normalised RMSE figure (0 to 1):
// the root of the mean over pixels and colour channels of the squared difference. Shots and the
// references made from the program's pictures are opaque; a picture with an alpha channel, which
// compare weighs in its own way, is refused, as are pictures of different sizes.
// Usage: nearest_picture SHOT REFERENCE...   prints the nearest reference's number (from 1) and its
// distance.
#include <QImage>
#include <QString>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const QString& why)
{
    std::fprintf(stderr, "nearest_picture: %s\n", qPrintable(why));
    std::exit(2);
}

QImage load(const char* file)
{
    const QString name = QString::fromLocal8Bit(file);
    const QImage image(name);
    if (image.isNull())
        fail(QStringLiteral("cannot read %1").arg(name));
    if (image.hasAlphaChannel())
        fail(QStringLiteral("%1 has an alpha channel").arg(name));
    // 16 bits a channel, as compare weighs them: 8-bit values scale to the same fractions.
    return image.convertToFormat(QImage::Format_RGBX64);
}

double distance(const QImage& a, const QImage& b, const char* name)
{
    if (a.size() != b.size())
        fail(QStringLiteral("%1 is %2x%3, the shot %4x%5")
                 .arg(QString::fromLocal8Bit(name))
                 .arg(b.width())
                 .arg(b.height())
                 .arg(a.width())
                 .arg(a.height()));
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgba64*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgba64*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const double d[] = {double(p[x].red()) - q[x].red(), double(p[x].green()) - q[x].green(),
                                double(p[x].blue()) - q[x].blue()};
            sum += d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        }
    }
    return std::sqrt(sum / (3.0 * a.width() * a.height())) / 65535;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        fail(QStringLiteral("usage: nearest_picture SHOT REFERENCE..."));
    const QImage shot = load(argv[1]);
    int best = 0;
    double bestDistance = 0;
    for (int i = 2; i < argc; ++i) {
        const double d = distance(shot, load(argv[i]), argv[i]);
        if (best == 0 || d < bestDistance) {
            best = i - 1;
            bestDistance = d;
        }
    }
    std::printf("%d %.9f\n", best, bestDistance);
}
