#include "cad/construct/cadcircleconstruction.h"

#include "cad/commandui/cadcommandui.h"
#include "core/sidegeometry.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Corva::CadCircleConstruction {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

QString tr(const char* text)
{
    return QCoreApplication::translate("CadCircleConstruction", text);
}

double length(const QPointF& v)
{
    return std::hypot(v.x(), v.y());
}

bool finitePoint(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

double dot(const QPointF& a, const QPointF& b)
{
    return a.x() * b.x() + a.y() * b.y();
}

bool fullCircle(const Support& s)
{
    return std::abs(s.sweep) < 1e-12;
}

// Angle of `point` seen from the arc's centre, measured from the start in the sweep's direction
// and reduced into [0, 2π).
double angleAlongArc(const Support& arc, const QPointF& point)
{
    const double angle = std::atan2(point.y() - arc.start.y(), point.x() - arc.start.x());
    double d = arc.sweep >= 0.0 ? angle - arc.startAngle : arc.startAngle - angle;
    d = std::fmod(d, kTwoPi);
    if (d < 0.0)
        d += kTwoPi;
    return d;
}

bool insideSweep(const Support& arc, const QPointF& point)
{
    if (fullCircle(arc))
        return true;
    const double d = angleAlongArc(arc, point);
    return d <= std::abs(arc.sweep) + 1e-7 || d >= kTwoPi - 1e-7;
}

QPointF arcPoint(const Support& arc, double angle)
{
    return arc.start + QPointF(std::cos(angle), std::sin(angle)) * arc.radius;
}

double supportSize(const Support& s)
{
    if (s.kind == Support::ArcSupport)
        return std::isfinite(s.radius) ? s.radius : 0.0;
    if (s.kind == Support::LineSupport)
        return length(s.end - s.start);
    return 0.0;
}

bool isPolygon(const QString& type)
{
    return type.compare(QLatin1String("polygon"), Qt::CaseInsensitive) == 0;
}

int neededSupports(Method method)
{
    return method == TangentTangentTangent ? 3 : 2;
}

// The centre loci of circles of radius r tangent to one support, in their fixed order.
QList<Detail::Locus> loci(const Support& s, double r)
{
    if (s.kind == Support::LineSupport) {
        const QPointF d = s.end - s.start;
        const double len = length(d);
        const QPointF n(-d.y() / len, d.x() / len);
        const double c = dot(n, s.start);
        return {Detail::Locus{true, n.x(), n.y(), c + r}, Detail::Locus{true, n.x(), n.y(), c - r}};
    }
    return {Detail::Locus{false, s.start.x(), s.start.y(), s.radius + r},
            Detail::Locus{false, s.start.x(), s.start.y(), std::abs(s.radius - r)}};
}

struct Row
{
    double x = 0.0, y = 0.0, r = 0.0, rhs = 0.0;
};

struct Vec3d
{
    double x = 0.0, y = 0.0, z = 0.0;
};

Vec3d cross(const Vec3d& a, const Vec3d& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double det3(const Vec3d& a, const Vec3d& b, const Vec3d& c)
{
    return a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x);
}

// Candidates of the three-reference problem for one choice of tangency sides.
QList<Circle> threeSupportCandidates(const QList<Support>& s, int combination)
{
    double sigma[3];
    for (int i = 0; i < 3; ++i)
        sigma[i] = (combination >> i) & 1 ? 1.0 : -1.0;
    int g = -1;
    for (int i = 0; i < 3 && g < 0; ++i) {
        if (s.at(i).kind == Support::ArcSupport)
            g = i;
    }

    QList<Row> rows;
    for (int i = 0; i < 3; ++i) {
        const Support& si = s.at(i);
        if (si.kind == Support::LineSupport) {
            const QPointF d = si.end - si.start;
            const double len = length(d);
            const QPointF n(-d.y() / len, d.x() / len);
            rows.append(Row{n.x(), n.y(), -sigma[i], dot(n, si.start)});
        } else if (i != g) {
            const Support& sg = s.at(g);
            const QPointF ci = si.start;
            const QPointF cg = sg.start;
            rows.append(Row{2.0 * (ci.x() - cg.x()), 2.0 * (ci.y() - cg.y()),
                            2.0 * (sigma[i] * si.radius - sigma[g] * sg.radius),
                            dot(ci, ci) - dot(cg, cg) - si.radius * si.radius + sg.radius * sg.radius});
        }
    }

    QList<Circle> out;
    if (g < 0) {
        const Vec3d c0{rows[0].x, rows[1].x, rows[2].x};
        const Vec3d c1{rows[0].y, rows[1].y, rows[2].y};
        const Vec3d c2{rows[0].r, rows[1].r, rows[2].r};
        const Vec3d rhs{rows[0].rhs, rows[1].rhs, rows[2].rhs};
        const double det = det3(c0, c1, c2);
        if (std::abs(det) < 1e-12)
            return out;
        out.append(Circle{QPointF(det3(rhs, c1, c2) / det, det3(c0, rhs, c2) / det), det3(c0, c1, rhs) / det});
        return out;
    }

    const Vec3d a1{rows[0].x, rows[0].y, rows[0].r};
    const Vec3d a2{rows[1].x, rows[1].y, rows[1].r};
    const double b1 = rows[0].rhs;
    const double b2 = rows[1].rhs;
    const Vec3d k = cross(a1, a2);
    const double k2 = k.x * k.x + k.y * k.y + k.z * k.z;
    if (k2 < 1e-20)
        return out;
    const Vec3d t1 = cross(a2, k);
    const Vec3d t2 = cross(k, a1);
    const Vec3d base{(b1 * t1.x + b2 * t2.x) / k2, (b1 * t1.y + b2 * t2.y) / k2, (b1 * t1.z + b2 * t2.z) / k2};
    const double kn = std::sqrt(k2);
    const Vec3d u{k.x / kn, k.y / kn, k.z / kn};

    const Support& sg = s.at(g);
    const double dx0 = base.x - sg.start.x();
    const double dy0 = base.y - sg.start.y();
    const double w0 = sigma[g] * sg.radius + base.z;
    const double qa = u.x * u.x + u.y * u.y - u.z * u.z;
    const double qb = 2.0 * (dx0 * u.x + dy0 * u.y - w0 * u.z);
    const double qc = dx0 * dx0 + dy0 * dy0 - w0 * w0;
    for (const double t : Detail::roots(qa, qb, qc))
        out.append(Circle{QPointF(base.x + t * u.x, base.y + t * u.y), base.z + t * u.z});
    return out;
}

} // namespace

bool isTangencyMethod(Method method)
{
    return method == TangentTangentRadius || method == TangentTangentTangent;
}

bool Support::usable() const
{
    if (kind == LineSupport)
        return length(end - start) > 1e-10;
    if (kind == ArcSupport)
        return std::isfinite(radius) && radius > 1e-10;
    return false;
}

bool Circle::valid() const
{
    return finitePoint(center) && std::isfinite(radius) && radius > 1e-9;
}

QList<Support> references(const QList<Vertex>& chain, bool closed, const QString& key)
{
    QList<Support> out;
    const int n = int(chain.size());
    if (n < 2)
        return out;
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const Vertex& v0 = chain.at(i);
        const Vertex& v1 = chain.at((i + 1) % n);
        const QPointF p0(v0.pos.x, v0.pos.y);
        const QPointF p1(v1.pos.x, v1.pos.y);
        Support s;
        s.key = key + QStringLiteral(":%1").arg(i);
        if (std::abs(v0.bulge) <= 1e-10) {
            if (length(p1 - p0) <= 1e-10)
                continue;
            s.kind = Support::LineSupport;
            s.start = p0;
            s.end = p1;
        } else {
            const SideArc arc = sideArc(v0.pos, v0.bulge, v1.pos);
            if (!arc.curved || !std::isfinite(arc.radius) || arc.radius <= 1e-10)
                continue;
            s.kind = Support::ArcSupport;
            s.start = QPointF(arc.centreX, arc.centreY);
            s.radius = arc.radius;
            s.startAngle = arc.startAngle;
            s.sweep = arc.sweep;
        }
        out.append(s);
    }
    return out;
}

QList<Support> references(const LineData& line, const QString& key)
{
    if (!line.is_visible || line.vertices.isEmpty() || !line.hatch.isEmpty() || !line.leader.isEmpty())
        return {};
    const QString type = line.entity_type.trimmed().toUpper();
    const bool arc = type == QLatin1String("ARC");
    if (arc || isCircleLineData(line)) {
        if (!std::isfinite(line.radius) || line.radius <= 1e-10)
            return {};
        Support s;
        s.kind = Support::ArcSupport;
        s.start = QPointF(line.vertices.first().pos.x, line.vertices.first().pos.y);
        s.radius = line.radius;
        s.key = key;
        if (arc) {
            const double sweepDegrees = std::fmod(line.end_angle - line.start_angle + 360.0, 360.0);
            s.startAngle = line.start_angle * std::numbers::pi / 180.0;
            s.sweep = sweepDegrees * std::numbers::pi / 180.0;
            // An arc from an angle to the same angle is not a circle.
            if (!(s.sweep > 1e-12))
                return {};
        }
        return {s};
    }
    if (type.isEmpty() || type == QLatin1String("LINE") || type == QLatin1String("LWPOLYLINE")
        || type == QLatin1String("POLYLINE"))
        return references(line.vertices, isPolygon(line.geometry_type.trimmed()), key);
    return {};
}

QList<Support> references(const PolylineData& polyline, const QString& key)
{
    if (!polyline.is_visible)
        return {};
    return references(polyline.vertexChain(), isPolygon(polyline.type.trimmed()), key);
}

QPointF closest(const Support& support, const QPointF& point)
{
    if (support.kind == Support::LineSupport) {
        const QPointF d = support.end - support.start;
        const double len2 = dot(d, d);
        if (!(len2 > 0.0))
            return support.start;
        const double t = std::clamp(dot(point - support.start, d) / len2, 0.0, 1.0);
        return support.start + d * t;
    }
    if (support.kind != Support::ArcSupport)
        return point;
    const QPointF v = point - support.start;
    const double len = length(v);
    const QPointF dir = len <= 1e-12 ? QPointF(1.0, 0.0) : v / len;
    const QPointF radial = support.start + dir * support.radius;
    if (fullCircle(support))
        return radial;
    const double d = angleAlongArc(support, radial);
    if (d > std::abs(support.sweep) + 1e-7 && d < kTwoPi - 1e-7) {
        const QPointF a = arcPoint(support, support.startAngle);
        const QPointF b = arcPoint(support, support.startAngle + support.sweep);
        return length(a - point) < length(b - point) ? a : b;
    }
    return radial;
}

void pick(const QList<Support>& supports, const QPointF& cursor, double& bestDistance, Support& chosen)
{
    for (const Support& s : supports) {
        if (!(supportSize(s) > 1e-10))
            continue;
        const QPointF q = closest(s, cursor);
        const double d = length(q - cursor);
        if (d <= bestDistance) {
            bestDistance = d;
            chosen = s;
            chosen.point = q;
        }
    }
}

bool sameSupport(const Support& a, const Support& b)
{
    if (!a.key.isEmpty() && a.key == b.key)
        return true;
    if (a.kind != b.kind)
        return false;
    if (a.kind == Support::ArcSupport)
        return length(a.start - b.start) <= 1e-9 && std::abs(a.radius - b.radius) < 1e-9;
    if (a.kind == Support::LineSupport) {
        const QPointF da = a.end - a.start;
        const QPointF db = b.end - b.start;
        const double la = length(da);
        const double lb = length(db);
        if (!(la > 0.0) || !(lb > 0.0))
            return false;
        const QPointF ua = da / la;
        const QPointF ub = db / lb;
        const double crossDirections = ua.x() * ub.y() - ua.y() * ub.x();
        const QPointF w = b.start - a.start;
        const double offLine = std::abs(ua.x() * w.y() - ua.y() * w.x());
        return std::abs(crossDirections) < 1e-10 && offLine <= 1e-9;
    }
    return false;
}

Circle fromPoints(Method method, const QList<QPointF>& points)
{
    if (points.size() < 2)
        return {};
    const QPointF p0 = points.at(0);
    const QPointF p1 = points.at(1);
    switch (method) {
    case CentreRadius:
        return Circle{p0, length(p1 - p0)};
    case CentreDiameter:
        return Circle{p0, length(p1 - p0) / 2.0};
    case Diameter:
        return Circle{(p0 + p1) / 2.0, length(p1 - p0) / 2.0};
    case ThreePoints: {
        if (points.size() < 3)
            return {};
        const QPointF u = p1 - p0;
        const QPointF v = points.at(2) - p0;
        const double U = dot(u, u);
        const double V = dot(v, v);
        const double M = std::max(U, V);
        if (!(M > 1e-20))
            return {};
        const double D = 2.0 * (u.x() * v.y() - v.x() * u.y());
        if (!(std::abs(D) > M * 1e-10))
            return {};
        const QPointF o((U * v.y() - u.y() * V) / D, (u.x() * V - U * v.x()) / D);
        return Circle{p0 + o, length(o)};
    }
    case TangentTangentRadius:
    case TangentTangentTangent:
        break;
    }
    return {};
}

QPointF contact(const Circle& circle, const Support& support)
{
    if (support.kind == Support::LineSupport) {
        const QPointF d = support.end - support.start;
        const double len2 = dot(d, d);
        if (!(len2 > 0.0))
            return support.start;
        return support.start + d * (dot(circle.center - support.start, d) / len2);
    }
    const QPointF v = circle.center - support.start;
    const double len = length(v);
    const QPointF dir = len < 1e-12 ? QPointF(1.0, 0.0) : v / len;
    const QPointF near = support.start + dir * support.radius;
    const QPointF far = support.start - dir * support.radius;
    const double dNear = std::abs(length(near - circle.center) - circle.radius);
    const double dFar = std::abs(length(far - circle.center) - circle.radius);
    return dFar < dNear ? far : near;
}

double score(const Circle& circle, const QList<Support>& supports)
{
    if (!circle.valid())
        return kInfinity;
    double total = 0.0;
    for (const Support& s : supports) {
        const QPointF q = contact(circle, s);
        if (s.kind == Support::ArcSupport && !insideSweep(s, q))
            return kInfinity;
        const double tolerance = std::max({circle.radius, 1.0, s.radius}) * 1e-7;
        if (!(std::abs(length(q - circle.center) - circle.radius) <= tolerance))
            return kInfinity;
        const QPointF off = q - s.point;
        total += dot(off, off);
    }
    return total;
}

Circle solveTangencies(QList<Support> supports, double radius)
{
    if (supports.size() < 2 || supports.size() > 3)
        return {};
    for (int i = 0; i < supports.size(); ++i) {
        if (!supports.at(i).usable())
            return {};
        for (int j = 0; j < i; ++j) {
            if (sameSupport(supports.at(j), supports.at(i)))
                return {};
        }
    }

    // Work in coordinates around the first pick, scaled to at least 1, so the fixed tolerances
    // mean the same for a site in UTM metres as for a sketch near the origin.
    const QPointF origin = supports.first().point;
    double scale = 1.0;
    if (std::isfinite(radius))
        scale = std::max(scale, radius);
    for (const Support& s : supports)
        scale = std::max({scale, length(s.point - origin), s.radius});
    if (!std::isfinite(scale))
        return {};
    for (Support& s : supports) {
        s.start = (s.start - origin) / scale;
        s.end = (s.end - origin) / scale;
        s.point = (s.point - origin) / scale;
        s.radius /= scale;
    }

    Circle best;
    double bestScore = kInfinity;
    const auto consider = [&](const Circle& candidate) {
        const double sc = score(candidate, supports);
        if (sc < bestScore) {
            bestScore = sc;
            best = candidate;
        }
    };

    if (supports.size() == 2) {
        const double r = radius / scale;
        if (!std::isfinite(r) || !(r > 1e-12))
            return {};
        const QPointF hint = (supports.at(0).point + supports.at(1).point) / 2.0;
        for (const Detail::Locus& l0 : loci(supports.at(0), r)) {
            for (const Detail::Locus& l1 : loci(supports.at(1), r)) {
                for (const QPointF& c : Detail::intersect(l0, l1, hint)) {
                    if (finitePoint(c) && r > 1e-9)
                        consider(Circle{c, r});
                }
            }
        }
    } else {
        for (int combination = 0; combination < 8; ++combination) {
            for (const Circle& candidate : threeSupportCandidates(supports, combination))
                consider(candidate);
        }
    }

    if (!best.valid())
        return {};
    return Circle{origin + best.center * scale, best.radius * scale};
}

QList<QPointF> circumscribedSquare(const Circle& circle, const QPointF& towards)
{
    if (!circle.valid())
        return {};
    const QPointF d = towards - circle.center;
    const double len = length(d);
    if (!std::isfinite(len) || !(len > 1e-9))
        return {};
    const QPointF u = d / len * circle.radius;
    const QPointF w(u.y(), -u.x());
    const QPointF c = circle.center;
    return {c - u + w, c + u + w, c + u - w, c - u - w};
}

namespace Detail {

QList<QPointF> intersect(const Locus& first, const Locus& second, const QPointF& hint)
{
    if (first.isLine && second.isLine) {
        const double det = first.a * second.b - first.b * second.a;
        if (std::abs(det) > 1e-10) {
            return {QPointF((first.c * second.b - first.b * second.c) / det,
                            (first.a * second.c - first.c * second.a) / det)};
        }
        const double alignment = first.a * second.a + first.b * second.b;
        if (std::abs(first.c - alignment * second.c) < 1e-9) {
            const double off = first.a * hint.x() + first.b * hint.y() - first.c;
            return {QPointF(hint.x() - off * first.a, hint.y() - off * first.b)};
        }
        return {};
    }
    if (first.isLine != second.isLine) {
        const Locus& line = first.isLine ? first : second;
        const Locus& circle = first.isLine ? second : first;
        const double e = line.c - (line.a * circle.a + line.b * circle.b);
        const double disc = circle.c * circle.c - e * e;
        if (disc < -1e-10)
            return {};
        const QPointF foot(circle.a + e * line.a, circle.b + e * line.b);
        const double h = std::sqrt(std::max(disc, 0.0));
        const QPointF t(-line.b, line.a);
        return {foot + t * h, foot - t * h};
    }
    const QPointF c1(first.a, first.b);
    const QPointF c2(second.a, second.b);
    const double r1 = first.c;
    const double r2 = second.c;
    const double e = length(c2 - c1);
    if (e < 1e-10) {
        if (!(std::abs(r1 - r2) <= 1e-9))
            return {};
        const QPointF v = hint - c1;
        const double len = length(v);
        const QPointF dir = len <= 1e-10 ? QPointF(1.0, 0.0) : v / len;
        return {c1 + dir * r1, c1 - dir * r1};
    }
    const double a = (e * e + r1 * r1 - r2 * r2) / (2.0 * e);
    const double h2 = r1 * r1 - a * a;
    if (h2 < -1e-10)
        return {};
    const QPointF u = (c2 - c1) / e;
    const double h = std::sqrt(std::max(h2, 0.0));
    const QPointF base = c1 + u * a;
    const QPointF n(-u.y(), u.x());
    return {base + n * h, base - n * h};
}

QList<double> roots(double a, double b, double c)
{
    const double s = std::max({std::abs(a), std::abs(b), std::abs(c), 1e-20});
    a /= s;
    b /= s;
    c /= s;
    if (std::abs(a) < 1e-12) {
        if (std::abs(b) <= 1e-12)
            return {};
        return {-c / b};
    }
    const double disc = b * b - 4.0 * a * c;
    if (disc < -1e-10)
        return {};
    const double sign = std::signbit(b) ? -1.0 : 1.0;
    const double q = -(b + sign * std::sqrt(std::max(disc, 0.0))) / 2.0;
    if (std::abs(q) < 1e-14)
        return {-b / (2.0 * a)};
    return {q / a, c / q};
}

void paintBand(QPainter& painter, const QSize& view, const ScreenBand& band, const QColor& colour, bool lightHint)
{
    const QColor mark(40, 120, 220);
    painter.save();
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 170, 210), 2.0));
    for (const QPolygonF& outline : band.supports)
        painter.drawPolyline(outline);
    if (band.hasCircle) {
        painter.setPen(QPen(colour, 1.2, Qt::DashLine));
        painter.drawPolyline(band.circle);
        if (band.square.size() == 4) {
            painter.setPen(QPen(colour, 1.5, Qt::DashLine));
            painter.drawPolygon(band.square);
            painter.setPen(QPen(colour, 1.0, Qt::DotLine));
            painter.drawLine(QLineF(band.centre, band.cursor));
        }
        painter.setPen(QPen(mark, 1.2));
        painter.drawLine(QLineF(band.centre - QPointF(3.0, 0.0), band.centre + QPointF(3.0, 0.0)));
        painter.drawLine(QLineF(band.centre - QPointF(0.0, 3.0), band.centre + QPointF(0.0, 3.0)));
    }
    painter.setPen(QPen(mark, 1.2));
    for (const QPointF& p : band.points)
        painter.drawRect(QRectF(p.x() - 3.0, p.y() - 3.0, 6.0, 6.0));
    CadCommandUi::drawHint(painter, view, band.hint, lightHint);
    painter.restore();
}

QString squareHint(const State& state)
{
    if (!state.message.isEmpty())
        return state.message;
    return state.points.isEmpty()
               ? tr("Cuadrado centro–radio: marca el centro.")
               : tr("Mueve el mouse para ajustar tamaño y giro; clic para fijar. Lado = 2 × radio. Tab: radio / ángulo.");
}

} // namespace Detail

Circle State::preview(Method method, const QPointF& cursor, const Support& hovered) const
{
    if (method == TangentTangentRadius) {
        if (supports.size() == 2 && !points.isEmpty())
            return solveTangencies(supports, length(cursor - points.last()));
        return {};
    }
    if (method == TangentTangentTangent) {
        if (supports.size() == 2 && hovered.usable()) {
            QList<Support> three = supports;
            three.append(hovered);
            return solveTangencies(three, 0.0);
        }
        return {};
    }
    QList<QPointF> all = points;
    all.append(cursor);
    return fromPoints(method, all);
}

Circle State::accept(Method method, const QPointF& cursor, const Support& hovered)
{
    message.clear();
    const QString noCircle = tr("No existe un círculo válido con estos datos; ajuste el punto o el radio.");

    if (isTangencyMethod(method) && supports.size() < neededSupports(method)) {
        if (!hovered.usable()) {
            message = tr("Seleccione una línea, arco o círculo visible.");
            return {};
        }
        for (const Support& held : supports) {
            if (sameSupport(held, hovered)) {
                message = tr("Seleccione otra referencia de tangencia.");
                return {};
            }
        }
        supports.append(hovered);
        points.append(hovered.point);
        if (method == TangentTangentTangent && supports.size() == 3) {
            const Circle c = solveTangencies(supports, 0.0);
            if (c.valid()) {
                clear();
                return c;
            }
            supports.removeLast();
            points.removeLast();
            message = noCircle;
        }
        return {};
    }

    const Circle c = preview(method, cursor, Support{});
    if (c.valid()) {
        clear();
        return c;
    }
    if (!isTangencyMethod(method)) {
        const int keeps = method == ThreePoints ? 2 : 1;
        if (points.size() < keeps) {
            if (!points.isEmpty() && length(cursor - points.last()) <= 1e-10)
                return {};
            points.append(cursor);
            return {};
        }
    }
    message = noCircle;
    return {};
}

void State::clear()
{
    points.clear();
    supports.clear();
    message.clear();
}

QString State::prompt(Method method) const
{
    QString step;
    switch (method) {
    case Diameter:
        step = points.isEmpty() ? tr("Indique el primer extremo del diámetro.")
                                : tr("Indique el segundo extremo del diámetro.");
        break;
    case ThreePoints:
        step = points.isEmpty()       ? tr("Indique el primer punto del círculo.")
               : points.size() == 1 ? tr("Indique el segundo punto del círculo.")
                                      : tr("Indique el tercer punto del círculo.");
        break;
    case TangentTangentRadius:
    case TangentTangentTangent:
        if (supports.size() < neededSupports(method)) {
            step = supports.isEmpty()       ? tr("Seleccione la primera tangencia.")
                   : supports.size() == 1 ? tr("Seleccione la segunda tangencia.")
                                            : tr("Seleccione la tercera tangencia.");
        } else {
            step = tr("Indique el radio o escríbalo y pulse Enter.");
        }
        break;
    case CentreRadius:
    case CentreDiameter:
        if (points.isEmpty())
            step = tr("Indique el centro del círculo.");
        else if (method == CentreDiameter)
            step = tr("Indique el diámetro o escríbalo y pulse Enter.");
        else
            step = tr("Indique el radio o escríbalo y pulse Enter.");
        break;
    }
    return message.isEmpty() ? step : message + QLatin1Char(' ') + step;
}

} // namespace Corva::CadCircleConstruction
