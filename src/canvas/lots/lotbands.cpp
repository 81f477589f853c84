#include "canvas/lots/lotbands.h"

#include "canvas/canvaspaintpool.h"
#include "canvas/canvassceneplan.h"

#include <algorithm>
#include <cmath>

namespace Corva {

QList<LotBand> planLotBands(int logicalHeight, int imageHeight, double dpr, int idealThreadCount)
{
    QList<LotBand> bands;
    if (!dprHasSmallDenominator(dpr) || logicalHeight <= 0 || imageHeight <= 0)
        return bands;
    const int k = wholeDevicePixelStep(dpr);
    const int workers = canvasPaintPoolThreadCount(idealThreadCount);
    auto roundUp = [k](int v) { return (v + k - 1) / k * k; };
    const int b = roundUp(std::max(1, (logicalHeight + workers - 1) / workers));
    const int m = roundUp(static_cast<int>(std::ceil(64.0 / dpr)));
    const int M = static_cast<int>(std::lround(dpr * m));
    for (int g = 0; g < logicalHeight; g += b) {
        LotBand band;
        band.ownFirstRow = static_cast<int>(std::lround(dpr * g));
        band.ownEndRow = g + b >= logicalHeight ? imageHeight
                                                : std::min(imageHeight, static_cast<int>(std::lround(dpr * (g + b))));
        band.logicalTop = std::max(g - m, 0);
        band.copyFirstRow = static_cast<int>(std::lround(dpr * band.logicalTop));
        band.copyEndRow = std::min(band.ownEndRow + M, imageHeight);
        if (band.ownEndRow <= band.ownFirstRow || band.copyEndRow <= band.copyFirstRow)
            continue;
        bands.append(band);
    }
    return bands;
}

} // namespace Corva
