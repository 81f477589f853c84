#include "dxf/read/dxfreadinternal.h"

#include <QJsonArray>
#include <QPainterPath>

namespace Corva {

namespace {

using NativeDxfReader::dxfDouble;
using NativeDxfReader::dxfInt;
using NativeDxfReader::GroupPair;

// Cursor over the pairs of one HATCH with the structured reads of its boundary and pattern
// data; the first malformed value makes the whole hatch invalid.
struct HatchCursor
{
    const QList<GroupPair>& pairs;
    int cursor;
    int end;
    int span;
    bool valid = true;

    double expect(int code)
    {
        if (!valid || cursor >= end || pairs.at(cursor).code != code) {
            valid = false;
            return 0.0;
        }
        bool ok = false;
        const double v = dxfDouble(pairs.at(cursor).value, &ok);
        ++cursor;
        if (!ok || !NativeDxfReader::dxfSane(v)) {
            valid = false;
            return 0.0;
        }
        return v;
    }
    QJsonArray point(int code)
    {
        const double x = expect(code);
        const double y = expect(code + 10);
        return QJsonArray{x, y};
    }
    // A count: a whole number from 0 to the size of the entity's range.
    int count(int code)
    {
        const double v = expect(code);
        bool ok = false;
        const int n = NativeDxfReader::checkedInt(v, &ok);
        if (!valid || !ok || n < 0 || n > span) {
            valid = false;
            return 0;
        }
        return n;
    }
    int integer(int code)
    {
        const double v = expect(code);
        bool ok = false;
        const int n = NativeDxfReader::checkedInt(v, &ok);
        if (!ok)
            valid = false;
        return n;
    }
    bool at(int code) const { return valid && cursor < end && pairs.at(cursor).code == code; }
};

// Parametric angle of an elliptic arc for the angle `a` (degrees), kept in a's turn.
double parametricAngle(double a, double ratio)
{
    const double r = a * M_PI / 180.0;
    const double t = std::atan2(std::sin(r) / ratio, std::cos(r)) * 180.0 / M_PI;
    const double k = std::round((a - t) / 360.0); // halves away from zero
    return t + 360.0 * k;
}

QJsonArray mirrored(const QJsonArray& p)
{
    return QJsonArray{-p.at(0).toDouble(), p.at(1).toDouble()};
}

// The hatch seen from below (extrusion 0, 0, -1) mirrored into world coordinates.
QJsonObject mirrorHatchX(QJsonObject hatch)
{
    QJsonArray paths = hatch.value(QLatin1String("paths")).toArray();
    for (qsizetype i = 0; i < paths.size(); ++i) {
        QJsonObject path = paths.at(i).toObject();
        if (path.contains(QLatin1String("vertices"))) {
            QJsonArray vs = path.value(QLatin1String("vertices")).toArray();
            for (qsizetype k = 0; k < vs.size(); ++k) {
                const QJsonArray v = vs.at(k).toArray();
                vs.replace(k, QJsonArray{-v.at(0).toDouble(), v.at(1).toDouble(),
                                         -v.at(2).toDouble()});
            }
            path.insert(QStringLiteral("vertices"), vs);
        } else {
            QJsonArray edges = path.value(QLatin1String("edges")).toArray();
            for (qsizetype k = 0; k < edges.size(); ++k) {
                QJsonObject e = edges.at(k).toObject();
                const int type = e.value(QLatin1String("type")).toInt();
                if (type == 1) {
                    e.insert(QStringLiteral("start"), mirrored(e.value(QLatin1String("start")).toArray()));
                    e.insert(QStringLiteral("end"), mirrored(e.value(QLatin1String("end")).toArray()));
                } else {
                    e.insert(QStringLiteral("center"),
                             mirrored(e.value(QLatin1String("center")).toArray()));
                    if (type == 3)
                        e.insert(QStringLiteral("major"),
                                 mirrored(e.value(QLatin1String("major")).toArray()));
                    // Mirroring turns an angle a into 180 - a and reverses the direction.
                    const double s = e.value(QLatin1String("start_angle")).toDouble();
                    const double en = e.value(QLatin1String("end_angle")).toDouble();
                    if (type == 2) {
                        e.insert(QStringLiteral("start_angle"), 180.0 - s);
                        e.insert(QStringLiteral("end_angle"), 180.0 - en);
                    } else {
                        e.insert(QStringLiteral("start_angle"), -s);
                        e.insert(QStringLiteral("end_angle"), -en);
                    }
                    e.insert(QStringLiteral("ccw"), !e.value(QLatin1String("ccw")).toBool());
                }
                edges.replace(k, e);
            }
            path.insert(QStringLiteral("edges"), edges);
        }
        paths.replace(i, path);
    }
    hatch.insert(QStringLiteral("paths"), paths);
    QJsonArray lines = hatch.value(QLatin1String("lines")).toArray();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QJsonObject l = lines.at(i).toObject();
        l.insert(QStringLiteral("angle"), 180.0 - l.value(QLatin1String("angle")).toDouble());
        l.insert(QStringLiteral("base"), mirrored(l.value(QLatin1String("base")).toArray()));
        l.insert(QStringLiteral("offset"), mirrored(l.value(QLatin1String("offset")).toArray()));
        lines.replace(i, l);
    }
    hatch.insert(QStringLiteral("lines"), lines);
    hatch.insert(QStringLiteral("angle"), 180.0 - hatch.value(QLatin1String("angle")).toDouble());
    return hatch;
}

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

// First boundary loop of hatch JSON as points (arcs and bulges flattened).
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

namespace DxfHatch {

QJsonObject parse(const QList<GroupPair>& pairs, int first, int end)
{
    end = std::min(end, int(pairs.size()));
    HatchCursor c{pairs, std::max(first, 0), end, std::max(0, end - first)};
    QJsonObject hatch{{"pattern", "SOLID"}, {"solid", true}, {"style", 0},
                      {"pattern_type", 1}, {"angle", 0.0}, {"scale", 1.0}, {"double", 0}};
    QJsonArray paths, lines;
    double ex = 0, ey = 0, ez = 1;
    while (c.valid && c.cursor < c.end) {
        const GroupPair& p = pairs.at(c.cursor);
        if (p.code == 78) {
            const int n = c.count(78);
            for (int i = 0; i < n && c.valid; ++i) {
                QJsonObject line;
                line.insert("angle", c.expect(53));
                const double bx = c.expect(43), by = c.expect(44);
                const double ox = c.expect(45), oy = c.expect(46);
                line.insert("base", QJsonArray{bx, by});
                line.insert("offset", QJsonArray{ox, oy});
                const int m = c.count(79);
                QJsonArray dashes;
                for (int k = 0; k < m && c.valid; ++k)
                    dashes.append(c.expect(49));
                line.insert("dashes", dashes);
                lines.append(line);
            }
            continue;
        }
        if (p.code == 91) {
            const int n = c.count(91);
            for (int i = 0; i < n && c.valid; ++i) {
                const int flags = c.integer(92);
                QJsonObject path{{"flags", flags}};
                if (flags & 2) {
                    c.expect(72);
                    path.insert("closed", c.expect(73) != 0.0);
                    const int m = c.count(93);
                    QJsonArray vertices;
                    for (int k = 0; k < m && c.valid; ++k) {
                        const QJsonArray xy = c.point(10);
                        const double bulge = c.at(42) ? c.expect(42) : 0.0;
                        vertices.append(QJsonArray{xy.at(0), xy.at(1), bulge});
                    }
                    path.insert("vertices", vertices);
                } else {
                    const int m = c.count(93);
                    QJsonArray edges;
                    for (int k = 0; k < m && c.valid; ++k) {
                        const int type = c.integer(72);
                        QJsonObject e{{"type", type}};
                        if (type == 1) {
                            e.insert("start", c.point(10));
                            e.insert("end", c.point(11));
                        } else if (type == 2 || type == 3) {
                            e.insert("center", c.point(10));
                            double ratio = 1.0;
                            if (type == 3)
                                e.insert("major", c.point(11));
                            const double r = c.expect(40);
                            double s = c.expect(50), en = c.expect(51);
                            const bool ccw = c.expect(73) != 0.0;
                            if (!ccw) {
                                s = -s;
                                en = -en;
                            }
                            if (type == 2) {
                                e.insert("radius", r);
                            } else {
                                ratio = r;
                                if (!(ratio > 0.0)) {
                                    c.valid = false;
                                    break;
                                }
                                e.insert("ratio", ratio);
                                s = parametricAngle(s, ratio);
                                en = parametricAngle(en, ratio);
                            }
                            e.insert("start_angle", s);
                            e.insert("end_angle", en);
                            e.insert("ccw", ccw);
                        } else {
                            c.valid = false; // spline edges are not supported
                            break;
                        }
                        edges.append(e);
                    }
                    path.insert("edges", edges);
                }
                if (c.at(97)) {
                    const int k = c.count(97);
                    for (int j = 0; j < k && c.valid; ++j) {
                        if (c.cursor >= c.end || pairs.at(c.cursor).code != 330)
                            c.valid = false;
                        else
                            ++c.cursor;
                    }
                }
                paths.append(path);
            }
            continue;
        }
        ++c.cursor;
        switch (p.code) {
        case 2: hatch.insert("pattern", NativeDxfReader::ownedDxfString(p.value.trimmed())); break;
        case 41: hatch.insert("scale", dxfDouble(p.value)); break;
        case 47: hatch.insert("pixel_size", dxfDouble(p.value)); break;
        case 52: hatch.insert("angle", dxfDouble(p.value)); break;
        case 70: hatch.insert("solid", dxfInt(p.value) == 1); break;
        case 75: hatch.insert("style", dxfInt(p.value)); break;
        case 76: hatch.insert("pattern_type", dxfInt(p.value)); break;
        case 77: hatch.insert("double", dxfInt(p.value)); break;
        case 210: ex = dxfDouble(p.value); break;
        case 220: ey = dxfDouble(p.value); break;
        case 230: ez = dxfDouble(p.value); break;
        case 450: {
            bool ok = false;
            if (dxfInt(p.value, &ok) != 0 && ok)
                c.valid = false;
            break;
        }
        default: break;
        }
    }
    if (!c.valid || paths.isEmpty())
        return {};
    // NaN fails the comparisons and rejects the hatch as well.
    if (!(std::abs(ex) <= 1e-9 && std::abs(ey) <= 1e-9 && std::abs(std::abs(ez) - 1.0) <= 1e-9))
        return {};
    if (!hatch.value("solid").toBool() && lines.isEmpty())
        return {};
    for (const char* key : {"scale", "angle", "pixel_size"})
        if (hatch.contains(key) && !NativeDxfReader::dxfSane(hatch.value(key).toDouble()))
            return {};
    hatch.insert("paths", paths);
    hatch.insert("lines", lines);
    if (ez < 0)
        hatch = mirrorHatchX(hatch);
    return hatch;
}

} // namespace DxfHatch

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
    QPolygonF loop = firstLoop(hatch);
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
