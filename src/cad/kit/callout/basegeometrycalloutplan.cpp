#include "cad/kit/callout/basegeometrycalloutplan.h"

#include "app/hectareformat.h"
#include "cad/kit/leader/dxfleadergeometry.h"
#include "cad/text/cadfontservices.h"
#include "cad/text/lotlabelfont.h"
#include "geo/circlemeasure.h"
#include "geo/injectedmeasure.h"
#include "model/lot/lot.h"

#include <QCache>
#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>
#include <QPolygonF>

#include <cmath>

namespace Corva::BaseGeometryCallout {

namespace {

bool isCircleKind(const QString& kind)
{
    return kind.trimmed().compare(QLatin1String("circle"), Qt::CaseInsensitive) == 0;
}

double circleRadiusOf(const QList<Vertex>& vertices, const QString& kind, double radius)
{
    return std::isfinite(radius) && radius > 0.0 && !vertices.isEmpty() && isCircleKind(kind) ? radius : 0.0;
}

LotCentralCallout::Row makeRow(const QString& text, double height, const QColor& colour, const QString& layer, int aci)
{
    LotCentralCallout::Row r;
    r.text = text;
    r.height = height;
    r.color = colour;
    r.layer = layer;
    r.aci = aci;
    return r;
}

QString fixed(double v, int decimals)
{
    return QString::number(v, 'f', std::max(decimals, 0));
}

} // namespace

QList<Vertex> circleRing(const Vec3& centre, double radius)
{
    Vertex east;
    east.pos = Vec3{centre.x + radius, centre.y, centre.z};
    east.id = QStringLiteral("E");
    east.bulge = 1.0;
    Vertex west;
    west.pos = Vec3{centre.x - radius, centre.y, centre.z};
    west.id = QStringLiteral("O");
    west.bulge = 1.0;
    return {east, west};
}

QList<Vertex> ring(const QList<Vertex>& vertices, const QString& kind, double radius)
{
    if (std::isfinite(radius) && radius > 0.0 && !vertices.isEmpty() && isCircleKind(kind))
        return circleRing(vertices.first().pos, radius);
    const QString k = kind.trimmed().toLower();
    QList<Vertex> out;
    if (k == QLatin1String("polygon")) {
        out = vertices;
    } else if (k == QLatin1String("polyline") && vertices.size() > 3) {
        const Vec3& a = vertices.first().pos;
        const Vec3& b = vertices.last().pos;
        if (std::hypot(a.x - b.x, a.y - b.y) <= 1e-6) {
            out = vertices;
            out.removeLast();
        }
    }
    return out.size() < 3 ? QList<Vertex>() : out;
}

QString displayName(const QString& name, const QString& kind, int index)
{
    const QString trimmed = name.trimmed();
    if (!trimmed.isEmpty())
        return trimmed;
    const int n = index < 0 ? 1 : index + 1;
    if (kind == QLatin1String("polygon"))
        return QCoreApplication::translate("BaseGeometryCallout", "Poligono Base %1").arg(n);
    if (kind == QLatin1String("circle"))
        return QCoreApplication::translate("BaseGeometryCallout", "Circulo Base %1").arg(n);
    return QCoreApplication::translate("BaseGeometryCallout", "Polilinea Base %1").arg(n);
}

QString joinPrefix(const QString& prefix, const QString& defaultLabel, const QString& value)
{
    const QString p = prefix.trimmed();
    const QString label = p.isEmpty() ? defaultLabel : p;
    return label.isEmpty() ? value : QStringLiteral("%1 %2").arg(label, value);
}

QString formatArea(double a, const FormatConfig& format)
{
    const QString units = format.area_units_mode.trimmed().toLower();
    const QString hectares = format.formato_hectarea.trimmed().toLower();
    if (units == QLatin1String("ha"))
        return formatOnlyHectaresLikePython(a, format);
    const QString base = QStringLiteral("%1 m²").arg(fixed(a, format.decimales_area));
    if (units != QLatin1String("ambas"))
        return base;
    if (hectares == QLatin1String("mixto")) {
        double n = 0.0;
        double h = 0.0;
        if (std::isfinite(a)) {
            const double whole = std::round(std::max(a, 0.0));
            n = std::floor(whole / 10000.0);
            h = std::round(whole - 10000.0 * n);
            if (h >= 9999.5) {
                n += 1.0;
                h = 0.0;
            } else if (std::abs(h) <= 0.5) {
                h = 0.0;
            }
        }
        if (std::abs(h) > 1e-9)
            return QStringLiteral("%1 (%2 Ha + %3 m²)").arg(base, fixed(n, 0), fixed(h, 0));
        return QStringLiteral("%1 (%2 Ha)").arg(base, fixed(n, 0));
    }
    return QStringLiteral("%1 (%2 ha)").arg(base, fixed(a / 10000.0, format.decimales_hectarea));
}

QList<LotCentralCallout::Row> rows(const QString& title, const QList<Vertex>& ring, const Settings& settings,
                                   const Style& style, const QColor& colour, const QString& rowLayer, int colourIndex,
                                   double radius)
{
    QList<LotCentralCallout::Row> out;
    const QString t = title.trimmed();
    out.append(makeRow(t.isEmpty() ? QStringLiteral("-") : t, style.titleHeight, colour, rowLayer, colourIndex));
    const bool circle = radius > 0.0;
    if (settings.area) {
        double area = 0.0;
        if (circle && !ring.isEmpty())
            area = InjectedMeasure::circleArea(ring.first().pos.x - radius, ring.first().pos.y, radius);
        else if (circle)
            area = M_PI * radius * radius;
        else
            area = InjectedMeasure::ringArea(ring);
        out.append(makeRow(joinPrefix(style.areaPrefix, QStringLiteral("Área:"), formatArea(area, style.format)),
                           style.detailHeight, colour, rowLayer, colourIndex));
    }
    if (settings.perimeter) {
        const int d = style.format.decimales_distancia;
        double length = 0.0;
        if (circle) {
            length = !ring.isEmpty()
                         ? InjectedMeasure::circleLength(ring.first().pos.x - radius, ring.first().pos.y, radius)
                         : 2.0 * M_PI * radius;
            if (std::isfinite(length)) {
                const double p = std::pow(10.0, std::max(d, 0));
                length = std::round(length * p) / p;
            }
        } else {
            length = InjectedMeasure::roundedPerimeter(ring, d);
        }
        const QString value = QStringLiteral("%1 m").arg(fixed(length, d));
        out.append(makeRow(joinPrefix(style.perimeterPrefix, QStringLiteral("Perímetro:"), value), style.detailHeight,
                           colour, rowLayer, colourIndex));
    }
    return out;
}

QPointF anchorPoint(const QList<Vertex>& ring)
{
    if (ring.size() < 3)
        return QPointF();
    Lot lot;
    lot.vertices = ring;
    lot.recalcMetrics();
    return QPointF(lot.centro.x, lot.centro.y);
}

QPointF shapeAnchor(const QList<Vertex>& ring, double circleRadius)
{
    if (circleRadius > 0.0 && ring.size() == 2) {
        const Vec3& a = ring.at(0).pos;
        const Vec3& b = ring.at(1).pos;
        return QPointF((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
    }
    return anchorPoint(ring);
}

QRectF bounds(const LotCentralCallout::Plan& plan)
{
    if (!plan.isValid())
        return QRectF(0, 0, 0, 0);
    QRectF r = QPolygonF(plan.frame).boundingRect();
    if (!plan.leader.isEmpty())
        r = r.united(DxfLeader::bounds(plan.leader));
    return r;
}

namespace detail {

QPointF normalizedLeaderShift(const QList<QPointF>& boundary, const QList<LotCentralCallout::Row>& rowList,
                              const Style& style, const LotCentralCallout::SegmentAnchor& anchor,
                              LotCentralCallout::Style calloutStyle)
{
    const bool usable = anchor.ring && anchor.segment >= 0 && anchor.segment < anchor.ring->size()
                        && anchor.ring->size() >= 2;
    QByteArray key;
    {
        QDataStream s(&key, QIODevice::WriteOnly);
        const QString family = lotLabelFontFamilySlot();
        s << (family.isEmpty() ? QStringLiteral("Arial") : family) << style.angle << style.gapFactor
          << style.arrowFactor << qint32(calloutStyle) << qint32(anchor.segment)
          << (anchor.parameter ? *anchor.parameter : -1.0) << anchor.clearance;
        if (usable) {
            const Vertex& a = anchor.ring->at(anchor.segment);
            const Vertex& b = anchor.ring->at((anchor.segment + 1) % anchor.ring->size());
            s << a.pos.x << a.pos.y << a.bulge << b.pos.x << b.pos.y;
        }
        s << qint64(rowList.size());
        for (const LotCentralCallout::Row& r : rowList)
            s << r.text << r.height;
        for (const QPointF& p : boundary)
            s << p;
    }
    constexpr int kLimit = 16384;
    thread_local QCache<QByteArray, QPointF> cache(kLimit);
    thread_local quint64 generation = 0;
    const quint64 now = CadFontServices::generation();
    if (generation != now) {
        cache.clear();
        generation = now;
    }
    if (const QPointF* hit = cache.object(key))
        return *hit;

    QPointF shift;
    double g = 0.0;
    for (const LotCentralCallout::Row& r : rowList)
        g = std::max(g, r.height);
    const double f = std::isfinite(style.gapFactor) && style.gapFactor > 0.0 ? std::clamp(style.gapFactor, 0.2, 50.0)
                                                                            : 3.0;
    for (int iteration = 0; iteration < 4; ++iteration) {
        const LotCentralCallout::Plan p = LotCentralCallout::make(boundary, rowList, style.angle, shift,
                                                                  style.gapFactor, style.arrowFactor, anchor,
                                                                  calloutStyle, true);
        const QList<QPointF> v = DxfLeader::vertices(p.leader);
        if (!p.isValid() || v.size() < 2)
            break;
        const double s1 = QLineF(v[0], v[1]).length();
        const double s2 = v.size() >= 3 && p.style == LotCentralCallout::Style::Frame ? QLineF(v[1], v[2]).length() : 0.0;
        if (s1 < 1e-9)
            break;
        const double err = std::max(g * f - s2, 0.25 * g) - s1;
        if (std::abs(err) <= std::max(g * f, 1.0) * 1e-7)
            break;
        shift += err * (v[1] - v[0]) / s1;
    }
    const int cost = static_cast<int>((2 * qint64(key.size()) + 1279) / 1024);
    if (cost <= kLimit)
        cache.insert(key, new QPointF(shift), cost);
    return shift;
}

} // namespace detail

LotCentralCallout::Plan plan(const QString& name, const QString& layerName, const QList<Vertex>& vertices,
                             const QString& kind, const Settings& settings, const Style& style, const QColor& colour,
                             const QString& rowLayer, int colourIndex, double radius)
{
    const QList<Vertex> r = ring(vertices, kind, radius);
    if (!settings.show || r.isEmpty())
        return LotCentralCallout::Plan();
    const double c = circleRadiusOf(vertices, kind, radius);
    QString title = (settings.text == 1 ? layerName : name).trimmed();
    if (title.isEmpty())
        title = QStringLiteral("-");
    const QList<LotCentralCallout::Row> rowList = rows(title, r, settings, style, colour, rowLayer, colourIndex, c);
    const LotCentralCallout::Style calloutStyle =
        settings.frame ? LotCentralCallout::Style::Frame : LotCentralCallout::Style::Leader;
    if (!settings.leader)
        return LotCentralCallout::makeInline(shapeAnchor(r, c) + settings.label_offset, rowList, style.angle,
                                             calloutStyle);
    LotCentralCallout::SegmentAnchor anchor;
    if (settings.segment >= 0 && settings.segment < r.size() && r.size() >= 2) {
        anchor.ring = &r;
        anchor.segment = settings.segment;
        anchor.parameter = settings.segment_t;
    }
    const QList<QPointF> boundary = LotCentralCallout::sampleBoundary(r);
    const QPointF shift = detail::normalizedLeaderShift(boundary, rowList, style, anchor, calloutStyle);
    LotCentralCallout::Plan p = LotCentralCallout::make(boundary, rowList, style.angle, shift + settings.offset,
                                                        style.gapFactor, style.arrowFactor, anchor, calloutStyle, true);
    if (settings.elbow && p.isValid() && !p.leader.isEmpty()) {
        const QPointF e = shapeAnchor(r, c) + *settings.elbow;
        QPointF target;
        if (anchor.ring) {
            const QList<QPointF> v = DxfLeader::vertices(p.leader);
            target = v.isEmpty() ? QPointF() : v.first();
        } else {
            target = LotCentralCallout::nearestBoundaryPoint(boundary, e);
        }
        LotCentralCallout::rerouteLeader(p, target, e);
    }
    return p;
}

} // namespace Corva::BaseGeometryCallout
