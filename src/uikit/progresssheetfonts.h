#pragma once

#include <QFont>

namespace Corva::detail {

// The fonts of the progress sheet's card. Point sizes written as N / D are divided by
// the primary screen's logical vertical DPI so that they measure the same number of
// pixels on every screen; without a usable DPI the fallback point size applies.
struct ProgressSheetFonts
{
    QFont caption;
    QFont headline;
    QFont mono;
    QFont percent;
    QFont small;
    QFont step;
    QFont body;
    QFont button;

    explicit ProgressSheetFonts(bool compact);

    // The logical vertical DPI of the primary screen, 72 without a screen.
    static double screenDpi();
    // Application font at N / D points (or the fallback) with the given weight.
    static QFont dpiFont(double n, double fallback, int weight);
    // Application font at the given pixel size and weight.
    static QFont pixelFont(int pixels, int weight);
};

} // namespace Corva::detail
