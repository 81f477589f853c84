#include "cad/kit/hatch/dxfhatchentity.h"
#include "dxf/read/dxfreadinternal.h"

#include <QJsonArray>
#include <QPainterPath>

namespace Corva {

namespace {

using NativeDxfReader::GroupPair;

QPointF jsonPoint(const QJsonValue& v)
{
    const QJsonArray a = v.toArray();
    return QPointF(a.size() > 0 ? a.at(0).toDouble() : 0.0, a.size() > 1 ? a.at(1).toDouble() : 0.0);
}

// Arc from angle a0 to a1 (degrees, the signed sweep) around c as points, both ends included.
void appendArc(QPolygonF& poly, QPointF c, double rx, double ry, double rot, double a0,
               double a1)
{
    const double sweep = a1 - a0;
    const int steps = std::clamp(int(std::ceil(std::abs(sweep) / 5.0)), 2, 720);
    const double cr = std::cos(rot), sr = std::sin(rot);
    for (int i = 0; i <= steps; ++i) {
        const double a = (a0 + sweep * i / steps) * M_PI / 180.0;
        const double x = rx * std::cos(a), y = ry * std::sin(a);
        poly.append(QPointF(c.x() + x * cr - y * sr, c.y() + x * sr + y * cr));
    }
}

// Normalised sweep of an edge arc from its stored angles and direction.
void arcRange(double s, double e, bool ccw, double* a0, double* a1)
{
    if (!ccw) { // stored negated
        s = -s;
        e = -e;
    }
    double sweep = ccw ? e - s : s - e;
    sweep = std::fmod(sweep, 360.0);
    if (sweep <= 0.0)
        sweep += 360.0;
    *a0 = s;
    *a1 = ccw ? s + sweep : s - sweep;
}

// First boundary loop of hatch JSON as points in its local coordinates (arcs and bulges
// flattened).
QPolygonF firstLoop(const QJsonObject& hatch)
{
    QPolygonF poly;
    const QJsonArray paths = hatch.value(QLatin1String("paths")).toArray();
    if (paths.isEmpty())
        return poly;
    const QJsonObject path = paths.first().toObject();
    if (path.contains(QLatin1String("vertices"))) {
        const QJsonArray vs = path.value(QLatin1String("vertices")).toArray();
        const qsizetype n = vs.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QJsonArray v = vs.at(i).toArray();
            const QPointF p(v.at(0).toDouble(), v.at(1).toDouble());
            const double bulge = v.at(2).toDouble();
            poly.append(p);
            if (std::abs(bulge) > 1e-12 && (i + 1 < n || path.value("closed").toBool())) {
                const QJsonArray w = vs.at((i + 1) % n).toArray();
                const QPointF q(w.at(0).toDouble(), w.at(1).toDouble());
                const double theta = 4.0 * std::atan(bulge);
                const double chord = std::hypot(q.x() - p.x(), q.y() - p.y());
                if (chord <= 0.0 || !std::isfinite(theta))
                    continue;
                // Centre on the chord's left normal at (chord / 2)(1 - b^2) / (2b).
                const double nx = -(q.y() - p.y()) / chord, ny = (q.x() - p.x()) / chord;
                const double d = chord / 2.0 * (1.0 - bulge * bulge) / (2.0 * bulge);
                const QPointF mid = (p + q) / 2.0;
                const QPointF c(mid.x() + nx * d, mid.y() + ny * d);
                const double r = std::hypot(p.x() - c.x(), p.y() - c.y());
                const double a0 = std::atan2(p.y() - c.y(), p.x() - c.x()) * 180.0 / M_PI;
                QPolygonF arc;
                appendArc(arc, c, r, r, 0.0, a0, a0 + theta * 180.0 / M_PI);
                for (qsizetype k = 1; k + 1 < arc.size(); ++k)
                    poly.append(arc.at(k));
            }
        }
        return poly;
    }
    for (const QJsonValue& ev : path.value(QLatin1String("edges")).toArray()) {
        const QJsonObject e = ev.toObject();
        const int type = e.value(QLatin1String("type")).toInt();
        QPolygonF part;
        if (type == 1) {
            part << jsonPoint(e.value(QLatin1String("start"))) << jsonPoint(e.value(QLatin1String("end")));
        } else if (type == 2 || type == 3) {
            double a0 = 0, a1 = 0;
            arcRange(e.value(QLatin1String("start_angle")).toDouble(),
                     e.value(QLatin1String("end_angle")).toDouble(),
                     e.value(QLatin1String("ccw")).toBool(), &a0, &a1);
            const QPointF c = jsonPoint(e.value(QLatin1String("center")));
            if (type == 2) {
                const double r = e.value(QLatin1String("radius")).toDouble();
                appendArc(part, c, r, r, 0.0, a0, a1);
            } else {
                const QPointF m = jsonPoint(e.value(QLatin1String("major")));
                const double rx = std::hypot(m.x(), m.y());
                appendArc(part, c, rx, rx * e.value(QLatin1String("ratio")).toDouble(),
                          std::atan2(m.y(), m.x()), a0, a1);
            }
        }
        for (const QPointF& p : part)
            if (poly.isEmpty() || poly.last() != p)
                poly.append(p);
    }
    return poly;
}

bool nearlyEqual(double a, double b)
{
    if (a == 0.0 || b == 0.0)
        return std::abs(a - b) <= 1e-12;
    return std::abs(a - b) <= 1e-12 * std::max(std::abs(a), std::abs(b));
}

} // namespace

namespace NativeDxfReader {

using namespace detail;

void parseHatch(const Pairs& pairs, int& index, ReadResult& result)
{
    const int first = index;
    index = nextCode0(pairs, index);
    const QJsonObject hatch = DxfHatch::parse(pairs, first, index);
    if (hatch.isEmpty())
        return;
    DxfBridge::DxfPolygon g;
    g.layer = QStringLiteral("0");
    for (int i = first; i < index; ++i) {
        const GroupPair& p = pairs.at(i);
        if (p.code == 5)
            g.handle = ownedDxfString(p.value);
        else if (p.code == 8)
            g.layer = ownedDxfString(p.value);
        else if (p.code == 440) {
            const int v = dxfInt(p.value);
            const int top = int((quint32(v) >> 24) & 0xFF);
            if (v == 0)
                g.fillAlpha = -1;
            else if (top == 2 || top == 3)
                g.fillAlpha = v & 0xFF;
            else
                g.fillAlpha = (v > 0 && v < 256) ? v : -1;
        }
    }
    applyCommonProps(g, readCommonProps(pairs, first, index));
    g.closed = true;
    g.entityType = QStringLiteral("HATCH");
    g.hatchPattern = hatch.value(QLatin1String("pattern")).toString();
    g.solidFill = hatch.value(QLatin1String("solid")).toBool();
    g.hatch = hatch;
    // The loop in world coordinates: a hatch seen from below carries its mirror as a transform.
    QPolygonF loop = DxfHatch::matrix(hatch).map(firstLoop(hatch));
    if (loop.size() > 1 && nearlyEqual(loop.first().x(), loop.last().x())
        && nearlyEqual(loop.first().y(), loop.last().y()))
        loop.removeLast();
    if (loop.size() < 3)
        return;
    g.vertices.reserve(loop.size());
    for (const QPointF& p : loop)
        g.vertices.append(makeVertex(p.x(), p.y(), 0.0, QString()));
    storeGeometry(result, std::move(g), true);
}

} // namespace NativeDxfReader

} // namespace Corva
