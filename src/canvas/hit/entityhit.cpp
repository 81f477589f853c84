#include "canvas/hit/entityhit.h"

#include "cad/construct/cadpick.h"
#include "cad/kit/leader/dxfleadergeometry.h"
#include "canvas/base/basegeometryrendercache.h"
#include "canvas/canvasgeometry.h"
#include "canvas/hit/pickorder.h"
#include "core/sidegeometry.h"
#include "model/entities/linedata.h"
#include "model/entities/modelleader.h"
#include "model/entities/polylinedata.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corva {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.14159265358979323846;

double hyp(const QPointF& a, const QPointF& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

QPointF xy(const Vec3& v)
{
    return {v.x, v.y};
}

// Distance to one side from a (with bulge) to b, arcs exact.
double pointSideDistance(const QPointF& p, const Vec3& a, double bulge, const Vec3& b)
{
    if (std::abs(bulge) > 1e-10) {
        const SideArc arc = sideArc(a, bulge, b);
        if (arc.curved && std::isfinite(arc.centreX) && std::isfinite(arc.centreY)
            && std::isfinite(arc.radius) && arc.radius > 0.0) {
            const QPointF c(arc.centreX, arc.centreY);
            const double endDist = std::min(hyp(p, xy(a)), hyp(p, xy(b)));
            const double r = hyp(p, c);
            if (r > 1e-12
                && canvasArcSweepContainsAngle(arc.startAngle, arc.sweep,
                                               std::atan2(p.y() - c.y(), p.x() - c.x())))
                return std::min(std::abs(r - arc.radius), endDist);
            return endDist;
        }
    }
    return pointSegmentDistance(p, xy(a), xy(b));
}

bool hasCurvedSide(const QList<Vertex>& v, bool closed)
{
    const qsizetype n = closed ? v.size() : v.size() - 1;
    for (qsizetype i = 0; i < n; ++i)
        if (std::abs(v[i].bulge) > 1e-10)
            return true;
    return false;
}

void recordIfWithin(QHash<int, double>& best, int index, double d, double t)
{
    if (d <= t)
        recordPickDistance(best, index, d);
}

// End angle wrapped once above the start (equal angles make a full turn), without a loop that a
// huge input could keep spinning.
double wrappedEnd(double a0, double a1)
{
    if (a1 > a0)
        return a1;
    const double turns = std::floor((a0 - a1) / 360.0) + 1.0;
    return a1 + turns * 360.0;
}

bool pickEllipse(const LineData& line, int index, const QPointF& p, double t, double s,
                 QHash<int, double>& best)
{
    const QPointF centre = xy(line.vertices.first().pos);
    const double a = std::hypot(line.major_axis_x, line.major_axis_y);
    // A zero axis (major or minor) leaves no outline: skipped like a zero-radius circle.
    if (!(a > 1e-9) || !(std::abs(line.minor_ratio) > 1e-9) || !std::isfinite(line.minor_ratio))
        return false;
    const double b = a * std::clamp(std::abs(line.minor_ratio), 1e-6, 1.0);
    const double rotation = std::atan2(line.major_axis_y, line.major_axis_x);
    const double start = line.start_angle;
    double sweep = line.end_angle - start;
    if (!std::isfinite(sweep) || std::abs(sweep) <= 1e-9 || std::abs(sweep) >= 359.999999999)
        sweep = 360.0;
    else {
        sweep = std::fmod(sweep, 360.0);
        if (sweep <= 0.0)
            sweep += 360.0;
    }
    const QPainterPath path = CadPick::ellipsePath(centre, a, b, start * kPi / 180.0,
                                                   sweep * kPi / 180.0, rotation, s);
    if (path.isEmpty())
        return false;
    const QTransform toPixels(s, 0, 0, -s, -s * p.x(), s * p.y());
    const double d = CadPick::pathDistance(toPixels.map(path), QPointF(0, 0)) / s;
    recordIfWithin(best, index, d, t);
    if (line.has_fill && path.contains(p))
        recordPickDistance(best, index, -1.0);
    return true;
}

} // namespace

double pointSegmentDistance(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double len2 = dx * dx + dy * dy;
    if (len2 < 1e-12)
        return hyp(p, a);
    const double u = std::clamp(((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / len2, 0.0, 1.0);
    return hyp(p, QPointF(a.x() + u * dx, a.y() + u * dy));
}

double distancePointToVertexChain(const QPointF& p, const QList<Vertex>& chain, bool closed)
{
    const qsizetype n = chain.size();
    if (n == 0)
        return kInf;
    if (n == 1)
        return hyp(p, xy(chain.first().pos));
    double best = kInf;
    const qsizetype sides = closed ? n : n - 1;
    for (qsizetype i = 0; i < sides; ++i) {
        const Vertex& a = chain[i];
        const Vertex& b = chain[(i + 1) % n];
        best = std::min(best, pointSideDistance(p, a.pos, a.bulge, b.pos));
    }
    return best;
}

double pointArcDistance(const QPointF& p, const QPointF& centre, double radius, double startDeg,
                        double endDeg)
{
    if (!std::isfinite(startDeg) || !std::isfinite(endDeg))
        return kInf;
    const double a1 = wrappedEnd(startDeg, endDeg);
    const double sweep = (a1 - startDeg) * kPi / 180.0;
    const double a0r = startDeg * kPi / 180.0;
    const double a1r = a1 * kPi / 180.0;
    const double r = hyp(p, centre);
    double edge = kInf;
    if (r > 1e-12 && canvasArcSweepContainsAngle(a0r, sweep, std::atan2(p.y() - centre.y(), p.x() - centre.x())))
        edge = std::abs(r - radius);
    const QPointF e0 = centre + QPointF(radius * std::cos(a0r), radius * std::sin(a0r));
    const QPointF e1 = centre + QPointF(radius * std::cos(a1r), radius * std::sin(a1r));
    return std::min({edge, hyp(p, e0), hyp(p, e1)});
}

void pickBaseGeometry(const LineData& line, const BaseGeometryRenderCacheEntry* entry, int index,
                      const QPointF& p, double t, double s, QHash<int, double>& best)
{
    const QList<Vertex>& v = line.vertices;
    if (v.isEmpty())
        return;
    const QString type = line.entity_type.trimmed().toUpper();
    const QString geometryType = line.geometry_type.trimmed().toLower();

    if (!line.leader.isEmpty()) {
        const QJsonObject leader = ModelLeader::data(line);
        const QTransform toPixels(s, 0, 0, -s, 0, 0);
        const double d = CadPick::pathDistance(toPixels.map(DxfLeader::path(leader)), toPixels.map(p)) / s;
        recordIfWithin(best, index, d, t);
        const QPainterPath arrows = DxfLeader::arrows(leader);
        if ((!arrows.isEmpty() && arrows.contains(p)) || DxfLeader::textPath(leader).contains(p))
            recordPickDistance(best, index, 0.0);
        return;
    }

    if (!line.hatch.isEmpty()) {
        if (line.has_fill && entry && entry->worldPoints.size() > 2
            && pointInPolygonPoints(p, entry->worldPoints, true) && !best.contains(index))
            recordPickDistance(best, index, -1.0);
        return;
    }

    const bool curve = entry ? entry->isCurve
                             : (isCircleLineData(line) || type == QLatin1String("ARC") || type == QLatin1String("ELLIPSE"));
    if (curve) {
        const bool isEllipse = entry ? entry->isEllipse : type == QLatin1String("ELLIPSE");
        const bool isArc = entry ? entry->isArc : type == QLatin1String("ARC");
        const bool isCircle = entry ? entry->isCircle : isCircleLineData(line);
        const QPointF centre = xy(v.first().pos);
        if (isEllipse) {
            pickEllipse(line, index, p, t, s, best);
            return;
        }
        if ((isCircle || isArc) && line.radius > 0.0 && std::isfinite(line.radius)) {
            const double d = isCircle && !isArc
                                 ? std::abs(hyp(p, centre) - line.radius)
                                 : pointArcDistance(p, centre, line.radius, line.start_angle, line.end_angle);
            recordIfWithin(best, index, d, t);
            return;
        }
        // Zero-radius circles and arcs are measured as their vertex chain below.
    }

    const bool isPoint = entry ? (entry->isPoint || (!entry->isCurve && (v.size() == 1 || geometryType == QLatin1String("point"))))
                               : (v.size() == 1 || geometryType == QLatin1String("point"));
    if (!curve && isPoint) {
        recordIfWithin(best, index, hyp(p, xy(v.first().pos)), t);
        return;
    }

    bool closed = entry ? entry->isClosed : geometryType == QLatin1String("polygon");
    if (!entry && !closed)
        closed = isClosedBasePolyline(line);
    const bool areaWanted = line.has_fill || type == QLatin1String("HATCH");
    const bool bulged = entry ? entry->hasBulges : (v.size() > 1 && hasCurvedSide(v, closed));

    recordIfWithin(best, index, distancePointToVertexChain(p, v, closed), t);
    if (!areaWanted || !closed)
        return;
    if (bulged) {
        if (pointInPolygonPoints(p, sampledWorldPathPoints(v, true), true))
            recordPickDistance(best, index, -1.0);
        return;
    }
    const QList<QPointF> outline = entry && entry->worldPoints.size() > 1 && entry->isClosed == closed
                                       ? entry->worldPoints
                                       : sampledWorldPathPoints(v, closed, 0.01, 1024);
    if (outline.size() > 1 && pointInPolygonPoints(p, outline, true))
        recordPickDistance(best, index, -1.0);
}

bool polylineClosedByPoints(const PolylineData& polyline)
{
    const QList<Vec3>& pts = polyline.points;
    if (pts.size() < 4)
        return false;
    const Vec3& a = pts.first();
    const Vec3& b = pts.last();
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz <= 1e-12;
}

namespace {

// Inside test with the boundary counted as inside (within 1e-9), then even-odd crossing.
bool insideRing(const QPointF& p, const QList<Vec3>& pts)
{
    const qsizetype n = pts.size();
    if (n < 3)
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        const Vec3& a = pts[(i + n - 1) % n];
        const Vec3& b = pts[i];
        const double ex = b.x - a.x, ey = b.y - a.y;
        const double px = p.x() - a.x, py = p.y() - a.y;
        const double cross = ex * py - ey * px;
        const double dot = ex * px + ey * py;
        if (std::abs(cross) <= 1e-9 && dot >= -1e-9 && dot <= ex * ex + ey * ey + 1e-9)
            return true;
    }
    bool inside = false;
    for (qsizetype i = 0, j = n - 1; i < n; j = i++) {
        const Vec3& a = pts[i];
        const Vec3& b = pts[j];
        if ((a.y > p.y()) != (b.y > p.y())) {
            const double x = (b.x - a.x) * (p.y() - a.y) / (b.y - a.y) + a.x;
            if (p.x() < x)
                inside = !inside;
        }
    }
    return inside;
}

} // namespace

void pickPolyline(const PolylineData& polyline, bool closed, int index, const QPointF& p, double t,
                  QHash<int, double>& best)
{
    const QList<Vec3>& pts = polyline.points;
    const qsizetype n = pts.size();
    if (n < 2)
        return;
    double found = 0.0;
    bool hit = false;
    if (closed && polyline.has_fill && insideRing(p, pts)) {
        found = -1.0;
        hit = true;
    }
    const bool curved = polyline.bulges.size() == n
                        && std::any_of(polyline.bulges.cbegin(), polyline.bulges.cbegin() + (n - 1),
                                       [](double b) { return std::abs(b) > 1e-10; });
    const qsizetype sides = closed ? n : n - 1;
    for (qsizetype i = 0; i < sides; ++i) {
        const Vec3& a = pts[i];
        const Vec3& b = pts[(i + 1) % n];
        const double d = curved ? pointSideDistance(p, a, polyline.bulges[i], b)
                                : pointSegmentDistance(p, xy(a), xy(b));
        if (d <= t) {
            found = hit && found >= 0.0 ? std::min(found, d) : d;
            hit = true;
        }
    }
    if (hit)
        best.insert(index, found);
}

} // namespace Corva
