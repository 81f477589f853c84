#pragma once

#include "cad/kit/hatch/dxfhatchgeometry.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QtMath>

#include <cmath>
#include <limits>
#include <optional>

// The hatch object as the body of a DXF HATCH entity ("AcDbHatch"), written in target
// coordinates (the transform applied to every coordinate, angle, length and flag) and read back
// without a transform. Both are templates over the writer's pair emitter and the reader's pair
// list, so every DXF writer and the reader share them.
namespace Corva::DxfHatch {

namespace entityDetail {

inline QPointF linear(const QTransform& t, const QPointF& v)
{
    return QPointF(t.m11() * v.x() + t.m21() * v.y(), t.m12() * v.x() + t.m22() * v.y());
}

inline double determinant(const QTransform& t)
{
    return t.determinant();
}

inline QList<QJsonObject> loopEdges(const QJsonObject& path)
{
    QList<QJsonObject> edges;
    for (const QJsonValue& e : path.value(QLatin1String("edges")).toArray())
        edges.append(e.toObject());
    if (path.contains(QLatin1String("vertices"))) {
        const QJsonArray vs = path.value(QLatin1String("vertices")).toArray();
        const qsizetype n = vs.size();
        if (n >= 2) {
            const qsizetype count = path.value(QLatin1String("closed")).toBool(true) ? n : n - 1;
            for (qsizetype i = 0; i < count; ++i) {
                const QJsonArray a = vs.at(i).toArray();
                const double bulge = a.size() >= 3 ? a.at(2).toDouble() : 0.0;
                edges.append(bulgeEdge(point(a), point(vs.at((i + 1) % n)), bulge));
            }
        }
    }
    return edges;
}

} // namespace entityDetail

// Emits the pairs from the subclass marker to the seed-point count. `out(code, value)` is
// called with a QString, an int or a double.
template <typename Emit>
void write(const QJsonObject& hatch, Emit&& out)
{
    using namespace entityDetail;
    const QTransform m = matrix(hatch);
    const double det = determinant(m);
    const bool conformal = isConformal(m);
    const bool solid = hatch.value(QLatin1String("solid")).toBool(false);
    const QJsonArray paths = hatch.value(QLatin1String("paths")).toArray();
    const QJsonArray lines = hatch.value(QLatin1String("lines")).toArray();

    out(100, QStringLiteral("AcDbHatch"));
    out(10, 0.0);
    out(20, 0.0);
    out(30, 0.0);
    out(210, 0.0);
    out(220, 0.0);
    out(230, 1.0);
    out(2, hatch.value(QLatin1String("pattern")).toString());
    out(70, solid ? 1 : 0);
    out(71, 0);
    out(91, int(paths.size()));
    bool derived = false;
    for (const QJsonValue& pv : paths) {
        const QJsonObject p = pv.toObject();
        const int flags = p.value(QLatin1String("flags")).toInt(0);
        derived = derived || (flags & 4);
        if (conformal && p.contains(QLatin1String("vertices"))) {
            const QJsonArray vs = p.value(QLatin1String("vertices")).toArray();
            out(92, flags | 2);
            out(72, 1);
            out(73, p.value(QLatin1String("closed")).toBool(true) ? 1 : 0);
            out(93, int(vs.size()));
            for (const QJsonValue& vv : vs) {
                const QJsonArray a = vv.toArray();
                const QPointF q = m.map(point(a));
                const double bulge = a.size() >= 3 ? a.at(2).toDouble() : 0.0;
                out(10, q.x());
                out(20, q.y());
                out(42, det < 0 ? -bulge : bulge);
            }
            out(97, 0);
            continue;
        }
        const QList<QJsonObject> edges = loopEdges(p);
        out(92, flags & ~2);
        out(93, int(edges.size()));
        for (const QJsonObject& raw : edges) {
            const QJsonObject e = affineEdge(raw, m);
            const int type = e.value(QLatin1String("type")).toInt();
            out(72, type);
            if (type == 1) {
                const QPointF s = point(e.value(QLatin1String("start")));
                const QPointF t = point(e.value(QLatin1String("end")));
                out(10, s.x());
                out(20, s.y());
                out(11, t.x());
                out(21, t.y());
                continue;
            }
            const QPointF c = point(e.value(QLatin1String("center")));
            out(10, c.x());
            out(20, c.y());
            double start = e.value(QLatin1String("start_angle")).toDouble();
            double end = e.value(QLatin1String("end_angle")).toDouble();
            const bool full = std::abs(end - start) > 359.999999;
            if (type == 3) {
                const QPointF major = point(e.value(QLatin1String("major")));
                const double ratio = e.value(QLatin1String("ratio")).toDouble();
                out(11, major.x());
                out(21, major.y());
                out(40, ratio);
                auto geometric = [ratio](double p) {
                    const double r = qDegreesToRadians(p);
                    return qRadiansToDegrees(std::atan2(std::sin(r) * ratio, std::cos(r)));
                };
                start = geometric(start);
                end = geometric(end);
            } else {
                out(40, e.value(QLatin1String("radius")).toDouble());
            }
            const bool ccw = e.value(QLatin1String("ccw")).toBool(false);
            if (ccw) {
                out(50, full ? 0.0 : start);
                out(51, full ? 360.0 : end);
            } else {
                out(50, full ? -0.0 : -start);
                out(51, full ? 360.0 : -end);
            }
            out(73, ccw ? 1 : 0);
        }
        out(97, 0);
    }
    out(75, hatch.value(QLatin1String("style")).toInt(0));
    out(76, hatch.value(QLatin1String("pattern_type")).toInt(1));
    if (!solid) {
        const double a = qDegreesToRadians(hatch.value(QLatin1String("angle")).toDouble(0.0));
        const QPointF d = linear(m, QPointF(std::cos(a), std::sin(a)));
        out(52, qRadiansToDegrees(std::atan2(d.y(), d.x())));
        out(41, hatch.value(QLatin1String("scale")).toDouble(1.0) * std::sqrt(std::abs(det)));
        out(77, hatch.value(QLatin1String("double")).toInt(0));
        out(78, int(lines.size()));
        for (const QJsonValue& lv : lines) {
            const QJsonObject l = lv.toObject();
            const double la = qDegreesToRadians(l.value(QLatin1String("angle")).toDouble());
            const QPointF dir = linear(m, QPointF(std::cos(la), std::sin(la)));
            const QPointF base = m.map(point(l.value(QLatin1String("base"))));
            const QPointF offset = linear(m, point(l.value(QLatin1String("offset"))));
            const QJsonArray dashes = l.value(QLatin1String("dashes")).toArray();
            const double stretch = std::hypot(dir.x(), dir.y());
            out(53, qRadiansToDegrees(std::atan2(dir.y(), dir.x())));
            out(43, base.x());
            out(44, base.y());
            out(45, offset.x());
            out(46, offset.y());
            out(79, int(dashes.size()));
            for (const QJsonValue& dv : dashes)
                out(49, dv.toDouble() * stretch);
        }
    }
    if (derived) {
        const double px = hatch.value(QLatin1String("pixel_size")).toDouble(0.0);
        const double p = std::isfinite(px) && px > 0.0 ? px : 0.01;
        out(47, std::max(p, 1e-9) * std::max(std::sqrt(std::abs(det)), 1e-9));
    }
    out(98, 0);
}

// Reads the pairs [begin, end) of one HATCH entity; `pairs[i]` must offer `.code` (int) and
// `.value` (QString). An empty object when the entity is rejected.
template <typename PairList>
QJsonObject parse(const PairList& pairs, int begin, int end)
{
    const int limit = end - begin;
    int i = begin;
    bool bad = false;
    auto number = [&](int code) -> double {
        if (bad || i >= end || pairs[i].code != code) {
            bad = true;
            return 0.0;
        }
        bool ok = false;
        const double v = pairs[i].value.trimmed().toDouble(&ok);
        ++i;
        if (!ok || !std::isfinite(v)) {
            bad = true;
            return 0.0;
        }
        return v;
    };
    auto count = [&](int code) -> int {
        const double v = number(code);
        if (bad || v != std::floor(v) || v < 0 || v > limit) {
            bad = true;
            return 0;
        }
        return int(v);
    };
    // A whole number that fits an int; anything else (a fraction, 1e30) rejects the entity.
    auto integer = [&](int code) -> int {
        const double v = number(code);
        if (bad || v != std::floor(v) || std::abs(v) > 2147483647.0) {
            bad = true;
            return 0;
        }
        return int(v);
    };
    auto optionalAt = [&](int code) { return !bad && i < end && pairs[i].code == code; };

    QJsonObject hatch{{QStringLiteral("pattern"), QStringLiteral("SOLID")}, {QStringLiteral("solid"), true},
                      {QStringLiteral("style"), 0},           {QStringLiteral("pattern_type"), 1},
                      {QStringLiteral("angle"), 0},           {QStringLiteral("scale"), 1},
                      {QStringLiteral("double"), 0}};
    double ex = 0.0, ey = 0.0, ez = 1.0;
    QJsonArray paths;
    QJsonArray lines;
    while (i < end && !bad) {
        const int code = pairs[i].code;
        const QString value = pairs[i].value;
        auto single = [&]() -> std::optional<double> {
            bool ok = false;
            const double v = value.trimmed().toDouble(&ok);
            ++i;
            if (!ok || !std::isfinite(v))
                return std::nullopt;
            return v;
        };
        switch (code) {
        case 2:
            hatch.insert(QStringLiteral("pattern"), value.trimmed());
            ++i;
            break;
        case 41:
        case 47:
        case 52: {
            const auto v = single();
            if (v)
                hatch.insert(code == 41 ? QStringLiteral("scale") : code == 47 ? QStringLiteral("pixel_size")
                                                                                : QStringLiteral("angle"),
                             *v);
            break;
        }
        case 70: {
            const auto v = single();
            hatch.insert(QStringLiteral("solid"), v && *v == 1.0);
            break;
        }
        case 75:
        case 76:
        case 77: {
            const auto v = single();
            if (v && *v == std::floor(*v) && std::abs(*v) <= 2147483647.0)
                hatch.insert(code == 75 ? QStringLiteral("style") : code == 76 ? QStringLiteral("pattern_type")
                                                                                : QStringLiteral("double"),
                             int(*v));
            break;
        }
        case 210:
        case 220:
        case 230: {
            const auto v = single();
            if (v)
                (code == 210 ? ex : code == 220 ? ey : ez) = *v;
            break;
        }
        case 450: {
            const auto v = single();
            if (v && *v != 0.0 && std::abs(*v) <= 2147483647.0 && *v == std::floor(*v))
                return QJsonObject();
            break;
        }
        case 78: {
            const int n = count(78);
            for (int k = 0; k < n && !bad; ++k) {
                const double angle = number(53);
                const double bx = number(43);
                const double by = number(44);
                const double ox = number(45);
                const double oy = number(46);
                const int dashCount = count(79);
                QJsonArray dashes;
                for (int d = 0; d < dashCount && !bad; ++d)
                    dashes.append(number(49));
                lines.append(QJsonObject{{QStringLiteral("angle"), angle},
                                         {QStringLiteral("base"), QJsonArray{bx, by}},
                                         {QStringLiteral("offset"), QJsonArray{ox, oy}},
                                         {QStringLiteral("dashes"), dashes}});
            }
            break;
        }
        case 91: {
            const int n = count(91);
            for (int k = 0; k < n && !bad; ++k) {
                QJsonObject path;
                const int flags = integer(92);
                path.insert(QStringLiteral("flags"), flags);
                if (flags & 2) {
                    number(72);
                    path.insert(QStringLiteral("closed"), number(73) != 0.0);
                    const int vn = count(93);
                    QJsonArray vs;
                    for (int v = 0; v < vn && !bad; ++v) {
                        const double x = number(10);
                        const double y = number(20);
                        const double b = optionalAt(42) ? number(42) : 0.0;
                        vs.append(QJsonArray{x, y, b});
                    }
                    path.insert(QStringLiteral("vertices"), vs);
                } else {
                    const int en = count(93);
                    QJsonArray edges;
                    for (int e = 0; e < en && !bad; ++e) {
                        const int type = integer(72);
                        QJsonObject edge{{QStringLiteral("type"), type}};
                        if (type == 1) {
                            const double x0 = number(10), y0 = number(20), x1 = number(11), y1 = number(21);
                            edge.insert(QStringLiteral("start"), QJsonArray{x0, y0});
                            edge.insert(QStringLiteral("end"), QJsonArray{x1, y1});
                        } else if (type == 2 || type == 3) {
                            const double cx = number(10), cy = number(20);
                            edge.insert(QStringLiteral("center"), QJsonArray{cx, cy});
                            double ratio = 1.0;
                            if (type == 3) {
                                const double mx = number(11), my = number(21);
                                edge.insert(QStringLiteral("major"), QJsonArray{mx, my});
                                ratio = number(40);
                                if (!bad && !(ratio > 0.0))
                                    return QJsonObject();
                                edge.insert(QStringLiteral("ratio"), ratio);
                            } else {
                                edge.insert(QStringLiteral("radius"), number(40));
                            }
                            double s = number(50);
                            double t = number(51);
                            const bool ccw = number(73) != 0.0;
                            if (!ccw) {
                                s = -s;
                                t = -t;
                            }
                            if (type == 3) {
                                auto parametric = [ratio](double g) {
                                    const double r = qDegreesToRadians(g);
                                    const double p = qRadiansToDegrees(std::atan2(std::sin(r) / ratio, std::cos(r)));
                                    return p + 360.0 * std::round((g - p) / 360.0);
                                };
                                s = parametric(s);
                                t = parametric(t);
                            }
                            edge.insert(QStringLiteral("start_angle"), s);
                            edge.insert(QStringLiteral("end_angle"), t);
                            edge.insert(QStringLiteral("ccw"), ccw);
                        } else {
                            return QJsonObject();
                        }
                        edges.append(edge);
                    }
                    path.insert(QStringLiteral("edges"), edges);
                }
                if (optionalAt(97)) {
                    const int sources = count(97);
                    for (int s = 0; s < sources && !bad; ++s) {
                        if (i >= end || pairs[i].code != 330)
                            bad = true;
                        else
                            ++i;
                    }
                }
                paths.append(path);
            }
            break;
        }
        default:
            ++i;
            break;
        }
    }
    if (bad || paths.isEmpty())
        return QJsonObject();
    if (std::abs(ex) > 1e-9 || std::abs(ey) > 1e-9 || std::abs(std::abs(ez) - 1.0) > 1e-9)
        return QJsonObject();
    if (!hatch.value(QLatin1String("solid")).toBool() && lines.isEmpty())
        return QJsonObject();
    hatch.insert(QStringLiteral("paths"), paths);
    hatch.insert(QStringLiteral("lines"), lines);
    if (ez < 0)
        hatch = transformed(hatch, QTransform::fromScale(-1, 1));
    return hatch;
}

} // namespace Corva::DxfHatch
