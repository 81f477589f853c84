#include "canvas/hit/overlapselection.h"

#include "canvas/lots/lotpaintplan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Corva {

namespace {

std::int64_t scoreKey(double score)
{
    const double v = score * 1000.0;
    if (!std::isfinite(v) || v >= 9.2e18)
        return std::numeric_limits<std::int64_t>::max();
    if (v <= -9.2e18)
        return std::numeric_limits<std::int64_t>::min();
    return std::llround(v);
}

} // namespace

double overlapPenWidthPixels(double w, bool lineweightDisplay, double dpr)
{
    if (!lineweightDisplay)
        return 1.0;
    // The same lineweight-to-pixel steps the painters use; a non-finite width is a hairline.
    double px = canvasHairlineWidth(dpr);
    if (std::isfinite(w)) {
        LotOutlineWidthInputs in;
        in.lineweightMm = w;
        in.dpr = dpr;
        px = lotOutlineWidthPx(in);
    }
    return std::max(px, 1.0);
}

double overlapStrokeWidth(double entityWidthMm, const double* layerWidthMm)
{
    if (entityWidthMm > 0.01)
        return entityWidthMm;
    if (layerWidthMm && std::isfinite(*layerWidthMm) && *layerWidthMm > 0.01)
        return *layerWidthMm;
    return 0.25;
}

bool addOverlapCandidate(QList<OverlapSelectionCandidate>& out, const OverlapScoreInputs& in,
                         OverlapSelectionCandidate::Type type, int index, double distance,
                         bool inside, double strokeWidthMm)
{
    if (index < 0)
        return false;
    const double s = std::max(in.scale, 1e-9);
    const double T = in.tolerance * s;
    const bool stroke = type == OverlapSelectionCandidate::BaseGeometry
                        || type == OverlapSelectionCandidate::Lot
                        || type == OverlapSelectionCandidate::Polyline;
    const double pen = stroke ? overlapPenWidthPixels(strokeWidthMm, in.lineweightDisplay, in.dpr) : 0.0;
    const double D = std::max(distance * s - pen / 2.0, 0.0);
    double score;
    if (D <= T)
        score = D;
    else if (inside)
        score = T + 1.0;
    else
        return false;
    if (!std::isfinite(score))
        return false;
    out.append({type, index, score});
    return true;
}

void orderOverlapCandidates(QList<OverlapSelectionCandidate>& c, bool nearestOnly)
{
    std::stable_sort(c.begin(), c.end(), [](const OverlapSelectionCandidate& a, const OverlapSelectionCandidate& b) {
        const auto ka = scoreKey(a.score), kb = scoreKey(b.score);
        if (ka != kb)
            return ka < kb;
        if (a.type != b.type)
            return a.type > b.type;
        return a.index > b.index;
    });
    if (!nearestOnly || c.size() < 2)
        return;
    const double first = c.first().score;
    QList<OverlapSelectionCandidate> kept{c.first()};
    for (qsizetype i = 1; i < c.size(); ++i)
        if (std::isfinite(c[i].score) && c[i].score <= first + 0.5)
            kept.append(c[i]);
    c = kept;
}

} // namespace Corva
