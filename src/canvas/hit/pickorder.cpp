#include "canvas/hit/pickorder.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace Corva {

std::int64_t pickDistanceKey(double distance, double scale)
{
    constexpr std::int64_t kFar = std::numeric_limits<std::int64_t>::max();
    if (!(distance >= 0.0))
        return kFar; // inside marks and NaN
    const double v = distance * std::abs(scale) * 1000.0;
    // 9.2e18 is the last double below 2^63; anything at or above it (infinity included) is "far".
    if (!std::isfinite(v) || v >= 9.2e18)
        return kFar;
    return std::llround(v);
}

double farZoomPickTolerance(double pixels, double scale, bool farZoomDisabled)
{
    return pixels / std::max(farZoomDisabled ? 1.0 : 1e-9, scale);
}

double farZoomPickTolerance(double pixels, double scale)
{
    static const bool disabled = !qEnvironmentVariableIsEmpty("CORVANTIS_DISABLE_FAR_ZOOM_PICK_TOLERANCE");
    return farZoomPickTolerance(pixels, scale, disabled);
}

void recordPickDistance(QHash<int, double>& best, int index, double distance)
{
    auto it = best.find(index);
    if (it == best.end()) {
        best.insert(index, distance);
        return;
    }
    if (distance >= 0.0 && (*it < 0.0 || *it > distance))
        *it = distance;
}

QList<int> orderedPickIndices(const QHash<int, double>& best, double scale)
{
    std::vector<std::pair<std::int64_t, int>> keyed;
    keyed.reserve(size_t(best.size()));
    for (auto it = best.cbegin(); it != best.cend(); ++it)
        keyed.emplace_back(pickDistanceKey(it.value(), scale), it.key());
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        return a.second > b.second;
    });
    QList<int> out;
    out.reserve(qsizetype(keyed.size()));
    for (const auto& k : keyed)
        out.append(k.second);
    return out;
}

} // namespace Corva
