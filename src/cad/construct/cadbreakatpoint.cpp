// Break at point: curves of entities, projection and preview.
//
// A side from vertex i to i + 1 with bulge b is an arc of signed sweep θ = 4·atan(b) (the
// circle from sideArc); straight when |b| ≤ 1e-10, the chord is below 1e-10 or sin(θ/2) is
// negligible. Projections onto an arc side take the nearest point of the arc: the radial
// projection when its direction lies within the sweep, else the nearer end.

#include "cad/construct/cadbreakatpoint.h"

#include "core/sidegeometry.h"

#include <algorithm>
#include <limits>

namespace Corva::CadBreakAtPoint {

namespace {

constexpr double kTwoPi = 2.0 * M_PI;

QPointF planar(const Vertex& v)
{
    return QPointF(v.pos.x, v.pos.y);
}

bool typeIs(const QString& type, const char* name)
{
    return type.trimmed().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

struct SideHit
{
    double parameter = 0.0;
    QPointF point;
};

SideHit nearestOnSide(const Vertex& from, const Vertex& to, const QPointF& p)
{
    const QPointF a = planar(from);
    const QPointF b = planar(to);
    const SideArc arc = sideArc(from.pos, from.bulge, to.pos);
    if (arc.curved && std::isfinite(arc.centreX) && std::isfinite(arc.centreY)) {
        const QPointF c(arc.centreX, arc.centreY);
        const double dx = p.x() - c.x();
        const double dy = p.y() - c.y();
        if (std::hypot(dx, dy) >= 1e-12) {
            // Angle travelled from the start in the sweep's direction, in [0, 2π).
            double u = std::atan2(dy, dx) - arc.startAngle;
            if (arc.sweep < 0)
                u = -u;
            u = std::fmod(u, kTwoPi);
            if (u < 0)
                u += kTwoPi;
            if (u <= std::abs(arc.sweep)) {
                const double angle = std::atan2(dy, dx);
                return {u / std::abs(arc.sweep),
                        c + arc.radius * QPointF(std::cos(angle), std::sin(angle))};
            }
        }
        const double da = std::hypot(p.x() - a.x(), p.y() - a.y());
        const double db = std::hypot(p.x() - b.x(), p.y() - b.y());
        return da <= db ? SideHit{0.0, a} : SideHit{1.0, b};
    }
    const QPointF d = b - a;
    const double length2 = QPointF::dotProduct(d, d);
    const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / length2, 0.0, 1.0) : 0.0;
    return {t, a + t * d};
}

} // namespace

Curve curve(const LineData& line)
{
    Curve out;
    if (!line.hatch.isEmpty() || !line.leader.isEmpty()
        || line.geometry_type.trimmed().compare(QLatin1String("point"), Qt::CaseInsensitive) == 0)
        return out;
    const QString& type = line.entity_type;
    if (type.trimmed().isEmpty() || typeIs(type, "LINE") || typeIs(type, "LWPOLYLINE")
        || typeIs(type, "POLYLINE")) {
        out.vertices = line.vertices;
        if (line.geometry_type == QLatin1String("polygon") && !line.vertices.isEmpty()) {
            // Opened where it closes: the last vertex's bulge shapes the side back to the first.
            Vertex closing = line.vertices.front();
            closing.bulge = 0.0;
            out.vertices.append(closing);
        }
        if (!out.vertices.isEmpty())
            out.vertices.back().bulge = 0.0;
        return out;
    }
    if (typeIs(type, "ARC") && !line.vertices.isEmpty() && std::isfinite(line.radius)
        && line.radius > 0.0 && std::isfinite(line.start_angle) && std::isfinite(line.end_angle)) {
        double sweep = std::fmod(line.end_angle - line.start_angle, 360.0);
        if (sweep <= 0.0)
            sweep += 360.0;
        if (!(sweep > 1e-9 && sweep < 360.0 - 1e-9))
            return out;
        const Vec3 c = line.vertices.front().pos;
        const double a = line.start_angle * M_PI / 180.0;
        const double e = a + sweep * M_PI / 180.0;
        Vertex start;
        start.pos = Vec3{c.x + line.radius * std::cos(a), c.y + line.radius * std::sin(a), c.z};
        start.bulge = std::tan(sweep * M_PI / 180.0 / 4.0);
        Vertex end;
        end.pos = Vec3{c.x + line.radius * std::cos(e), c.y + line.radius * std::sin(e), c.z};
        out.vertices = {start, end};
    }
    return out;
}

Curve curve(const PolylineData& polyline)
{
    return Curve{polyline.vertexChain()};
}

Projection project(const Curve& curve, const QPointF& point)
{
    Projection best;
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
        return best;
    best.distance = std::numeric_limits<double>::infinity();
    for (qsizetype i = 0; i + 1 < curve.vertices.size(); ++i) {
        const Vertex& from = curve.vertices.at(i);
        const Vertex& to = curve.vertices.at(i + 1);
        if (std::hypot(to.pos.x - from.pos.x, to.pos.y - from.pos.y) <= 1e-10)
            continue;
        const SideHit hit = nearestOnSide(from, to, point);
        const double d = std::hypot(point.x() - hit.point.x(), point.y() - hit.point.y());
        if (d < best.distance) {
            best = {int(i), hit.parameter, d, hit.point};
        }
    }
    if (best.segment < 0)
        best.distance = 0.0;
    return best;
}

QList<QPointF> previewPoints(const Curve& curve)
{
    QList<QPointF> points;
    const QList<Vertex>& v = curve.vertices;
    for (qsizetype i = 0; i + 1 < v.size(); ++i) {
        points.append(planar(v.at(i)));
        const SideArc arc = sideArc(v.at(i).pos, v.at(i).bulge, v.at(i + 1).pos);
        if (!arc.curved || !std::isfinite(arc.centreX) || !std::isfinite(arc.centreY))
            continue;
        const double wanted = std::ceil(32.0 * std::abs(arc.sweep));
        const int pieces = wanted < 3.0 ? 2 : int(wanted);
        const QPointF c(arc.centreX, arc.centreY);
        for (int k = 1; k < pieces; ++k) {
            const double angle = arc.startAngle + arc.sweep * double(k) / pieces;
            points.append(c + arc.radius * QPointF(std::cos(angle), std::sin(angle)));
        }
    }
    if (!v.isEmpty())
        points.append(planar(v.back()));
    return points;
}

} // namespace Corva::CadBreakAtPoint
