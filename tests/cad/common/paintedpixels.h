#pragma once

// Transparent test images and what was painted on them, for the painters of the command aids.

#include <QImage>
#include <QRect>

namespace CadFixtures {

inline QImage transparentImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The rectangle of pixels that were painted at all.
inline QRect paintedRect(const QImage& image)
{
    QRect r;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                r |= QRect(x, y, 1, 1);
        }
    }
    return r;
}

} // namespace CadFixtures
