#include "cad/construct/cadpick.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corva::CadPick {

QPainterPath ellipsePath(const QPointF& centre, double a, double b, double startAngle,
                         double sweep, double rotation, double viewScale)
{
    // Nothing sensible can be drawn or picked from a non-finite ellipse.
    for (const double v : {centre.x(), centre.y(), a, b, startAngle, sweep, rotation, viewScale}) {
        if (!std::isfinite(v))
            return {};
    }
    // Half step h whose chord on a circle of max(a, b)·|scale| pixels deviates by 0.03 px.
    const double screenRadius = std::max(std::max(a, b) * std::abs(viewScale), 0.03);
    const double c = std::clamp(1.0 - 0.03 / screenRadius, -1.0, 1.0);
    const double step = 2.0 * std::acos(c);
    // A huge sweep gives a huge quotient: clamp before turning it into an integer.
    const double wanted = std::ceil(std::abs(sweep) / std::max(step, 1e-6));
    const int segments = int(std::clamp(wanted, 8.0, 65536.0));

    const double cosPhi = std::cos(rotation);
    const double sinPhi = std::sin(rotation);
    const auto at = [&](int i) {
        const double t = startAngle + sweep * double(i) / segments;
        const double ca = a * std::cos(t);
        const double sb = b * std::sin(t);
        return QPointF(centre.x() + ca * cosPhi - sb * sinPhi,
                       centre.y() + ca * sinPhi + sb * cosPhi);
    };
    QPainterPath path;
    path.moveTo(at(0));
    for (int i = 1; i <= segments; ++i)
        path.lineTo(at(i));
    if (std::abs(sweep) >= 2.0 * M_PI - 1e-9)
        path.closeSubpath();
    return path;
}

double pathDistance(const QPainterPath& path, const QPointF& point)
{
    double best = std::numeric_limits<double>::infinity();
    const auto distanceTo = [&point](const QPointF& p) {
        return std::hypot(point.x() - p.x(), point.y() - p.y());
    };
    const QList<QPolygonF> polygons = path.toSubpathPolygons(QTransform::fromScale(8.0, 8.0));
    for (const QPolygonF& scaled : polygons) {
        if (scaled.isEmpty())
            continue;
        if (scaled.size() == 1) {
            best = std::min(best, distanceTo(scaled.front() / 8.0));
            continue;
        }
        for (qsizetype i = 0; i + 1 < scaled.size(); ++i) {
            const QPointF p = scaled.at(i) / 8.0;
            const QPointF q = scaled.at(i + 1) / 8.0;
            const QPointF d = q - p;
            const double length2 = QPointF::dotProduct(d, d);
            if (length2 <= 0.0) {
                best = std::min(best, distanceTo(p));
                continue;
            }
            const double t = std::clamp(QPointF::dotProduct(point - p, d) / length2, 0.0, 1.0);
            best = std::min(best, distanceTo(p + d * t));
        }
    }
    return best;
}

} // namespace Corva::CadPick
