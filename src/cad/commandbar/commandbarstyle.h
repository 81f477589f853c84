#pragma once

// What the command entry bubble and the command capsule share: their application and
// fixed-pitch fonts at a pixel size, and the frosted glass made from a grab of the canvas.

#include "uikit/progresssheetbackdrop.h"
#include "uikit/sidebarfloat.h"
#include "uikit/statuschrome.h"

#include <QApplication>
#include <QFont>
#include <QImage>

#include <cmath>

namespace Corva::CommandBarStyle {

inline QFont uiFont(int pixels, int weight)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    font.setWeight(QFont::Weight(weight));
    return font;
}

inline QFont monoFont(double pixels, int weight)
{
    QFont font = Ui::StatusChrome::monoFont(pixels);
    font.setWeight(QFont::Weight(weight));
    return font;
}

// The blur reduction for an image of device pixel ratio `ratio` (0 or less counts as 1):
// `times` per device pixel, no reduction below 2.
inline int blurReduction(double ratio, double times)
{
    const int factor = int(std::lround(times * (ratio > 0.0 ? ratio : 1.0)));
    return factor < 2 ? 1 : factor;
}

// A grab of the canvas reduced `times` per device pixel, box-blurred three times and with its
// colours boosted by `saturation`.
inline QImage frostedGlass(const QImage& grab, double times, double saturation)
{
    return detail::saturated(Ui::SidebarFloat::boxBlurReduced(grab, blurReduction(grab.devicePixelRatioF(), times), 3),
                             saturation);
}

} // namespace Corva::CommandBarStyle
