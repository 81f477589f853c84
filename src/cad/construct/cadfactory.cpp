#include "cad/construct/cadfactory.h"

#include "model/entities/linedata.h"

#include <algorithm>
#include <cmath>
#include <numbers>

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

ArcParams arcParamsFromThreePoints(const QPointF& p1, const QPointF& p2, const QPointF& p3)
{
    ArcParams out;
    const double ax = p1.x(), ay = p1.y();
    const double bx = p2.x(), by = p2.y();
    const double cx = p3.x(), cy = p3.y();
    const double d = 2.0 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
    if (!(std::abs(d) >= 1e-9))
        return out;
    const double a2 = ax * ax + ay * ay;
    const double b2 = bx * bx + by * by;
    const double c2 = cx * cx + cy * cy;
    const QPointF centre((a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d,
                         (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d);
    const double radius = std::hypot(ax - centre.x(), ay - centre.y());
    if (!std::isfinite(radius) || !(radius > 1e-9))
        return out;
    const auto angleOf = [&centre](const QPointF& p) {
        double a = std::atan2(p.y() - centre.y(), p.x() - centre.x()) * 180.0 / std::numbers::pi;
        if (a < 0.0)
            a += 360.0;
        return a;
    };
    const auto ccw = [](double from, double to) {
        double s = std::fmod(to - from, 360.0);
        if (s < 0.0)
            s += 360.0;
        return s;
    };
    const double a1 = angleOf(p1);
    const double a2Angle = angleOf(p2);
    const double a3 = angleOf(p3);
    const double tolerance = 1e-6;
    if (ccw(a1, a2Angle) <= ccw(a1, a3) + tolerance) {
        out.startAngle = a1;
        out.endAngle = a1 + ccw(a1, a3);
    } else if (ccw(a3, a2Angle) <= ccw(a3, a1) + tolerance) {
        out.startAngle = a3;
        out.endAngle = a3 + ccw(a3, a1);
    } else {
        return out;
    }
    out.valid = true;
    out.center = centre;
    out.radius = radius;
    return out;
}

void initArcLineData(LineData& record, const ArcParams& params)
{
    record.geometry_type = QStringLiteral("polyline");
    record.entity_type = QStringLiteral("ARC");
    record.radius = params.radius;
    record.start_angle = params.startAngle;
    record.end_angle = params.endAngle;
    Vertex centre;
    centre.pos = Vec3{params.center.x(), params.center.y(), 0.0};
    centre.id = QStringLiteral("C");
    record.vertices = {centre};
}

void initSplineLineData(LineData& record, const QList<QPointF>& points)
{
    record.geometry_type = QStringLiteral("polyline");
    record.entity_type = QStringLiteral("SPLINE");
    record.vertices.clear();
    for (int i = 0; i < points.size(); ++i) {
        Vertex v;
        v.pos = Vec3{points.at(i).x(), points.at(i).y(), 0.0};
        v.id = QStringLiteral("P%1").arg(i + 1);
        record.vertices.append(v);
    }
}

} // namespace Corva::CadFactory
