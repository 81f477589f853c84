// Plane geometry for the DXF writers.
//
// Bulge arcs: the bulge b is tan(theta / 4) with theta the included angle, positive turning
// counter-clockwise. The radius is |PQ| / (2 sin(theta / 2)); the centre sits on the chord's
// perpendicular bisector at h = sqrt(r^2 - (|PQ| / 2)^2), on the left of P->Q for 0 < b <= 1
// and b < -1, on the right otherwise.
//
// Ear clipping: O(n^2) in the worst case, which is fine for the outlines it serves (dimension
// arrows, fills of sheet polygons written where HATCH is not available). A fan from the first
// point would paint outside a concave outline.
#include "dxf/write/dxfgeometry.h"

#include "core/sidegeometry.h"

#include <QJsonArray>

#include <cmath>

namespace Corva {

QList<Vec3> cadSplineBezierControls(const QList<Vec3>& p)
{
    QList<Vec3> out;
    const qsizetype n = p.size();
    if (n < 2)
        return out;
    out.reserve(3 * n - 2);
    auto at = [&](qsizetype i) { return p[std::clamp<qsizetype>(i, 0, n - 1)]; };
    out.append(p[0]);
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const Vec3 prev = at(i - 1), a = at(i), b = at(i + 1), next = at(i + 2);
        out.append(Vec3{a.x + (b.x - prev.x) / 6.0, a.y + (b.y - prev.y) / 6.0,
                        a.z + (b.z - prev.z) / 6.0});
        out.append(Vec3{b.x - (next.x - a.x) / 6.0, b.y - (next.y - a.y) / 6.0,
                        b.z - (next.z - a.z) / 6.0});
        out.append(b);
    }
    return out;
}

QList<double> cadSplineBezierKnots(int segments)
{
    QList<double> knots;
    if (segments <= 0)
        return knots;
    knots.reserve(3 * qsizetype(segments) + 5);
    for (int i = 0; i < 4; ++i)
        knots.append(0.0);
    for (int k = 1; k < segments; ++k)
        for (int i = 0; i < 3; ++i)
            knots.append(double(k));
    for (int i = 0; i < 4; ++i)
        knots.append(double(segments));
    return knots;
}

namespace {

double cross(const QPointF& o, const QPointF& a, const QPointF& b)
{
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
}

} // namespace

QList<std::array<int, 3>> triangulateSimplePolygon(const QList<QPointF>& polygon)
{
    QList<std::array<int, 3>> triangles;
    QList<int> idx;
    for (int i = 0; i < polygon.size(); ++i) {
        const QPointF& q = polygon[i];
        if (!std::isfinite(q.x()) || !std::isfinite(q.y()))
            return triangles;
        if (!idx.isEmpty()) {
            const QPointF& last = polygon[idx.last()];
            if (std::hypot(q.x() - last.x(), q.y() - last.y()) < 1e-9)
                continue;
        }
        idx.append(i);
    }
    while (idx.size() > 2) {
        const QPointF& f = polygon[idx.first()];
        const QPointF& l = polygon[idx.last()];
        if (std::hypot(f.x() - l.x(), f.y() - l.y()) < 1e-9)
            idx.removeLast();
        else
            break;
    }
    if (idx.size() < 3)
        return triangles;
    double area2 = 0.0;
    for (qsizetype i = 0; i < idx.size(); ++i) {
        const QPointF& a = polygon[idx[i]];
        const QPointF& b = polygon[idx[(i + 1) % idx.size()]];
        area2 += a.x() * b.y() - b.x() * a.y();
    }
    const double sign = area2 >= 0 ? 1.0 : -1.0;
    triangles.reserve(idx.size() - 2);
    // Guards against outlines that are not simple: every pass must clip one ear.
    qsizetype guard = idx.size() * idx.size() + 8;
    qsizetype i = 0;
    while (idx.size() > 3 && guard-- > 0) {
        const qsizetype m = idx.size();
        const int ia = idx[(i + m - 1) % m], ib = idx[i % m], ic = idx[(i + 1) % m];
        const QPointF &a = polygon[ia], &b = polygon[ib], &c = polygon[ic];
        const double turn = sign * cross(a, b, c);
        bool ear = turn > 0;
        if (ear) {
            for (int j : idx) {
                if (j == ia || j == ib || j == ic)
                    continue;
                const QPointF& p = polygon[j];
                if (sign * cross(a, b, p) >= 0 && sign * cross(b, c, p) >= 0
                    && sign * cross(c, a, p) >= 0) {
                    ear = false;
                    break;
                }
            }
        }
        if (ear || turn == 0) {
            if (turn != 0)
                triangles.append({ia, ib, ic});
            idx.removeAt(i % m);
            i = std::max<qsizetype>(0, i - 1);
            continue;
        }
        i = (i + 1) % m;
    }
    if (idx.size() == 3 && sign * cross(polygon[idx[0]], polygon[idx[1]], polygon[idx[2]]) > 0)
        triangles.append({idx[0], idx[1], idx[2]});
    return triangles;
}

double uprightTextAngleDeg(double degrees)
{
    double a = std::fmod(degrees, 360.0);
    if (a > 180.0)
        a -= 360.0;
    else if (a <= -180.0)
        a += 360.0;
    if (a > 90.0)
        a -= 180.0;
    else if (a <= -90.0)
        a += 180.0;
    return a;
}

} // namespace Corva

QList<QPointF> normalizedDxfPolylinePoints(const QList<QPointF>& points, bool closed)
{
    if (closed && points.size() >= 2) {
        const QPointF d = points.last() - points.first();
        if (std::hypot(d.x(), d.y()) <= 1e-9)
            return points.mid(0, points.size() - 1);
    }
    return points;
}

QList<QPointF> approximateVertexChain(const QList<Corva::Vertex>& chain, bool closed,
                                      int segmentsPerQuarter)
{
    QList<QPointF> out;
    const qsizetype n = chain.size();
    if (n < 2)
        return out;
    out.reserve(4 * n);
    auto append = [&out](const QPointF& p) {
        if (!out.isEmpty() && std::hypot(p.x() - out.last().x(), p.y() - out.last().y()) < 1e-9)
            return;
        out.append(p);
    };
    const qsizetype stop = closed ? n : n - 1;
    for (qsizetype i = 0; i != stop; ++i) {
        const Corva::Vertex& pv = chain[i];
        const Corva::Vertex& qv = chain[(i + 1) % n];
        const QPointF P(pv.pos.x, pv.pos.y), Q(qv.pos.x, qv.pos.y);
        const double b = pv.bulge;
        append(P);
        const Corva::SideArc arc = Corva::sideArc(pv.pos, b, qv.pos);
        if (!arc.curved) {
            append(Q);
            continue;
        }
        const double theta = arc.sweep;
        const int m = std::max(8, int(std::ceil(std::abs(theta) / (M_PI / 2) * segmentsPerQuarter)));
        for (int j = 1; j <= m; ++j) {
            const double a = arc.startAngle + theta * j / m;
            append(QPointF(arc.centreX + arc.radius * std::cos(a),
                           arc.centreY + arc.radius * std::sin(a)));
        }
    }
    if (!closed)
        append(QPointF(chain.last().pos.x, chain.last().pos.y));
    return out;
}

bool isClosedDxfVertexPolyline(const QList<Corva::Vertex>& chain)
{
    if (chain.size() < 4)
        return false;
    const Corva::Vec3& a = chain.first().pos;
    const Corva::Vec3& b = chain.last().pos;
    return std::hypot(a.x - b.x, a.y - b.y) <= 1e-9;
}

QColor jsonRgbColor(const QJsonValue& value)
{
    if (value.isString())
        return QColor::fromString(value.toString().trimmed());
    if (value.isArray()) {
        const QJsonArray a = value.toArray();
        if (a.size() < 3)
            return {};
        auto comp = [](const QJsonValue& v) {
            const double d = v.toDouble();
            if (!v.isDouble() || d != std::floor(d) || std::abs(d) > 2147483647.0)
                return 0;
            return std::clamp(int(d), 0, 255);
        };
        return QColor(comp(a[0]), comp(a[1]), comp(a[2]));
    }
    return {};
}
