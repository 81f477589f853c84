#pragma once

#include <QImage>
#include <QRect>

namespace Corva::detail {

// Colour boost of the sheet's backdrop: each premultiplied channel moves away from the
// pixel's luma Y = 0.2126 R + 0.7152 G + 0.0722 B by `amount`, rounded half away from
// zero and clamped to 0..alpha. Alpha is kept.
QImage saturated(QImage image, double amount);

// Average luma (0..1) of a 24 x 24 sample grid over `rect` clipped to the image;
// 1.0 (light) when nothing of the rectangle lies inside the image.
double meanLuma(const QImage& image, const QRect& rect);

} // namespace Corva::detail
