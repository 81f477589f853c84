#include "uikit/sidebarfloat.h"

#include <algorithm>
#include <vector>

namespace Corva::Ui {

namespace {

// One box pass along rows (horizontal) or columns. Windows reaching outside the image
// repeat the edge pixel; every channel is the integer sum divided by the window size.
void boxPass(const QImage& src, QImage& dst, int radius, bool horizontal)
{
    const int w = src.width();
    const int h = src.height();
    const int window = 2 * radius + 1;
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    std::vector<QRgb> line(static_cast<size_t>(length));
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < length; ++i) {
            line[size_t(i)] = horizontal ? reinterpret_cast<const QRgb*>(src.constScanLine(l))[i]
                                         : reinterpret_cast<const QRgb*>(src.constScanLine(i))[l];
        }
        const auto at = [&](int i) { return line[size_t(std::clamp(i, 0, length - 1))]; };
        long long sa = 0, sr = 0, sg = 0, sb = 0;
        for (int k = -radius; k <= radius; ++k) {
            const QRgb p = at(k);
            sa += qAlpha(p);
            sr += qRed(p);
            sg += qGreen(p);
            sb += qBlue(p);
        }
        for (int i = 0; i < length; ++i) {
            const QRgb out =
                qRgba(int(sr / window), int(sg / window), int(sb / window), int(sa / window));
            if (horizontal)
                reinterpret_cast<QRgb*>(dst.scanLine(l))[i] = out;
            else
                reinterpret_cast<QRgb*>(dst.scanLine(i))[l] = out;
            const QRgb leaving = at(i - radius);
            const QRgb entering = at(i + radius + 1);
            sa += qAlpha(entering) - qAlpha(leaving);
            sr += qRed(entering) - qRed(leaving);
            sg += qGreen(entering) - qGreen(leaving);
            sb += qBlue(entering) - qBlue(leaving);
        }
    }
}

} // namespace

QImage SidebarFloat::boxBlurReduced(const QImage& image, int factor, int radius)
{
    if (image.isNull())
        return QImage();
    factor = std::max(factor, 1);
    const int w = std::max(1, image.width() / factor);
    const int h = std::max(1, image.height() / factor);
    QImage reduced = image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (radius < 0)
        return reduced;
    QImage scratch(reduced.size(), QImage::Format_ARGB32_Premultiplied);
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(reduced, scratch, radius, true);
        boxPass(scratch, reduced, radius, false);
    }
    return reduced;
}

} // namespace Corva::Ui
