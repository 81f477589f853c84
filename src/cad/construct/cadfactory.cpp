#include "cad/construct/cadfactory.h"

#include <algorithm>

namespace Corva::CadFactory {

QList<QPointF> splinePolylineFromControlPoints(const QList<QPointF>& controlPoints,
                                               int segmentsPerSpan)
{
    const qsizetype n = controlPoints.size();
    if (n <= 1)
        return {};
    if (n == 2)
        return controlPoints;
    const int k = std::max(1, segmentsPerSpan);
    QList<QPointF> out;
    out.reserve((n - 1) * k + 1);
    out.append(controlPoints.front());
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const QPointF a = controlPoints.at(i == 0 ? i : i - 1);
        const QPointF b = controlPoints.at(i);
        const QPointF c = controlPoints.at(i + 1);
        const QPointF d = controlPoints.at(i + 2 < n ? i + 2 : i + 1);
        for (int j = 1; j <= k; ++j) {
            if (j == k) {
                // The span ends exactly on its control point, not on a rounded evaluation.
                out.append(c);
                continue;
            }
            const double u = double(j) / k;
            const double u2 = u * u;
            const double u3 = u2 * u;
            out.append(0.5
                       * (2.0 * b + (c - a) * u + (2.0 * a - 5.0 * b + 4.0 * c - d) * u2
                          + (-a + 3.0 * b - 3.0 * c + d) * u3));
        }
    }
    return out;
}

} // namespace Corva::CadFactory
