#include "canvas/input/boxselection.h"

#include "canvas/base/basegeometryrendercache.h"
#include "canvas/canvasgeometry.h"
#include "model/entities/linedata.h"

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kMaxSamples = 16384;

bool inside(const QRectF& r, const QPointF& p)
{
    return p.x() >= r.left() && p.x() <= r.right() && p.y() >= r.top() && p.y() <= r.bottom();
}

double cross(const QPointF& a, const QPointF& b, const QPointF& c)
{
    return (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
}

bool segmentsIntersect(const QPointF& a, const QPointF& b, const QPointF& c, const QPointF& d)
{
    const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    auto onSeg = [](const QPointF& p, const QPointF& q, const QPointF& r) {
        return std::min(p.x(), q.x()) <= r.x() && r.x() <= std::max(p.x(), q.x()) && std::min(p.y(), q.y()) <= r.y()
               && r.y() <= std::max(p.y(), q.y());
    };
    return (d1 == 0 && onSeg(c, d, a)) || (d2 == 0 && onSeg(c, d, b)) || (d3 == 0 && onSeg(a, b, c))
           || (d4 == 0 && onSeg(a, b, d));
}

bool segmentTouchesRect(const QPointF& a, const QPointF& b, const QRectF& r)
{
    if (inside(r, a) || inside(r, b))
        return true;
    const QPointF c[4] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
    for (int i = 0; i < 4; ++i)
        if (segmentsIntersect(a, b, c[i], c[(i + 1) % 4]))
            return true;
    return false;
}

int segmentsFor(double sweepRad, double r, double chord, int minimum)
{
    if (!(r > 0) || !(chord > 0) || chord >= r || !std::isfinite(r))
        return minimum;
    const double step = 2.0 * std::acos(1.0 - chord / r);
    if (!(step > 0))
        return kMaxSamples;
    const double n = std::ceil(std::abs(sweepRad) / step);
    return int(std::clamp(n, double(minimum), double(kMaxSamples)));
}

} // namespace

BoxSelectionMode boxSelectionModeFor(const QPointF& start, const QPointF& end)
{
    return end.x() >= start.x() ? BoxSelectionMode::Window : BoxSelectionMode::Crossing;
}

bool pathMatchesBoxSelection(const QList<QPointF>& path, bool closed, const QRectF& box, BoxSelectionMode mode)
{
    if (path.isEmpty())
        return false;
    const QRectF r = box.normalized();
    if (mode != BoxSelectionMode::Crossing)
        return std::all_of(path.cbegin(), path.cend(), [&](const QPointF& p) { return inside(r, p); });
    if (path.size() == 1)
        return inside(r, path.first());
    const qsizetype sides = closed ? path.size() : path.size() - 1;
    for (qsizetype i = 0; i < sides; ++i)
        if (segmentTouchesRect(path[i], path[(i + 1) % path.size()], r))
            return true;
    return closed && path.size() > 2 && pointInPolygonPoints(r.center(), path, true);
}

QList<QPointF> baseGeometrySelectionPath(const LineData& line, const BaseGeometryRenderCacheEntry* entry,
                                         double chord, bool* closed)
{
    *closed = false;
    const QList<Vertex>& v = line.vertices;
    if (v.isEmpty())
        return {};
    const QString type = line.entity_type.trimmed().toUpper();
    const QString key = line.geometry_type.trimmed().toLower();
    const QPointF c(v.first().pos.x, v.first().pos.y);
    const bool pointLike = entry ? entry->isPoint : (key == QLatin1String("point") || v.size() == 1);
    if (isCircleLineData(line) && line.radius > 0) {
        *closed = true;
        const int n = segmentsFor(2 * kPi, line.radius, chord, 128);
        QList<QPointF> out;
        out.reserve(n);
        for (int i = 0; i < n; ++i)
            out.append(c + line.radius * QPointF(std::cos(2 * kPi * i / n), std::sin(2 * kPi * i / n)));
        return out;
    }
    if (type == QLatin1String("ARC") && line.radius > 0) {
        double end = line.end_angle;
        if (std::isfinite(end) && std::isfinite(line.start_angle) && end <= line.start_angle)
            end += (std::floor((line.start_angle - end) / 360.0) + 1.0) * 360.0;
        const int n = segmentsFor((end - line.start_angle) * kPi / 180.0, line.radius, chord, 12);
        return canvasArcPolyline(c, line.radius, line.start_angle, end, n);
    }
    if (type == QLatin1String("ELLIPSE")) {
        const double a = std::hypot(line.major_axis_x, line.major_axis_y);
        const double b = a * std::clamp(std::abs(line.minor_ratio), 0.0, 1.0);
        *closed = true;
        return ellipsePolygonFromCenterAndAxes(c, a, b, std::atan2(line.major_axis_y, line.major_axis_x),
                                               segmentsFor(2 * kPi, a, chord, 128));
    }
    if (pointLike)
        return {c};
    *closed = key == QLatin1String("polygon") || isClosedBasePolyline(line);
    const bool bulged = std::any_of(v.cbegin(), *closed ? v.cend() : v.cend() - 1,
                                    [](const Vertex& x) { return std::abs(x.bulge) > 1e-10; });
    if (bulged)
        return sampledWorldPathPoints(v, *closed, std::max(chord, 1e-9), kMaxSamples);
    if (entry && entry->isClosed == *closed && !entry->worldPoints.isEmpty())
        return entry->worldPoints;
    return sampledWorldPathPoints(v, *closed, 0.01, 1024);
}

} // namespace Corva
