#include "canvas/terrain/terraincontourlabels.h"

#include <algorithm>
#include <cmath>

namespace Corva {

QList<int> automaticContourLabelAnchors(const TerrainContourLine& line, double h)
{
    QList<int> anchors;
    const qsizetype n = line.points.size();
    if (n < 3)
        return anchors;
    QList<double> along(n, 0.0);
    for (qsizetype i = 1; i < n; ++i) {
        const QPointF d = line.points.at(i) - line.points.at(i - 1);
        along[i] = along[i - 1] + std::hypot(d.x(), d.y());
    }
    const double total = along.last();
    if (!(total >= 2.0 * h) || !std::isfinite(total))
        return anchors;
    int k = 1;
    if (line.major) {
        const double count = std::floor(total / std::max(80.0 * h, 20.0));
        k = static_cast<int>(std::clamp(count, 1.0, 3.0));
    }
    for (int j = 1; j <= k; ++j) {
        const double target = total * j / (k + 1);
        int best = 1;
        double bestGap = std::abs(along[1] - target);
        for (qsizetype i = 2; i <= n - 2; ++i) {
            const double gap = std::abs(along[i] - target);
            if (gap < bestGap) {
                bestGap = gap;
                best = static_cast<int>(i);
            }
        }
        if (!anchors.contains(best))
            anchors.append(best);
    }
    return anchors;
}

QString contourLabelText(const TerrainContourLine& line, int decimals)
{
    const QString own = line.label.trimmed();
    if (!own.isEmpty())
        return own;
    return QString::number(line.elevation, 'f', std::clamp(decimals, 0, 6));
}

double uprightLabelAngle(double degrees)
{
    if (degrees > 90.0)
        return degrees - 180.0;
    if (degrees < -90.0)
        return degrees + 180.0;
    return degrees;
}

} // namespace Corva
