#include "cad/kit/hatch/dxfhatchgeometry.h"

#include <QJsonArray>
#include <QtMath>

#include <cmath>

namespace Corva::DxfHatch {

namespace {

QJsonArray pointValue(const QPointF& p)
{
    return QJsonArray{p.x(), p.y()};
}

// Unit-circle map of an arc edge: (x, y) on the unit circle to the edge's curve.
QTransform unitCircleMap(const QJsonObject& edge)
{
    const int type = edge.value(QLatin1String("type")).toInt();
    const QPointF c = point(edge.value(QLatin1String("center")));
    if (type == 2) {
        const double r = edge.value(QLatin1String("radius")).toDouble();
        return QTransform(r, 0, 0, r, c.x(), c.y());
    }
    const QPointF major = point(edge.value(QLatin1String("major")));
    const double ratio = type == 3 ? edge.value(QLatin1String("ratio")).toDouble() : 1.0;
    // Row-vector convention: x' = m11 x + m21 y + dx.
    return QTransform(major.x(), major.y(), -major.y() * ratio, major.x() * ratio, c.x(), c.y());
}

} // namespace

bool isConformal(const QTransform& t)
{
    const double a = std::hypot(t.m11(), t.m12());
    const double b = std::hypot(t.m21(), t.m22());
    return a > 1e-12 && std::abs(a - b) < std::max(a, b) * 1e-9
           && std::abs(t.m11() * t.m21() + t.m12() * t.m22()) < a * b * 1e-9;
}

double arcSweep(double start, double end, bool ccw)
{
    double sweep = std::fmod(end - start, 360.0);
    if (ccw && sweep <= 1e-10)
        sweep += 360.0;
    if (!ccw && sweep >= -1e-10)
        sweep -= 360.0;
    return sweep;
}

QJsonObject bulgeEdge(const QPointF& p0, const QPointF& p1, double bulge)
{
    if (std::abs(bulge) < 1e-12 || std::hypot(p1.x() - p0.x(), p1.y() - p0.y()) < 1e-12) {
        return QJsonObject{{QStringLiteral("type"), 1},
                           {QStringLiteral("start"), pointValue(p0)},
                           {QStringLiteral("end"), pointValue(p1)}};
    }
    const double h = (1.0 - bulge * bulge) / (4.0 * bulge);
    const QPointF c((p0.x() + p1.x()) / 2.0 - (p1.y() - p0.y()) * h,
                    (p0.y() + p1.y()) / 2.0 + (p1.x() - p0.x()) * h);
    const double radius = std::hypot(p0.x() - c.x(), p0.y() - c.y());
    const double start = qRadiansToDegrees(std::atan2(p0.y() - c.y(), p0.x() - c.x()));
    const double end = start + qRadiansToDegrees(4.0 * std::atan(bulge));
    return QJsonObject{{QStringLiteral("type"), 2},
                       {QStringLiteral("center"), pointValue(c)},
                       {QStringLiteral("radius"), radius},
                       {QStringLiteral("start_angle"), start},
                       {QStringLiteral("end_angle"), end},
                       {QStringLiteral("ccw"), bulge > 0.0}};
}

QPainterPath edgePath(const QJsonObject& edge)
{
    QPainterPath path;
    if (edge.value(QLatin1String("type")).toInt() == 1) {
        path.moveTo(point(edge.value(QLatin1String("start"))));
        path.lineTo(point(edge.value(QLatin1String("end"))));
        return path;
    }
    const double s = edge.value(QLatin1String("start_angle")).toDouble();
    const double t = edge.value(QLatin1String("end_angle")).toDouble();
    const double sweep = arcSweep(s, t, edge.value(QLatin1String("ccw")).toBool(false));
    // The painter path's arc angles are clockwise-positive on a y-down device, so on the
    // y-up unit circle they are negated.
    const QRectF unit(-1, -1, 2, 2);
    QPainterPath arc;
    arc.arcMoveTo(unit, -s);
    arc.arcTo(unit, -s, -sweep);
    return unitCircleMap(edge).map(arc);
}

QPainterPath boundaryUncached(const QJsonObject& hatch, bool mapped)
{
    QPainterPath result;
    result.setFillRule(Qt::OddEvenFill);
    const int style = hatch.value(QLatin1String("style")).toInt(0);
    const QJsonArray paths = hatch.value(QLatin1String("paths")).toArray();
    for (const QJsonValue& pv : paths) {
        const QJsonObject p = pv.toObject();
        const int flags = p.value(QLatin1String("flags")).toInt(0);
        if (style == 1 && !(flags & 1) && !(flags & 16))
            continue;
        if (style == 2 && !(flags & 1))
            continue;
        QList<QJsonObject> edges;
        if (p.contains(QLatin1String("vertices"))) {
            const QJsonArray vs = p.value(QLatin1String("vertices")).toArray();
            const qsizetype n = vs.size();
            if (n < 2)
                continue;
            const bool closed = p.value(QLatin1String("closed")).toBool(true);
            const qsizetype count = closed ? n : n - 1;
            for (qsizetype i = 0; i < count; ++i) {
                const QJsonArray a = vs.at(i).toArray();
                const QJsonArray b = vs.at((i + 1) % n).toArray();
                const double bulge = a.size() >= 3 ? a.at(2).toDouble() : 0.0;
                edges.append(bulgeEdge(point(a), point(b), bulge));
            }
        } else {
            for (const QJsonValue& ev : p.value(QLatin1String("edges")).toArray())
                edges.append(ev.toObject());
        }
        if (edges.isEmpty())
            continue;
        QPainterPath loop;
        for (qsizetype i = 0; i < edges.size(); ++i) {
            const QPainterPath e = edgePath(edges.at(i));
            if (i == 0)
                loop = e;
            else
                loop.connectPath(e);
        }
        loop.closeSubpath();
        result.addPath(loop);
    }
    if (mapped)
        return matrix(hatch).map(result);
    return result;
}

QJsonObject affineEdge(const QJsonObject& edge, const QTransform& t)
{
    QJsonObject out = edge;
    const int type = edge.value(QLatin1String("type")).toInt();
    if (type == 1) {
        out.insert(QStringLiteral("start"), pointValue(t.map(point(edge.value(QLatin1String("start"))))));
        out.insert(QStringLiteral("end"), pointValue(t.map(point(edge.value(QLatin1String("end"))))));
        return out;
    }
    const bool ccw = edge.value(QLatin1String("ccw")).toBool(false);
    const double s = edge.value(QLatin1String("start_angle")).toDouble();
    const double e = edge.value(QLatin1String("end_angle")).toDouble();
    const double sweep = arcSweep(s, e, ccw);
    out.insert(QStringLiteral("center"), pointValue(t.map(point(edge.value(QLatin1String("center"))))));
    // Linear part applied to a vector (row-vector convention).
    auto lin = [&t](const QPointF& v) {
        return QPointF(t.m11() * v.x() + t.m21() * v.y(), t.m12() * v.x() + t.m22() * v.y());
    };
    double newStart = 0.0;
    double newEnd = 0.0;
    if (type == 2 && isConformal(t)) {
        out.insert(QStringLiteral("radius"),
                   edge.value(QLatin1String("radius")).toDouble() * std::hypot(t.m11(), t.m12()));
        auto dirAngle = [&lin](double deg) {
            const double r = qDegreesToRadians(deg);
            const QPointF d = lin(QPointF(std::cos(r), std::sin(r)));
            return qRadiansToDegrees(std::atan2(d.y(), d.x()));
        };
        newStart = dirAngle(s);
        newEnd = dirAngle(e);
    } else {
        QPointF a;
        QPointF b;
        if (type == 3) {
            const QPointF major = point(edge.value(QLatin1String("major")));
            const double ratio = edge.value(QLatin1String("ratio")).toDouble();
            a = major;
            b = QPointF(-major.y() * ratio, major.x() * ratio);
        } else if (type == 2) {
            const double r = edge.value(QLatin1String("radius")).toDouble();
            a = QPointF(r, 0);
            b = QPointF(0, r);
        } else {
            const QPointF major = point(edge.value(QLatin1String("major")));
            a = major;
            b = QPointF(-major.y(), major.x());
        }
        const QPointF a2 = lin(a);
        const QPointF b2 = lin(b);
        const double sxx = a2.x() * a2.x() + b2.x() * b2.x();
        const double syy = a2.y() * a2.y() + b2.y() * b2.y();
        const double sxy = a2.x() * a2.y() + b2.x() * b2.y();
        const double d = std::hypot(sxx - syy, 2.0 * sxy);
        const double phi = 0.5 * std::atan2(2.0 * sxy, sxx - syy);
        const double majorLen = std::sqrt(std::max((sxx + syy + d) / 2.0, 0.0));
        const double minorLen = std::sqrt(std::max((sxx + syy - d) / 2.0, 0.0));
        const double aStar = std::max(majorLen, 1e-15);
        const double bStar = std::max(minorLen, 1e-15);
        auto param = [&](double deg) {
            const double th = qDegreesToRadians(deg);
            const QPointF p = a2 * std::cos(th) + b2 * std::sin(th);
            const double u = p.x() * std::cos(phi) + p.y() * std::sin(phi);
            const double v = -p.x() * std::sin(phi) + p.y() * std::cos(phi);
            return qRadiansToDegrees(std::atan2(v / bStar, u / aStar));
        };
        newStart = param(s);
        newEnd = param(e);
        out.insert(QStringLiteral("type"), 3);
        out.insert(QStringLiteral("major"),
                   pointValue(QPointF(majorLen * std::cos(phi), majorLen * std::sin(phi))));
        out.insert(QStringLiteral("ratio"), minorLen / aStar);
        out.remove(QStringLiteral("radius"));
    }
    const bool newCcw = ccw != (t.determinant() < 0.0);
    out.insert(QStringLiteral("ccw"), newCcw);
    out.insert(QStringLiteral("start_angle"), newStart);
    if (std::abs(sweep) > 359.999999)
        out.insert(QStringLiteral("end_angle"), newCcw ? newStart + 360.0 : newStart - 360.0);
    else
        out.insert(QStringLiteral("end_angle"), newEnd);
    return out;
}

QJsonObject fromPolyline(const QJsonObject& polyline, const QSizeF& /*size*/)
{
    const QJsonArray vs = polyline.value(QLatin1String("vertices")).toArray();
    const QJsonArray bulges = polyline.value(QLatin1String("bulges")).toArray();
    QJsonArray loop;
    for (qsizetype i = 0; i < vs.size(); ++i) {
        const QPointF p = point(vs.at(i));
        const double b = i < bulges.size() ? bulges.at(i).toDouble() : 0.0;
        loop.append(QJsonArray{p.x(), -p.y(), -b});
    }
    const QJsonObject path{{QStringLiteral("flags"), 3},
                           {QStringLiteral("closed"), true},
                           {QStringLiteral("vertices"), loop}};
    const QJsonObject hatch = solidHatch(path);
    return transformed(hatch, QTransform::fromScale(1, -1));
}

} // namespace Corva::DxfHatch
