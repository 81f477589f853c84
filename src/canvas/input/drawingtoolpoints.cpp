#include "canvas/input/drawingtoolpoints.h"

#include "canvas/canvasgeometry.h"

#include <cmath>

namespace Corva {

namespace {

using M = CanvasToolMode;
constexpr double kPi = 3.14159265358979323846;

Vec3 flat(const QPointF& p)
{
    return Vec3{p.x(), p.y(), 0.0};
}

QList<Vec3> flatList(const QList<QPointF>& pts)
{
    QList<Vec3> out;
    out.reserve(pts.size());
    for (const QPointF& p : pts)
        out.append(flat(p));
    return out;
}

double dist(const QPointF& a, const QPointF& b)
{
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

} // namespace

QList<Vec3> DrawingToolPoints::verticesOrFlat() const
{
    return vertices.size() == points.size() ? vertices : flatList(points);
}

QList<ToolCreation> DrawingToolPoints::place(CanvasToolMode tool, const QPointF& p, const Vec3& v)
{
    QList<ToolCreation> out;
    ToolCreation c;
    c.tool = tool;
    switch (tool) {
    case M::BaseLine:
        points.append(p);
        vertices.append(v);
        if (points.size() >= 2) {
            c.kind = ToolCreation::Polyline;
            c.points = verticesOrFlat().mid(0, 2);
            out.append(c);
            clear();
        }
        break;
    case M::BasePolygon:
    case M::BasePolyline:
    case M::Leader:
        points.append(p);
        vertices.append(v);
        break;
    case M::CircleRadius:
    case M::CircleDiameter:
        points.append(p);
        if (points.size() >= 2) {
            const double d = dist(points[0], points[1]);
            const bool byDiameter = tool == M::CircleDiameter;
            const double r = byDiameter ? d / 2 : d;
            if (r > 1e-9 && std::isfinite(r)) {
                c.kind = ToolCreation::Circle;
                c.centre = flat(byDiameter ? (points[0] + points[1]) / 2.0 : points[0]);
                c.radius = r;
                c.byDiameter = byDiameter;
                out.append(c);
            }
            clear();
        }
        break;
    case M::Square:
        points.append(p);
        if (points.size() >= 2) {
            const QList<QPointF> square = squarePolygonFromDiagonal(points[0], points[1]);
            if (square.size() > 3) {
                c.kind = ToolCreation::Polygon;
                c.points = flatList(square);
                out.append(c);
            }
            clear();
        }
        break;
    case M::Rectangle:
        points.append(p);
        if (points.size() >= 2) {
            const QPointF a = points[0], b = points[1];
            c.kind = ToolCreation::Polygon;
            c.points = {flat(a), flat({b.x(), a.y()}), flat(b), flat({a.x(), b.y()})};
            out.append(c);
            clear();
        }
        break;
    case M::Point:
        c.kind = ToolCreation::Point;
        c.points = {flat(p)};
        out.append(c);
        break;
    case M::TempPoint:
        points.append(p);
        c.kind = ToolCreation::TempPoint;
        c.points = {flat(p)};
        out.append(c);
        break;
    case M::Arc3Points:
        points.append(p);
        if (points.size() >= 3) {
            c.kind = ToolCreation::Arc;
            c.points = flatList(points.mid(0, 3));
            out.append(c);
            clear();
        }
        break;
    case M::Ellipse:
        points.append(p);
        if (points.size() >= 3) {
            const double a = dist(points[0], points[1]);
            const double b = dist(points[0], points[2]);
            // A zero axis gives a flat (or point) ellipse: dropped like a zero-radius circle.
            if (a > 1e-9 && b > 1e-9 && std::isfinite(a) && std::isfinite(b)) {
                c.kind = ToolCreation::Ellipse;
                c.centre = flat(points[0]);
                c.radius = a;
                c.radius2 = b;
                c.rotationDeg = std::atan2(points[1].y() - points[0].y(), points[1].x() - points[0].x()) * 180.0 / kPi;
                out.append(c);
            }
            clear();
        }
        break;
    default:
        // Splines, hatch boundaries, traces and measures collect points until finished.
        points.append(p);
        break;
    }
    return out;
}

QList<ToolCreation> DrawingToolPoints::finish(CanvasToolMode tool)
{
    QList<ToolCreation> out;
    ToolCreation c;
    c.tool = tool;
    switch (tool) {
    case M::BasePolyline:
    case M::Leader:
        if (points.size() < 2)
            return out;
        c.kind = ToolCreation::Polyline;
        c.points = verticesOrFlat();
        break;
    case M::BasePolygon:
        if (points.size() < 3)
            return out;
        c.kind = ToolCreation::Polygon;
        c.points = verticesOrFlat();
        break;
    case M::Spline:
        if (points.size() < 3)
            return out;
        c.kind = ToolCreation::Spline;
        c.points = flatList(points);
        break;
    case M::Hatch:
        if (points.size() < 3)
            return out;
        c.kind = ToolCreation::Polygon;
        c.points = flatList(points);
        break;
    case M::NormalizeStartTrace:
    case M::NumberingTrace:
    case M::AssignmentTrace:
        if (points.size() < 2)
            return out;
        c.kind = ToolCreation::Trace;
        c.points = flatList(points);
        break;
    default:
        return out;
    }
    out.append(c);
    clear();
    return out;
}

} // namespace Corva
