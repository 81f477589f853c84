#include "dxf/read/dxfreadinternal.h"
#include "dxf/read/template/nativetemplatedxfreader.h"

#include "model/entities/dxfleader.h"

#include <QJsonArray>
#include <QTransform>

namespace Corva {

using namespace NativeDxfReader;
using namespace NativeDxfReader::detail;
using Polygon = DxfBridge::DxfPolygon;
using Text = DxfBridge::DxfText;

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;

// Template reader's entity properties: colour 0 (or unreadable) is BYBLOCK (-2), lineweight
// defaults to -3; no linetype.
struct TemplateProps
{
    int color = 0;
    int trueColor = -1;
    int lineWeight = -3;
};

TemplateProps templateProps(const QList<GroupPair>& pairs, int first, int end)
{
    TemplateProps p;
    end = std::min(end, int(pairs.size()));
    for (int i = std::max(first, 0); i < end; ++i) {
        const GroupPair& g = pairs.at(i);
        bool ok = false;
        if (g.code == 62) {
            const int v = dxfInt(g.value, &ok);
            p.color = (!ok || v == 0) ? -2 : v;
        } else if (g.code == 420) {
            p.trueColor = dxfInt(g.value);
        } else if (g.code == 370) {
            p.lineWeight = dxfInt(g.value);
        }
    }
    return p;
}

// The insert's map of a block point.
struct InsertMap
{
    double sx, sy, sz, c, s, ix, iy, iz, bx, by, bz;

    InsertMap(const NativeTemplateDxfReader::InsertInfo& I, const Vec3& b)
        : sx(I.scaleX), sy(I.scaleY), sz(I.scaleZ), c(std::cos(I.rotation * kDegToRad)),
          s(std::sin(I.rotation * kDegToRad)), ix(I.position.x), iy(I.position.y),
          iz(I.position.z), bx(b.x), by(b.y), bz(b.z)
    {
    }
    Vec3 map(const Vec3& p) const
    {
        const double dx = p.x - bx, dy = p.y - by;
        return Vec3{ix + sx * dx * c - sy * dy * s, iy + sx * dx * s + sy * dy * c,
                    iz + sz * (p.z - bz)};
    }
    QPointF linear(double x, double y) const
    {
        return QPointF(sx * x * c - sy * y * s, sx * x * s + sy * y * c);
    }
    QTransform plane() const
    {
        return QTransform(sx * c, sx * s, -sy * s, sy * c, ix + sx * (-bx) * c - sy * (-by) * s,
                          iy + sx * (-bx) * s + sy * (-by) * c);
    }
};

double floatMod(double a, double m)
{
    return std::fmod(a, m);
}

QJsonObject transformedHatch(const QJsonObject& hatch, const QTransform& t)
{
    // The hatch keeps its geometry and composes the placement into "transform", as leaders do.
    QJsonObject out = hatch;
    QTransform current;
    const QJsonArray a = hatch.value(QLatin1String("transform")).toArray();
    if (a.size() == 6)
        current = QTransform(a[0].toDouble(), a[1].toDouble(), a[2].toDouble(), a[3].toDouble(),
                             a[4].toDouble(), a[5].toDouble());
    const QTransform m = current * t;
    out.insert(QStringLiteral("transform"),
               QJsonArray{m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy()});
    return out;
}

// Bulged segments as sampled points (non-conformal transforms only).
QList<Vertex> flattenedBulges(const QList<Vertex>& in, bool closed)
{
    QList<Vertex> out;
    const qsizetype n = in.size();
    for (qsizetype i = 0; i < n; ++i) {
        Vertex v = in[i];
        const double B = v.bulge;
        v.bulge = 0.0;
        out.append(v);
        if (!(std::abs(B) >= 1e-10) || !(i < n - 1 || closed))
            continue;
        const Vertex& P = in[i];
        const Vertex& Q = in[(i + 1) % n];
        const double cx = Q.pos.x - P.pos.x, cy = Q.pos.y - P.pos.y;
        const double chord = std::hypot(cx, cy);
        if (chord < 1e-10)
            continue;
        const double theta = 4.0 * std::atan(B);
        if (std::abs(std::sin(theta / 2)) < 1e-15)
            continue;
        const double R = chord / (2 * std::sin(theta / 2));
        const double h = std::sqrt(std::abs(R * R - chord * chord / 4));
        const double nx = -cy / chord, ny = cx / chord;
        double sign = B > 0 ? 1.0 : -1.0;
        if (std::abs(B) > 1)
            sign = -sign;
        const Vec3 centre{(P.pos.x + Q.pos.x) / 2 + sign * h * nx,
                          (P.pos.y + Q.pos.y) / 2 + sign * h * ny, (P.pos.z + Q.pos.z) / 2};
        const double a0 = std::atan2(P.pos.y - centre.y, P.pos.x - centre.x);
        const QList<Vertex> arc = NativeTemplateDxfReader::sampledArcVertices(
            centre, std::abs(R), a0 * kRadToDeg, theta * kRadToDeg);
        for (qsizetype k = 1; k + 1 < arc.size(); ++k) {
            Vertex m = in[i];
            m.pos = arc[k].pos;
            m.bulge = 0.0;
            m.qa_vertex_id = fastRandomUuid();
            out.append(m);
        }
    }
    return out;
}

void appendTransformedPolygon(Polygon g, const NativeTemplateDxfReader::InsertInfo& I,
                              const Vec3& b, const LayerMap& layers, ReadResult& result)
{
    const InsertMap M(I, b);
    g.order = result.nextOrder++;
    const QPointF u = M.linear(1, 0), v = M.linear(0, 1);
    const double lu = std::hypot(u.x(), u.y()), lv = std::hypot(v.x(), v.y());
    const double det = I.scaleX * I.scaleY;
    const bool conformal = lu > 1e-12 && lv > 1e-12
        && std::abs(lu - lv) <= std::max(lu, lv) * 1e-9
        && std::abs(u.x() * v.x() + u.y() * v.y()) <= lu * lv * 1e-9;
    if (g.constantWidth > 0)
        g.constantWidth *= conformal ? lu : std::sqrt(std::abs(det));
    const QString type = g.entityType.toUpper();
    if (!conformal) {
        if (type == QLatin1String("ELLIPSE") && !g.vertices.isEmpty()) {
            const Vec3 C = g.vertices.first().pos;
            const Vec3 A = g.majorAxis;
            const double k = g.minorRatio;
            double sweep = 2 * M_PI;
            if (!g.closed) {
                sweep = floatMod(g.endParam - g.startParam, 2 * M_PI);
                if (!(sweep > 0))
                    sweep += 2 * M_PI;
            }
            const int n = std::max(8, int(std::ceil(sweep / (M_PI / 64))));
            QList<Vertex> pts;
            const int last = g.closed ? n - 1 : n;
            for (int i = 0; i <= last; ++i) {
                const double a = g.startParam + sweep * i / n;
                pts.append(makeVertex(C.x + A.x * std::cos(a) - A.y * k * std::sin(a),
                                      C.y + A.y * std::cos(a) + A.x * k * std::sin(a), C.z,
                                      pointLabel(i)));
            }
            g.vertices = pts;
            g.entityType = QStringLiteral("LWPOLYLINE");
        } else if ((type == QLatin1String("ARC") || type == QLatin1String("CIRCLE"))
                   && !g.vertices.isEmpty() && g.radius > 0) {
            const bool circle = type == QLatin1String("CIRCLE");
            double start = 0, sweep = 360;
            if (!circle) {
                start = g.startAngle;
                sweep = floatMod(g.endAngle - g.startAngle, 360.0);
                if (!(sweep > 0))
                    sweep += 360;
            }
            QList<Vertex> pts = NativeTemplateDxfReader::sampledArcVertices(
                g.vertices.first().pos, g.radius, start, sweep);
            if (circle)
                pts.removeLast();
            g.vertices = pts;
            g.entityType = QStringLiteral("LWPOLYLINE");
            g.radius = 0;
            g.closed = circle;
        } else {
            g.vertices = flattenedBulges(g.vertices, g.closed);
        }
    }
    for (Vertex& vx : g.vertices)
        vx.pos = M.map(vx.pos);
    if (conformal && det < 0)
        for (Vertex& vx : g.vertices)
            vx.bulge = -vx.bulge;
    if (!g.leader.isEmpty())
        g.leader = DxfLeader::transformed(g.leader, M.plane());
    if (!g.hatch.isEmpty())
        g.hatch = transformedHatch(g.hatch, M.plane());
    if (conformal) {
        const QString t = g.entityType.toUpper();
        if (t == QLatin1String("ARC") || t == QLatin1String("CIRCLE"))
            g.radius *= lu;
        if (t == QLatin1String("ARC")) {
            const QPointF ds = M.linear(std::cos(g.startAngle * kDegToRad),
                                        std::sin(g.startAngle * kDegToRad));
            const QPointF de = M.linear(std::cos(g.endAngle * kDegToRad),
                                        std::sin(g.endAngle * kDegToRad));
            double ns = std::atan2(ds.y(), ds.x()) * kRadToDeg;
            double ne = std::atan2(de.y(), de.x()) * kRadToDeg;
            if (det < 0)
                std::swap(ns, ne);
            g.startAngle = ns;
            g.endAngle = ne;
        }
        if (t == QLatin1String("ELLIPSE") && det < 0) {
            const double s0 = g.startParam;
            g.startParam = -g.endParam;
            g.endParam = -s0;
        }
    }
    if (g.entityType.toUpper() == QLatin1String("ELLIPSE")) {
        const Vec3 a = g.majorAxis;
        const double k = g.minorRatio;
        const QPointF na = M.linear(a.x, a.y);
        g.majorAxis = Vec3{na.x(), na.y(), I.scaleZ * a.z};
        const double W = std::hypot(na.x(), na.y());
        if (W > 1e-9) {
            const QPointF minor = M.linear(-a.y * k, a.x * k);
            g.minorRatio = std::hypot(minor.x(), minor.y()) / W;
        }
    }
    g.layer = NativeTemplateDxfReader::inheritedLayer(g.layer, I);
    if (g.colorAci == -2) {
        if (I.trueColor >= 0)
            g.trueColor = I.trueColor;
        else
            g.colorAci = I.color;
    }
    if (g.lineweight == -2)
        g.lineweight = I.lineWeight;
    NativeTemplateDxfReader::resolveByLayerPolygon(g, layers);
    if (g.closed && !g.vertices.isEmpty()) {
        const QString layer = g.layer;
        result.polygonsByLayer[layer].append(std::move(g));
    } else {
        result.openGeometries.append(std::move(g));
    }
}

void appendTransformedText(Text t, const NativeTemplateDxfReader::InsertInfo& I, const Vec3& b,
                           const LayerMap& layers, ReadResult& result)
{
    const InsertMap M(I, b);
    t.order = result.nextOrder++;
    t.position = M.map(t.position);
    if (t.hasAlignmentPoint)
        t.alignmentPoint = M.map(t.alignmentPoint);
    const double rot = t.rotation * kDegToRad;
    const QPointF d = M.linear(std::cos(rot), std::sin(rot));
    const double L = std::hypot(d.x(), d.y());
    const double h = L > 1e-12 ? std::abs(I.scaleX * I.scaleY) / L
                               : (std::abs(I.scaleX) + std::abs(I.scaleY)) / 2;
    t.height *= h;
    if (t.entityType == QLatin1String("MTEXT")) {
        if (t.referenceWidthSet)
            t.widthFactor *= L;
        t.inlineWidthFactor *= L / std::max(h, 1e-12);
    } else {
        t.widthFactor *= L / std::max(h, 1e-12);
    }
    t.direction = Vec3{d.x(), d.y(), 0};
    t.rotation = std::atan2(d.y(), d.x()) * kRadToDeg;
    t.layer = NativeTemplateDxfReader::inheritedLayer(t.layer, I);
    if (t.colorAci == -2) {
        if (I.trueColor >= 0)
            t.trueColor = I.trueColor;
        else
            t.colorAci = I.color;
    }
    NativeTemplateDxfReader::resolveByLayerText(t, layers);
    result.texts.append(std::move(t));
}

} // namespace

QList<Vertex> NativeTemplateDxfReader::sampledArcVertices(const Vec3& centre, double radius,
                                                          double startDeg, double sweepDeg)
{
    QList<Vertex> out;
    if (!std::isfinite(sweepDeg) || !std::isfinite(startDeg))
        return out;
    const int n = std::clamp(int(std::ceil(std::abs(sweepDeg) / 2.8125)), 2, 4096);
    out.reserve(n + 1);
    for (int i = 0; i <= n; ++i) {
        const double a = (startDeg + sweepDeg * i / n) * kDegToRad;
        out.append(makeVertex(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a),
                              centre.z, QString()));
    }
    return out;
}

QString NativeTemplateDxfReader::inheritedLayer(const QString& entityLayer, const InsertInfo& I)
{
    const QString t = entityLayer.trimmed();
    if (t.isEmpty() || t == QLatin1String("0"))
        return I.layer.trimmed().isEmpty() ? QStringLiteral("0") : I.layer;
    return entityLayer;
}

void NativeTemplateDxfReader::resolveByLayerPolygon(Polygon& g, const LayerMap& layers)
{
    if (g.colorByLayer || ((g.colorAci == 0 || g.colorAci == 256) && g.trueColor < 0))
        g.colorByLayer = true;
    const auto it = layers.constFind(g.layer);
    if (g.colorByLayer && it != layers.cend()) {
        if (it->trueColor >= 0)
            g.trueColor = it->trueColor;
        else if (it->color != 0)
            g.colorAci = it->color;
    }
    if ((g.lineweight == -1 || g.lineweight == -3) && it != layers.cend() && it->lineWeight > 0)
        g.lineweight = it->lineWeight;
}

void NativeTemplateDxfReader::resolveByLayerText(Text& t, const LayerMap& layers)
{
    if (t.colorByLayer || ((t.colorAci == 0 || t.colorAci == 256) && t.trueColor < 0))
        t.colorByLayer = true;
    else
        return;
    const auto it = layers.constFind(t.layer);
    if (it == layers.cend())
        return;
    if (it->trueColor >= 0)
        t.trueColor = it->trueColor;
    else if (it->color != 0)
        t.colorAci = it->color;
}

NativeTemplateDxfReader::InsertInfo
NativeTemplateDxfReader::parseInsertInfo(const QList<GroupPair>& pairs, int first, int end)
{
    InsertInfo info;
    end = std::min(end, int(pairs.size()));
    first = std::max(first, 0);
    const TemplateProps props = templateProps(pairs, first, end);
    info.color = props.color;
    info.trueColor = props.trueColor;
    info.lineWeight = props.lineWeight;
    info.ownerHandle = entityOwnerHandle(pairs, first, end);
    bool bad = false;
    auto num = [&bad](const QString& v) {
        const double d = dxfDouble(v);
        if (!dxfSane(d))
            bad = true;
        return d;
    };
    for (int i = first; i < end; ++i) {
        const GroupPair& p = pairs.at(i);
        switch (p.code) {
        case 2: info.blockName = ownedDxfString(p.value).trimmed(); break;
        case 5: info.handle = ownedDxfString(p.value).trimmed().toUpper(); break;
        case 8: info.layer = ownedDxfString(p.value); break;
        case 10: info.position.x = num(p.value); break;
        case 20: info.position.y = num(p.value); break;
        case 30: info.position.z = num(p.value); break;
        case 41: info.scaleX = num(p.value); break;
        case 42: info.scaleY = num(p.value); break;
        case 43: info.scaleZ = num(p.value); break;
        case 50: info.rotation = num(p.value); break;
        default: break;
        }
    }
    for (double* s : {&info.scaleX, &info.scaleY, &info.scaleZ})
        if (std::abs(*s) < 1e-9)
            *s = 1.0;
    // A corrupt number makes the insert unusable: it names no block.
    if (bad)
        info.blockName.clear();
    return info;
}

void NativeTemplateDxfReader::parseSingleEntity(const BlockEntity& entity, const StyleMap& styles,
                                                const QMap<QString, QString>& attributes,
                                                ReadResult& result)
{
    const QList<GroupPair>& pairs = entity.pairs;
    const qsizetype textsBefore = result.texts.size();
    const QString& type = entity.type;
    int index = 0;
    const bool geometry = type == QLatin1String("LINE") || type == QLatin1String("ARC")
        || type == QLatin1String("CIRCLE") || type == QLatin1String("POLYLINE")
        || type == QLatin1String("LWPOLYLINE") || type == QLatin1String("ELLIPSE")
        || type == QLatin1String("POINT");
    if (geometry) {
        const qsizetype before = result.openGeometries.size();
        QMap<QString, qsizetype> closedBefore;
        for (auto it = result.polygonsByLayer.cbegin(); it != result.polygonsByLayer.cend(); ++it)
            closedBefore.insert(it.key(), it.value().size());
        QList<GroupPair> own = pairs;
        if (type == QLatin1String("LWPOLYLINE")) {
            // A bulge before the first vertex belongs to no vertex here.
            for (qsizetype i = 0; i < own.size() && own[i].code != 10; ++i)
                if (own[i].code == 42)
                    own[i].code = -42;
        }
        own.append(GroupPair{0, QStringLiteral("EOF")});
        StyleMap none;
        EntityContext context(own, none);
        parseEntityOfKind(classifyEntity(type), own, index, context, result);
        // Template properties: BYBLOCK for colour 0, lineweight default -3, no linetype.
        const TemplateProps props = templateProps(own, 0, int(own.size()) - 1);
        auto fix = [&props](Polygon& g) {
            g.colorAci = props.color;
            g.trueColor = props.trueColor;
            g.lineweight = props.lineWeight;
            g.linetype = QStringLiteral("ByLayer");
            g.linetypeScale = 1.0;
            g.order = -1;
        };
        for (qsizetype i = before; i < result.openGeometries.size(); ++i)
            fix(result.openGeometries[i]);
        for (auto it = result.polygonsByLayer.begin(); it != result.polygonsByLayer.end(); ++it)
            for (qsizetype i = closedBefore.value(it.key(), 0); i < it.value().size(); ++i)
                fix(it.value()[i]);
    } else if (type == QLatin1String("SPLINE")) {
        QList<Vec3> controls, fits;
        int flags = 0;
        bool bad = false;
        QString handle, layer = QStringLiteral("0");
        auto num = [&bad](const QString& v) {
            const double d = dxfDouble(v);
            if (!dxfSane(d))
                bad = true;
            return d;
        };
        for (const GroupPair& p : pairs) {
            switch (p.code) {
            case 5: handle = p.value; break;
            case 8: layer = p.value; break;
            case 10: controls.append(Vec3{num(p.value), 0, 0}); break;
            case 20: if (!controls.isEmpty()) controls.last().y = num(p.value); break;
            case 30: if (!controls.isEmpty()) controls.last().z = num(p.value); break;
            case 11: fits.append(Vec3{num(p.value), 0, 0}); break;
            case 21: if (!fits.isEmpty()) fits.last().y = num(p.value); break;
            case 31: if (!fits.isEmpty()) fits.last().z = num(p.value); break;
            case 70: flags = dxfInt(p.value); break;
            default: break;
            }
        }
        const QList<Vec3> points = fits.isEmpty() ? controls : fits;
        if (!bad && points.size() >= 2) {
            Polygon g;
            g.layer = layer;
            g.handle = handle.isEmpty()
                ? QStringLiteral("SPLINE-%1").arg(result.openGeometries.size())
                : handle;
            g.entityType = QStringLiteral("SPLINE");
            const TemplateProps props = templateProps(pairs, 0, int(pairs.size()));
            g.colorAci = props.color;
            g.trueColor = props.trueColor;
            g.lineweight = props.lineWeight;
            g.closed = (flags & 1) != 0;
            for (qsizetype i = 0; i < points.size(); ++i)
                g.vertices.append(makeVertex(points[i].x, points[i].y, points[i].z, pointLabel(i)));
            if (g.closed && points.size() >= 3)
                result.polygonsByLayer[g.layer].append(std::move(g));
            else
                result.openGeometries.append(std::move(g));
        }
    } else if (type == QLatin1String("TEXT") || type == QLatin1String("MTEXT")
               || type == QLatin1String("HATCH") || type == QLatin1String("LEADER")
               || type == QLatin1String("MULTILEADER")) {
        QList<GroupPair> own = pairs;
        own.append(GroupPair{0, QStringLiteral("EOF")});
        EntityContext context(own, styles);
        parseEntityOfKind(classifyEntity(type), own, index, context, result);
    } else if (type == QLatin1String("ATTDEF") || type == QLatin1String("ATTRIB")) {
        QString tag;
        for (const GroupPair& p : pairs)
            if (p.code == 2) {
                tag = p.value.trimmed().toUpper();
                break;
            }
        QList<GroupPair> own;
        for (const GroupPair& p : pairs) {
            if (p.code == 73)
                continue;
            own.append(p.code == 74 ? GroupPair{73, p.value} : p);
        }
        own.append(GroupPair{0, QStringLiteral("EOF")});
        const qsizetype before = result.texts.size();
        parseText(own, index, styles, result);
        if (result.texts.size() > before && !tag.isEmpty() && attributes.contains(tag))
            result.texts.last().text = attributes.value(tag);
    }
    for (qsizetype i = textsBefore; i < result.texts.size(); ++i)
        if (result.texts[i].colorAci == 0)
            result.texts[i].colorAci = -2;
}

void NativeTemplateDxfReader::expandBlockInsert(const InsertInfo& I, const BlockMap& blocks,
                                                const StyleMap& styles, const LayerMap& layers,
                                                ReadResult& result, BlockParseCache& cache,
                                                int depth)
{
    if (depth > 8 || cache.budget <= 0) {
        if (cache.budget <= 0)
            cache.budgetExceeded = true;
        return;
    }
    const QString key = I.blockName.trimmed().toUpper();
    const auto found = blocks.constFind(key);
    if (found == blocks.cend())
        return;
    // A block already being expanded on this path (a block that inserts itself, directly or
    // through others) is not expanded again.
    if (cache.expanding.contains(key))
        return;
    cache.expanding.insert(key);
    const BlockDefinition& def = found.value();
    const bool dynamic = isDynamicTemplateBlock(key);
    for (const BlockEntity& e : def.entities) {
        checkReadCancellation();
        if (cache.budget <= 0) {
            cache.budgetExceeded = true;
            break;
        }
        --cache.budget; // every visited entity counts, so wide nesting stops as well
        if (e.type == QLatin1String("INSERT")) {
            InsertInfo C;
            if (cache.enabled) {
                auto it = cache.parsedInserts.constFind(&e);
                if (it == cache.parsedInserts.cend())
                    it = cache.parsedInserts.insert(&e, parseInsertInfo(e.pairs, 0, int(e.pairs.size())));
                C = it.value();
            } else {
                C = parseInsertInfo(e.pairs, 0, int(e.pairs.size()));
            }
            if (C.blockName.trimmed().isEmpty())
                continue;
            InsertInfo N = C;
            N.position = InsertMap(I, def.basePoint).map(C.position);
            N.scaleX = C.scaleX * I.scaleX;
            N.scaleY = C.scaleY * I.scaleY;
            N.scaleZ = C.scaleZ * I.scaleZ;
            N.rotation = I.rotation + C.rotation;
            N.layer = inheritedLayer(C.layer, I);
            if (C.color == -2) {
                N.color = I.color;
                N.trueColor = I.trueColor;
            }
            if (C.lineWeight == -2)
                N.lineWeight = I.lineWeight;
            expandBlockInsert(N, blocks, styles, layers, result, cache, depth + 1);
            continue;
        }
        ReadResult parsed;
        if (e.type == QLatin1String("ATTDEF") || e.type == QLatin1String("ATTRIB")) {
            if (dynamic)
                continue;
            parseSingleEntity(e, styles, I.attributes, parsed);
        } else if (e.type == QLatin1String("VIEWPORT")) {
            continue;
        } else if (cache.enabled) {
            auto it = cache.parsedEntities.constFind(&e);
            if (it == cache.parsedEntities.cend()) {
                ReadResult fresh;
                parseSingleEntity(e, styles, {}, fresh);
                it = cache.parsedEntities.insert(&e, fresh);
            }
            parsed = it.value();
        } else {
            parseSingleEntity(e, styles, I.attributes, parsed);
        }
        for (const QList<Polygon>& list : std::as_const(parsed.polygonsByLayer))
            for (const Polygon& g : list) {
                appendTransformedPolygon(g, I, def.basePoint, layers, result);
                --cache.budget;
            }
        for (const Polygon& g : std::as_const(parsed.openGeometries)) {
            appendTransformedPolygon(g, I, def.basePoint, layers, result);
            --cache.budget;
        }
        for (const Text& t : std::as_const(parsed.texts)) {
            appendTransformedText(t, I, def.basePoint, layers, result);
            --cache.budget;
        }
    }
    cache.expanding.remove(key);
}

} // namespace Corva
