#include "canvas/canvasgeometry.h"

#include "core/sidegeometry.h"

#include "dxf/acicolortable.h"
#include "model/entities/linedata.h"
#include "model/entities/textdata.h"
#include "model/lot/lot.h"
#include "model/lot/lotinteriorpoint.h"

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {
constexpr double kTwoPi = 6.283185307178586;

QPointF xy(const Vertex& v)
{
    return QPointF(v.pos.x, v.pos.y);
}

double cross(const QPointF& a, const QPointF& b)
{
    return a.x() * b.y() - a.y() * b.x();
}

double dot(const QPointF& a, const QPointF& b)
{
    return a.x() * b.x() + a.y() * b.y();
}
} // namespace

QPointF BulgeArc::pointAt(double t) const
{
    const double a = startAngle + t * sweep;
    return center + QPointF(radius * std::cos(a), radius * std::sin(a));
}

BulgeArc bulgeArc(const Vertex& va, const Vertex& vb)
{
    BulgeArc arc;
    const SideArc side = sideArc(va.pos, va.bulge, vb.pos);
    if (!side.curved)
        return arc;
    arc.straight = false;
    arc.center = QPointF(side.centreX, side.centreY);
    arc.radius = side.radius;
    arc.startAngle = side.startAngle;
    arc.sweep = side.sweep;
    return arc;
}

QList<QPointF> sampledWorldPathPoints(const QList<Vertex>& chain, bool closed, double tolerance,
                                      int maxSegmentsPerArc)
{
    QList<QPointF> out;
    if (chain.isEmpty())
        return out;
    const int maxSeg = std::max(maxSegmentsPerArc, 1);
    out.append(xy(chain.first()));
    const int n = chain.size();
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const Vertex& a = chain[i];
        const Vertex& b = chain[(i + 1) % n];
        const BulgeArc arc = bulgeArc(a, b);
        if (arc.straight) {
            out.append(xy(b));
            continue;
        }
        int m = 8;
        if (std::isfinite(tolerance) && tolerance > 0.0 && arc.radius > 1e-12) {
            const double denom = 2.0 * std::acos(std::clamp(1.0 - tolerance / arc.radius, -1.0, 1.0));
            if (denom > 1e-12) {
                const double want = std::ceil(std::abs(arc.sweep) / denom);
                m = want > 1e9 ? maxSeg : std::max(8, static_cast<int>(want));
            }
        }
        const int count = std::min(maxSeg, m);
        for (int k = 1; k <= count; ++k)
            out.append(arc.pointAt(static_cast<double>(k) / count));
    }
    // The closing side returns to vertex 0; a chain that already repeats its first vertex
    // would otherwise keep that duplicate too.
    while (closed && out.size() > 1) {
        const QPointF d = out.last() - out.first();
        if (std::hypot(d.x(), d.y()) > 1e-9)
            break;
        out.removeLast();
    }
    return out;
}

QRectF vertexChainWorldBounds(const QList<Vertex>& chain, bool closed)
{
    if (chain.isEmpty())
        return {};
    double minX = chain.first().pos.x, maxX = minX, minY = chain.first().pos.y, maxY = minY;
    auto addPoint = [&](const QPointF& p) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    };
    for (const Vertex& v : chain)
        addPoint(xy(v));
    const int n = chain.size();
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const BulgeArc arc = bulgeArc(chain[i], chain[(i + 1) % n]);
        if (arc.straight)
            continue;
        const double r = arc.radius;
        if (std::abs(arc.sweep) >= kTwoPi - 1e-12) {
            addPoint(arc.center + QPointF(r, 0));
            addPoint(arc.center - QPointF(r, 0));
            addPoint(arc.center + QPointF(0, r));
            addPoint(arc.center - QPointF(0, r));
            continue;
        }
        for (int q = 0; q < 4; ++q) {
            const double ang = q * (kTwoPi / 4.0);
            double off = arc.sweep >= 0 ? ang - arc.startAngle : arc.startAngle - ang;
            off = std::fmod(off, kTwoPi);
            if (off < 0)
                off += kTwoPi;
            if (off <= std::abs(arc.sweep) + 1e-12)
                addPoint(arc.center + QPointF(r * std::cos(ang), r * std::sin(ang)));
        }
    }
    return QRectF(QPointF(minX, minY), QPointF(maxX, maxY)).normalized();
}

QPointF polygonCentroidPoint(const QList<Vertex>& ring)
{
    const int n = ring.size();
    if (n == 0)
        return {};
    if (n == 1)
        return xy(ring[0]);
    if (n == 2)
        return (xy(ring[0]) + xy(ring[1])) / 2.0;
    // Relative to the first vertex: UTM magnitudes would cancel catastrophically otherwise.
    const QPointF p0 = xy(ring[0]);
    double S = 0.0;
    QPointF C;
    for (int i = 0; i < n; ++i) {
        const QPointF a = xy(ring[i]) - p0;
        const QPointF b = xy(ring[(i + 1) % n]) - p0;
        const double c = cross(a, b);
        S += c;
        C += (a + b) * c;
    }
    if (std::abs(S) >= 1e-9)
        return p0 + C / (3.0 * S);
    QPointF mean;
    for (const Vertex& v : ring)
        mean += xy(v);
    return mean / n;
}

QPointF midpointForViewportSegment(const Vertex& a, const Vertex& b, bool* isArc)
{
    const BulgeArc arc = bulgeArc(a, b);
    if (isArc)
        *isArc = !arc.straight;
    if (arc.straight)
        return (xy(a) + xy(b)) / 2.0;
    return arc.pointAt(0.5);
}

QList<QPointF> canvasArcPolyline(const QPointF& center, double radius, double startDeg,
                                 double endDeg, int minSegments)
{
    QList<QPointF> out;
    if (!std::isfinite(radius) || radius <= 1e-9 || !std::isfinite(startDeg) || !std::isfinite(endDeg))
        return out;
    if (startDeg >= endDeg)
        endDeg += 360.0 * (std::floor((startDeg - endDeg) / 360.0) + 1.0);
    const double span = endDeg - startDeg;
    const int n = std::max(minSegments, static_cast<int>(std::ceil(std::abs(span) / 360.0 * 96.0)));
    if (n <= 0)
        return out;
    out.reserve(n + 1);
    for (int i = 0; i <= n; ++i) {
        const double a = (startDeg + span * i / n) * M_PI / 180.0;
        out.append(center + QPointF(radius * std::cos(a), radius * std::sin(a)));
    }
    return out;
}

bool canvasArcSweepContainsAngle(double start, double sweep, double angle)
{
    if (std::abs(sweep) >= kTwoPi)
        return true;
    double rel = sweep >= 0 ? std::fmod(angle - start, kTwoPi) : std::fmod(start - angle, kTwoPi);
    if (rel < 0)
        rel += kTwoPi;
    return rel <= std::abs(sweep) + 1e-12;
}

QList<QPointF> ellipsePolygonFromCenterAndAxes(const QPointF& center, double a, double b,
                                               double rotation, int)
{
    QList<QPointF> out;
    if (!(a > 1e-9) || !(b > 1e-9))
        return out;
    const double c = std::cos(rotation), s = std::sin(rotation);
    for (int i = 0; i < 64; ++i) {
        const double t = kTwoPi * i / 64.0;
        const double x = a * std::cos(t), y = b * std::sin(t);
        out.append(center + QPointF(c * x - s * y, s * x + c * y));
    }
    return out;
}

QList<QPointF> squarePolygonFromDiagonal(const QPointF& p, const QPointF& q)
{
    const QPointF d = q - p;
    const double s = std::max(std::abs(d.x()), std::abs(d.y()));
    if (!(s > 1e-9))
        return {};
    const double sx = d.x() < 0 ? -1.0 : 1.0;
    const double sy = d.y() < 0 ? -1.0 : 1.0;
    return {p, QPointF(p.x() + sx * s, p.y()), QPointF(p.x() + sx * s, p.y() + sy * s),
            QPointF(p.x(), p.y() + sy * s)};
}

QPointF closestPointOnSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF ab = b - a;
    const double len2 = dot(ab, ab);
    if (len2 < 1e-12)
        return a;
    const double t = std::clamp(dot(p - a, ab) / len2, 0.0, 1.0);
    return a + t * ab;
}

bool pointInPolygonInclusive(const QPointF& p, const QList<Vertex>& ring)
{
    QList<QPointF> pts;
    const bool curved = ring.size() >= 2
                        && std::any_of(ring.cbegin(), ring.cend(),
                                       [](const Vertex& v) { return std::abs(v.bulge) > 1e-10; });
    if (curved) {
        pts = sampledWorldPathPoints(ring, true, 0.01, 1024);
    } else {
        for (const Vertex& v : ring)
            pts.append(xy(v));
    }
    if (pts.size() < 3)
        return false;
    return pointOnRingBoundary(p, pts) || pointInRing(p, pts);
}

bool pointInPolygonPoints(const QPointF& p, const QList<QPointF>& ring, bool onBoundary)
{
    if (ring.size() < 3)
        return false;
    if (pointOnRingBoundary(p, ring))
        return onBoundary;
    return pointInRing(p, ring);
}

bool isClosedBasePolyline(const LineData& line)
{
    if (!line.leader.isEmpty() || line.geometry_type != QLatin1String("polyline")
        || line.vertices.size() <= 3)
        return false;
    const Vec3& a = line.vertices.first().pos;
    const Vec3& b = line.vertices.last().pos;
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz <= 1e-12;
}

QList<Vertex> verticesWithPreview(const QList<Vertex>& chain, int index, const QPointF& point)
{
    if (index < 0 || index >= chain.size())
        return chain;
    QList<Vertex> out = chain;
    out[index].pos.x = point.x();
    out[index].pos.y = point.y();
    return out;
}

QList<Vertex> translatedVertices(const QList<Vertex>& chain, const QPointF& delta)
{
    if (std::abs(delta.x()) <= 1e-12 && std::abs(delta.y()) <= 1e-12)
        return chain;
    QList<Vertex> out = chain;
    for (Vertex& v : out) {
        v.pos.x += delta.x();
        v.pos.y += delta.y();
    }
    return out;
}

QColor adaptBlackWhiteForBg(const QColor& c, bool darkBackground)
{
    if (!c.isValid())
        return c;
    if (darkBackground && c.red() <= 14 && c.green() <= 14 && c.blue() <= 14)
        return QColor(255, 255, 255);
    if (!darkBackground && c.red() > 240 && c.green() > 240 && c.blue() > 240)
        return QColor(0, 0, 0);
    return c;
}

QString normalizedCadTextAlignment(const QString& alignment)
{
    const QString a = alignment.trimmed().toLower();
    if (a == QLatin1String("right") || a == QLatin1String("center"))
        return a;
    return QStringLiteral("left");
}

double cadTextZoom(double height, double scale)
{
    const double h = std::isnan(height) ? height : std::max(height, 0.0);
    const double s = std::isnan(scale) ? scale : std::max(scale, 0.0);
    const double p = h * s;
    if (p > 0.0 && std::isfinite(p) && p < 8.0)
        return std::max(p / 8.0, 1e-6);
    return 1.0;
}

QString formatLotCenterName(const Lot& lot, int index)
{
    const QString name = lot.display_name.trimmed();
    if (!name.isEmpty())
        return name;
    return QStringLiteral("Lote %1").arg(index + 1);
}

QString joinLabelPrefix(const QString& prefix, const QString& value)
{
    const QString p = prefix.trimmed();
    if (p.isEmpty())
        return value;
    return QStringLiteral("%1 %2").arg(p, value);
}

double resolvedLayerStrokeWidth(double layerWidthMm, double entityWidthMm)
{
    if (std::isfinite(layerWidthMm) && layerWidthMm > 0.01)
        return layerWidthMm;
    if (std::isfinite(entityWidthMm) && entityWidthMm > 0.01)
        return entityWidthMm;
    return 0.25;
}

QColor resolveProjectTextColor(const TextData& text, bool darkTheme, const QColor& fallback)
{
    const QColor c = QColor::fromString(text.color_hex.trimmed());
    if (c.isValid()) {
        if (text.source_type.compare(QLatin1String("road_cross_section"), Qt::CaseInsensitive) == 0)
            return c;
        return adaptBlackWhiteForBg(c, darkTheme);
    }
    if (!fallback.isValid())
        return darkTheme ? QColor(235, 235, 235) : QColor(50, 50, 50);
    return adaptBlackWhiteForBg(fallback, darkTheme);
}

QColor resolveVisibleDxfTextColor(int trueColor, int colorAci, bool darkTheme)
{
    const QColor themeDefault = darkTheme ? QColor(220, 220, 180) : QColor(60, 60, 60);
    QColor c;
    if (trueColor >= 0 && trueColor <= 0xFFFFFF)
        c = QColor::fromRgb(QRgb(trueColor) | 0xFF000000u);
    else if (colorAci >= 1 && colorAci <= 255)
        c = QColor::fromRgb(kAciColorTable[static_cast<size_t>(colorAci)] | 0xFF000000u);
    else
        c = themeDefault;
    if (!darkTheme && c.red() > 240 && c.green() > 240 && c.blue() > 240)
        return QColor(0, 0, 0);
    if (darkTheme && c.red() <= 17 && c.green() <= 17 && c.blue() <= 17)
        return QColor(220, 220, 180);
    return c;
}

} // namespace Corva
