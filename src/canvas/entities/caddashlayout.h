#pragma once

// CAD dash layouts: where the dashes and dots of a linetype fall along a path of a given length
// on screen. Unlike Qt's dash offset, a CAD linetype is aligned to its path: an open path (or one
// side of a polyline) starts and ends with dashes of equal length, a closed curve repeats the
// pattern a whole number of times. All lengths are screen pixels. Pure functions: any thread;
// the cached layout keeps one bounded cache per thread.

#include <QHash>
#include <QList>
#include <QPair>

namespace Corva {

// One element of a dash pattern scaled to pixels. Even pattern positions are dashes (`on`),
// odd ones gaps; a pattern value of magnitude ≤ 1e-12 is a dot (length 0).
struct CadDashPiece
{
    double length = 0.0;
    bool on = true;
    bool dot = false;
    bool operator==(const CadDashPiece&) const = default;
};

struct CadDashSegmentLayout
{
    QList<QPair<double, double>> dashes; // (start, end) distances along the path
    QList<double> dots;                  // distances along the path
    bool solid = false;                  // draw the whole path unbroken; lists empty
};

// A linetype scale as drawn: a positive finite value clamped to [0.05, 100], anything else 1.
double clampedCadLinetypeScale(double scale);

// Pieces of a pattern (drawing units) at the linetype scale (clamped here) and view scale
// (pixels per unit, at least 1e-9).
QList<CadDashPiece> cadDashPieces(const QList<double>& pattern, double linetypeScale, double viewScale);
double cadDashPeriod(const QList<CadDashPiece>& pieces);

// Open path or single side of length L: whole repetitions centred so that both ends carry dashes
// of (L − n·P + d₁)/2; solid below one repetition. A dot pattern gives a dot at each end and the
// inner dots centred. `alignment` takes part in cache keys only.
CadDashSegmentLayout cadTypeASegmentDashLayout(const QList<CadDashPiece>& pieces, double period,
                                               double length, double alignment = 0.5);
// Closed curve: k = max(round(L/P), 1 for dots else 2) repetitions stretched to fill L exactly;
// solid when a dash pattern's period exceeds L.
CadDashSegmentLayout cadClosedCurveDashLayout(const QList<CadDashPiece>& pieces, double period, double length);

struct CadDashLayoutCacheKey
{
    QList<CadDashPiece> pieces;
    double period = 0.0;
    double length = 0.0;
    int alignment64 = 0;
    bool operator==(const CadDashLayoutCacheKey&) const = default;
};
size_t qHash(const CadDashLayoutCacheKey& key, size_t seed = 0);

// The layout from this thread's cache (emptied when it would pass 16384 layouts).
CadDashSegmentLayout cadTypeASegmentDashLayoutCached(const QList<CadDashPiece>& pieces, double period,
                                                     double length, double alignment);
// Layouts held by this thread's cache (tests).
int cadDashLayoutCacheSize();

} // namespace Corva
