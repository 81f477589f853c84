#pragma once

// Horizontal bands of the scene image for painting lots in parallel. Each band is painted on a
// copy of the image rows it owns plus a margin above and below, so that strokes and labels that
// cross a band border come out exactly as a single-threaded paint would give them; only the
// owned rows are copied back.

#include <QList>

namespace Corva {

struct LotBand
{
    int ownFirstRow = 0;  // device rows owned by the band, end exclusive
    int ownEndRow = 0;
    int copyFirstRow = 0; // device rows of the band's image copy, end exclusive
    int copyEndRow = 0;
    int logicalTop = 0;   // first logical row of the copy (the painter is translated by −logicalTop)
};

// Bands for an image `logicalHeight` px high (device height `imageHeight`) at ratio `dpr`;
// empty when the ratio has no whole-device-pixel alignment up to 8.
QList<LotBand> planLotBands(int logicalHeight, int imageHeight, double dpr, int idealThreadCount);

} // namespace Corva
