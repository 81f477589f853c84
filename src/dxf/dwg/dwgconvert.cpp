#include "dxf/dwg/dwgconvert.h"

#include "dxf/read/cadtextservices.h"
#include "dxf/read/nativedxfreader.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace Corva {

namespace {

constexpr double kRadToDeg = 57.29577951308232;

QString fromDwgBytes(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

int trueColorOf(const DwgEntityCommon& e)
{
    return e.hasTrueColor ? (e.trueColor & 0xFFFFFF) : -1;
}

template <typename P>
void copyCommon(P& p, const DwgEntityCommon& e)
{
    p.layer = internedDwgName(e.layer);
    p.handle = dwgHandleText(e.handle);
    p.colorAci = e.colorIndex;
    p.trueColor = trueColorOf(e);
    p.lineweight = e.lineweight;
}

Vertex makeVertex(double x, double y, double z, const QString& id, double bulge = 0.0)
{
    Vertex v;
    v.pos = Vec3{x, y, z};
    v.id = id;
    v.bulge = bulge;
    return v;
}

DxfBridge::DxfPolygon basePolygon(const DwgEntityCommon& e, const char* type)
{
    DxfBridge::DxfPolygon p;
    copyCommon(p, e);
    p.entityType = QString::fromLatin1(type);
    p.linetype = internedDwgName(e.linetype);
    p.linetypeScale = e.linetypeScale;
    return p;
}

} // namespace

QString internedDwgName(const std::string& name)
{
    thread_local std::unordered_map<std::string, QString> cache;
    auto it = cache.find(name);
    if (it != cache.end())
        return it->second;
    if (cache.size() > 100000)
        cache.clear();
    QString s = fromDwgBytes(name);
    cache.emplace(name, s);
    return s;
}

QString dwgHandleText(uint64_t handle)
{
    return QString::number(static_cast<qulonglong>(handle), 16);
}

void appendDwgLayerRecordsToLayerTable(DxfBridge::ReadResult& result,
                                       const std::map<std::string, DwgLayerRecordInfo>& layers)
{
    for (const auto& [name, rec] : layers) {
        DxfBridge::LayerInfo info;
        info.color = rec.colorIndex;
        info.trueColor = rec.hasTrueColor ? (rec.trueColor & 0xFFFFFF) : -1;
        info.lineweight = rec.lineweight;
        info.linetype = fromDwgBytes(rec.linetype);
        info.frozen = rec.frozen;
        info.off = rec.off || (rec.colorIndex < 0 && !rec.frozen);
        result.layers.insert(fromDwgBytes(name), info);
    }
}

DxfBridge::DxfPolygon lwpolyToPolygon(const LWPolyline& r)
{
    DxfBridge::DxfPolygon p = basePolygon(r, "LWPOLYLINE");
    p.closed = r.closed;
    p.vertices.reserve(static_cast<qsizetype>(r.vertices.size()));
    for (const Vertex2D& v : r.vertices)
        p.vertices.append(makeVertex(v.x, v.y, 0.0, QString(), v.bulge));
    if (std::isfinite(r.constantWidth) && r.constantWidth > 0) {
        p.constantWidth = r.constantWidth;
    } else if (!r.vertices.empty()) {
        const double first = r.vertices.front().startWidth;
        bool any = false, uniform = true;
        for (const Vertex2D& v : r.vertices) {
            any = any || v.startWidth != 0 || v.endWidth != 0;
            uniform = uniform && std::isfinite(v.startWidth) && std::isfinite(v.endWidth)
                && std::fabs(v.startWidth - first) <= 1e-9 && std::fabs(v.endWidth - first) <= 1e-9;
        }
        if (any && uniform && first > 0)
            p.constantWidth = first;
    }
    return p;
}

DxfBridge::DxfPolygon lineToOpenPolyline(const LineEntity& r)
{
    DxfBridge::DxfPolygon p = basePolygon(r, "LINE");
    p.closed = false;
    p.vertices.append(makeVertex(r.start.x, r.start.y, r.start.z, QString()));
    p.vertices.append(makeVertex(r.end.x, r.end.y, r.end.z, QString()));
    return p;
}

void appendDwgTextsToReadResult(DxfBridge::ReadResult& result, const std::vector<TextEntity>& texts,
                                const std::vector<MTextEntity>& mtexts, const NativeDxfReader::StyleMap& styles)
{
    // The text's style gives its font files, face and weight; without a style the font family
    // comes from the style name itself.
    auto applyStyle = [&styles](DxfBridge::DxfText& t) {
        auto it = styles.constFind(t.styleName);
        if (it == styles.cend()) {
            for (auto s = styles.cbegin(); s != styles.cend(); ++s)
                if (s.key().compare(t.styleName, Qt::CaseInsensitive) == 0) {
                    it = s;
                    break;
                }
        }
        if (it != styles.cend()) {
            t.fontFile = it->fontFile;
            t.bigFontFile = it->bigfontFile;
            t.fontFamily = it->fontFamily;
            t.bold = it->bold;
            t.italic = it->italic;
        }
        if (t.fontFamily.isEmpty())
            t.fontFamily = NativeDxfReader::fontNameFromStyle(t.styleName, styles);
    };
    for (const TextEntity& r : texts) {
        if (r.value.empty())
            continue;
        DxfBridge::DxfText t;
        copyCommon(t, r);
        t.text = fromDwgBytes(r.value);
        t.entityType = QStringLiteral("TEXT");
        t.position = Vec3{r.insertion.x, r.insertion.y, r.insertion.z};
        t.height = r.height;
        t.rotation = r.rotation * 180.0 / 3.141592653589793;
        t.horizontalAlignment = r.horizontalAlignment;
        t.verticalAlignment = r.verticalAlignment;
        t.hasAlignmentPoint = r.hasAlignment;
        t.alignmentPoint = Vec3{r.alignment.x, r.alignment.y, r.alignment.z};
        t.widthFactor = r.widthFactor;
        t.obliqueAngle = r.oblique * kRadToDeg;
        t.generationFlags = r.generationFlags;
        t.styleName = internedDwgName(r.styleName);
        applyStyle(t);
        result.texts.append(t);
    }
    for (const MTextEntity& r : mtexts) {
        const QString plain = NativeDxfReader::TextServices::plainTextFromCadCodes(fromDwgBytes(r.contents), true);
        if (plain.trimmed().isEmpty())
            continue;
        DxfBridge::DxfText t;
        copyCommon(t, r);
        t.text = plain;
        t.entityType = QStringLiteral("MTEXT");
        t.position = Vec3{r.insertion.x, r.insertion.y, r.insertion.z};
        t.height = r.height;
        const double angle = r.hasRotation ? r.rotation : std::atan2(r.xAxisDirection.y, r.xAxisDirection.x);
        t.rotation = angle * kRadToDeg;
        t.attachment = r.attachment;
        t.widthFactor = r.referenceWidth;
        t.referenceWidthSet = r.referenceWidthSet;
        t.styleName = internedDwgName(r.styleName);
        t.lineSpacingFactor = r.lineSpacingFactor;
        t.lineSpacingStyle = (r.lineSpacingStyle == 1 || r.lineSpacingStyle == 2) ? r.lineSpacingStyle : 0;
        t.backgroundFlags = r.backgroundFlags;
        t.backgroundScale = r.backgroundScale;
        t.backgroundColorAci = r.backgroundColorIndex;
        t.backgroundTrueColor = r.backgroundTrueColor;
        t.direction = Vec3{r.xAxisDirection.x, r.xAxisDirection.y, r.xAxisDirection.z};
        applyStyle(t);
        result.texts.append(t);
    }
}

NativeDxfReader::StyleMap dwgTextStyleTable(const std::vector<DxfTextStyleRecord>& records)
{
    NativeDxfReader::StyleMap styles;
    for (const DxfTextStyleRecord& r : records) {
        if (r.name.empty())
            continue;
        NativeDxfReader::DxfStyle s;
        s.name = fromDwgBytes(r.name);
        s.fontFile = fromDwgBytes(r.fontFile);
        s.bigfontFile = fromDwgBytes(r.bigFontFile);
        s.height = r.fixedHeight;
        s.widthFactor = r.widthFactor;
        s.oblique = r.oblique;
        s.bold = (r.fontFlags >> 25) & 1;
        s.italic = (r.fontFlags >> 24) & 1;
        s.fontFlags = static_cast<int>(r.fontFlags);
        styles.insert(s.name, s);
    }
    for (NativeDxfReader::DxfStyle& s : styles) {
        s.fontFile = NativeDxfReader::styleFontFileWithShxDefault(s.fontFile, s.fontFlags != 0);
        s.bigfontFile = NativeDxfReader::styleFontFileWithShxDefault(s.bigfontFile, false);
    }
    for (auto it = styles.begin(); it != styles.end(); ++it) {
        NativeDxfReader::DxfStyle& s = it.value();
        s.fontFamily = NativeDxfReader::fontNameFromStyle(s.name, styles);
        if (s.bold || s.italic)
            continue;
        const QString name = s.name.toLower();
        const QString file = s.fontFile.toLower();
        if (name.contains(QLatin1String("bold")) || name.contains(QLatin1String("negrita")))
            s.bold = true;
        if (name.contains(QLatin1String("italic")) || name.contains(QLatin1String("cursiva"))
            || name.contains(QLatin1String("oblique")))
            s.italic = true;
        if (file.contains(QLatin1String("bd.")) || file.contains(QLatin1String("bold")))
            s.bold = true;
        if (file.endsWith(QLatin1String("i.ttf")) || file.endsWith(QLatin1String("i.otf"))
            || file.contains(QLatin1String("italic")))
            s.italic = true;
        if (file.contains(QLatin1String("bi.")) || file.contains(QLatin1String("bolditalic"))) {
            s.bold = true;
            s.italic = true;
        }
    }
    return styles;
}

DxfBridge::ReadResult convertCollectedToBaseGeometry(const DwgCollectedEntities& en,
                                                     const DwgBaseGeometrySwitches& options)
{
    DxfBridge::ReadResult result;
    appendDwgLayerRecordsToLayerTable(result, en.layers);
    struct Converted
    {
        uint64_t sortHandle;
        bool closed;
        DxfBridge::DxfPolygon polygon;
    };
    std::vector<Converted> list;
    auto numbered = [](qsizetype i) { return QStringLiteral("P%1").arg(i + 1); };
    if (options.includeGeometry) {
        for (const LWPolyline& r : en.lwPolylines)
            if (!r.vertices.empty())
                list.push_back({r.handle, r.closed && r.vertices.size() > 2, lwpolyToPolygon(r)});
        for (const PolylineEntity& r : en.polylines) {
            if (r.vertices.empty())
                continue;
            DxfBridge::DxfPolygon p = basePolygon(r, "POLYLINE");
            p.closed = (r.flags & 1) != 0;
            for (size_t i = 0; i < r.vertices.size(); ++i)
                p.vertices.append(makeVertex(r.vertices[i].x, r.vertices[i].y, r.vertices[i].z,
                                             numbered(static_cast<qsizetype>(i))));
            list.push_back({r.handle, p.closed && r.vertices.size() > 2, p});
        }
        for (const LineEntity& r : en.lines) {
            const double dx = r.end.x - r.start.x, dy = r.end.y - r.start.y, dz = r.end.z - r.start.z;
            if (dx * dx + dy * dy + dz * dz != 0)
                list.push_back({r.handle, false, lineToOpenPolyline(r)});
        }
        for (const CircleEntity& r : en.circles) {
            if (!(r.radius > 0))
                continue;
            DxfBridge::DxfPolygon p = basePolygon(r, "CIRCLE");
            p.closed = true;
            p.radius = r.radius;
            p.vertices.append(makeVertex(r.center.x, r.center.y, r.center.z, QStringLiteral("C")));
            list.push_back({r.handle, true, p});
        }
        for (const ArcEntity& r : en.arcs) {
            if (!(r.radius > 0))
                continue;
            DxfBridge::DxfPolygon p = basePolygon(r, "ARC");
            p.closed = false;
            p.radius = r.radius;
            p.startAngle = r.startAngle * kRadToDeg;
            p.endAngle = r.endAngle * kRadToDeg;
            p.vertices.append(makeVertex(r.center.x, r.center.y, r.center.z, QStringLiteral("C")));
            list.push_back({r.handle, false, p});
        }
        for (const EllipseEntity& r : en.ellipses) {
            const double len2 = r.majorAxis.x * r.majorAxis.x + r.majorAxis.y * r.majorAxis.y
                + r.majorAxis.z * r.majorAxis.z;
            if (!(len2 > 0))
                continue;
            DxfBridge::DxfPolygon p = basePolygon(r, "ELLIPSE");
            p.majorAxis = Vec3{r.majorAxis.x, r.majorAxis.y, r.majorAxis.z};
            p.minorRatio = r.axisRatio;
            p.startParam = r.startParameter;
            p.endParam = r.endParameter;
            const double span = r.endParameter - r.startParameter;
            const bool full = std::fabs(span) <= 1e-9 || std::fabs(span - 6.283185307179586) <= 1e-6;
            p.closed = full;
            p.vertices.append(makeVertex(r.center.x, r.center.y, r.center.z, QStringLiteral("C")));
            list.push_back({r.handle, full, p});
        }
        for (const SplineEntity& r : en.splines) {
            const std::vector<Point3D>& pts = r.fitPoints.empty() ? r.controlPoints : r.fitPoints;
            if (pts.size() < 2)
                continue;
            DxfBridge::DxfPolygon p = basePolygon(r, "SPLINE");
            p.closed = r.closed;
            for (size_t i = 0; i < pts.size(); ++i)
                p.vertices.append(makeVertex(pts[i].x, pts[i].y, pts[i].z, numbered(static_cast<qsizetype>(i))));
            list.push_back({r.handle, r.closed && pts.size() > 2, p});
        }
        for (const PointEntity& r : en.points) {
            if (!std::isfinite(r.position.x) || !std::isfinite(r.position.y))
                continue;
            DxfBridge::DxfPolygon p = basePolygon(r, "POINT");
            p.closed = false;
            p.vertices.append(makeVertex(r.position.x, r.position.y, r.position.z, QStringLiteral("P1")));
            list.push_back({r.handle, false, p});
        }
    }
    if (options.includeHatches) {
        for (const HatchEntity& r : en.hatches) {
            if (!r.solidFill)
                continue;
            auto path = std::find_if(r.paths.begin(), r.paths.end(),
                                     [](const HatchBoundaryPath& hp) { return hp.vertices.size() > 2; });
            if (path == r.paths.end())
                continue;
            DxfBridge::DxfPolygon p = basePolygon(r, "HATCH");
            p.closed = true;
            p.hatchPattern = QStringLiteral("SOLID");
            p.solidFill = true;
            p.fillColorAci = r.fillColorIndex;
            p.fillTrueColor = r.hasFillTrueColor ? (r.fillTrueColor & 0xFFFFFF) : -1;
            p.fillAlpha = r.transparency;
            for (size_t i = 0; i < path->vertices.size(); ++i)
                p.vertices.append(makeVertex(path->vertices[i].x, path->vertices[i].y, 0.0,
                                             numbered(static_cast<qsizetype>(i)), path->vertices[i].bulge));
            list.push_back({r.handle, true, p});
        }
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const Converted& a, const Converted& b) { return a.sortHandle < b.sortHandle; });
    for (Converted& c : list) {
        c.polygon.order = result.nextOrder++;
        if (c.closed)
            result.polygonsByLayer[c.polygon.layer].append(c.polygon);
        else
            result.openGeometries.append(c.polygon);
    }
    auto byLayer = [&result](DxfBridge::DxfPolygon& p) {
        auto layer = result.layers.constFind(p.layer);
        const bool has = layer != result.layers.constEnd();
        if ((p.colorAci == 0 || p.colorAci == 256) && p.trueColor < 0 && has) {
            p.colorByLayer = true;
            if (layer->trueColor < 0) {
                if (layer->color != 0)
                    p.colorAci = layer->color;
            } else {
                p.trueColor = layer->trueColor;
            }
        }
        if ((p.lineweight == -1 || p.lineweight == -3) && has && layer->lineweight > 0)
            p.lineweight = layer->lineweight;
        const QString lt = p.linetype.trimmed();
        if ((lt.isEmpty() || lt.compare(QLatin1String("ByLayer"), Qt::CaseInsensitive) == 0) && has
            && !layer->linetype.trimmed().isEmpty())
            p.linetype = layer->linetype.trimmed();
        if (p.linetype.trimmed().isEmpty())
            p.linetype = QStringLiteral("Continuous");
        if (!(std::isfinite(p.linetypeScale) && p.linetypeScale > 0))
            p.linetypeScale = 1.0;
    };
    for (auto it = result.polygonsByLayer.begin(); it != result.polygonsByLayer.end(); ++it)
        for (DxfBridge::DxfPolygon& p : it.value())
            byLayer(p);
    for (DxfBridge::DxfPolygon& p : result.openGeometries)
        byLayer(p);
    if (options.includeTexts) {
        appendDwgTextsToReadResult(result, en.texts, en.mtexts, dwgTextStyleTable(en.textStyles));
        std::stable_sort(result.texts.begin(), result.texts.end(),
                         [](const DxfBridge::DxfText& a, const DxfBridge::DxfText& b) {
                             return a.handle.toULongLong(nullptr, 16) < b.handle.toULongLong(nullptr, 16);
                         });
        for (DxfBridge::DxfText& t : result.texts) {
            t.order = result.nextOrder++;
            auto layer = result.layers.constFind(t.layer);
            if ((t.colorAci == 0 || t.colorAci == 256) && t.trueColor < 0 && layer != result.layers.constEnd()) {
                t.colorByLayer = true;
                if (layer->trueColor < 0) {
                    if (layer->color != 0)
                        t.colorAci = layer->color;
                } else {
                    t.trueColor = layer->trueColor;
                }
            }
        }
    }
    result.ok = true;
    if (options.sanitize)
        result.sanitize();
    return result;
}

} // namespace Corva
