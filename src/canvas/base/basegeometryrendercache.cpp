#include "canvas/base/basegeometryrendercache.h"

#include "cad/kit/hatch/dxfhatchrender.h"
#include "cad/kit/leader/dxfleadergeometry.h"
#include "canvas/canvasgeometry.h"
#include "canvas/entities/canvasrtree.h"
#include "model/entities/linedata.h"

#include <QDataStream>
#include <QIODevice>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Corva {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr qint64 kSignatureLimit = 8 * 1024 * 1024;
constexpr int kCircleSamples = 128;
constexpr int kEllipseSamples = 128;

QPainterPath polylinePath(const QList<QPointF>& pts, bool closed)
{
    QPainterPath path;
    if (pts.isEmpty())
        return path;
    path.moveTo(pts.first());
    for (int i = 1; i < pts.size(); ++i)
        path.lineTo(pts[i]);
    if (closed && pts.size() > 2)
        path.closeSubpath();
    return path;
}

// The exact box of an arc: its end points and every axis extreme inside the sweep.
QRectF arcBounds(const QPointF& c, double r, double startDeg, double endDeg)
{
    if (!std::isfinite(r) || !std::isfinite(startDeg) || !std::isfinite(endDeg))
        return QRectF(c, c);
    double end = endDeg;
    if (end <= startDeg)
        end += 360.0 * (std::floor((startDeg - end) / 360.0) + 1.0);
    const double s = startDeg * kPi / 180.0;
    const double sweep = (end - startDeg) * kPi / 180.0;
    if (sweep >= 2.0 * kPi - 1e-12)
        return QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r);
    QList<QPointF> pts{c + QPointF(r * std::cos(s), r * std::sin(s)),
                       c + QPointF(r * std::cos(s + sweep), r * std::sin(s + sweep))};
    for (int q = 0; q < 4; ++q) {
        const double a = q * kPi / 2.0;
        if (canvasArcSweepContainsAngle(s, sweep, a))
            pts.append(c + QPointF(r * std::cos(a), r * std::sin(a)));
    }
    return pointListBounds(pts);
}

bool ellipseIsPartial(const LineData& line)
{
    const double d = std::abs(line.end_angle - line.start_angle);
    return d > 1e-9 && d < 359.999999999;
}

bool isClosedChain(const LineData& line)
{
    if (line.geometry_type == QLatin1String("polygon"))
        return true;
    if (!line.leader.isEmpty() || line.geometry_type != QLatin1String("polyline") || line.vertices.size() < 4)
        return false;
    const Vec3& a = line.vertices.first().pos;
    const Vec3& b = line.vertices.last().pos;
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz <= 1e-12;
}

void writeJsonObject(QDataStream& out, const QJsonObject& o)
{
    out << quint8(o.isEmpty() ? 0 : 1);
    if (!o.isEmpty())
        out << QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace

QList<QPointF> cadEllipsePolyline(const QPointF& centre, double mx, double my, double ratio, int segments,
                                  double startDeg, double endDeg)
{
    QList<QPointF> out;
    const double f = std::hypot(mx, my);
    if (!std::isfinite(f) || f <= 1e-9)
        return out;
    const double k = std::clamp(std::isfinite(ratio) ? std::abs(ratio) : 1.0, 1e-6, 1.0);
    const QPointF major(mx, my);
    const QPointF minor(-my * k, mx * k);
    const int n = segments < 9 ? 8 : segments;
    const double d = std::abs(endDeg - startDeg);
    if (!(d > 1e-9 && d < 359.999999999)) {
        out.reserve(n);
        for (int i = 0; i < n; ++i) {
            const double t = i * 2.0 * kPi / n;
            out.append(centre + major * std::cos(t) + minor * std::sin(t));
        }
        return out;
    }
    double sweep = std::fmod(endDeg - startDeg, 360.0);
    if (!(sweep > 0.0))
        sweep += 360.0;
    if (!std::isfinite(sweep))
        return out;
    int m = static_cast<int>(std::ceil(sweep * n / 360.0));
    if (m < 5)
        m = 4;
    out.reserve(m + 1);
    for (int i = 0; i <= m; ++i) {
        const double t = (startDeg + sweep * i / m) * kPi / 180.0;
        out.append(centre + major * std::cos(t) + minor * std::sin(t));
    }
    return out;
}

QList<QPointF> splinePolylineFromControlPoints(const QList<QPointF>& cp, int /*segments*/)
{
    const int n = static_cast<int>(cp.size());
    if (n < 2)
        return {};
    if (n == 2)
        return cp;
    QList<QPointF> out;
    out.reserve(16 * (n - 1) + 1);
    for (int j = 0; j < n - 1; ++j) {
        const QPointF p0 = cp[j == 0 ? 0 : j - 1];
        const QPointF p1 = cp[j];
        const QPointF p2 = cp[j + 1];
        const QPointF p3 = cp[j + 2 < n ? j + 2 : j + 1];
        for (int i = j == 0 ? 0 : 1; i <= 16; ++i) {
            const double t = i / 16.0;
            const double t2 = t * t, t3 = t2 * t;
            out.append(0.5 * (2.0 * p1 + (p2 - p0) * t + (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3) * t2
                              + (-p0 + 3.0 * p1 - 3.0 * p2 + p3) * t3));
        }
    }
    return out;
}

QRectF baseGeometryWorldBounds(const LineData& line)
{
    if (!line.leader.isEmpty())
        return DxfLeader::bounds(line.leader);
    if (!line.hatch.isEmpty())
        return DxfHatch::boundary(line.hatch, true).boundingRect();
    return vertexChainWorldBounds(line.vertices, false);
}

BaseGeometryRenderCacheEntry baseGeometryRenderCacheEntry(const LineData& line, double pointRadius)
{
    BaseGeometryRenderCacheEntry e;
    if (!line.is_visible || line.vertices.isEmpty())
        return e;
    e.prepared = true;
    const QString type = line.entity_type.trimmed().toUpper();
    e.isCircle = isCircleLineData(line);
    e.isArc = type == QLatin1String("ARC");
    e.isEllipse = type == QLatin1String("ELLIPSE");
    e.isSpline = type == QLatin1String("SPLINE");
    e.isCurve = e.isCircle || e.isArc || e.isEllipse;
    const QPointF centre(line.vertices.first().pos.x, line.vertices.first().pos.y);
    QRectF b;
    bool done = false;
    if (!line.leader.isEmpty()) {
        e.worldPath = DxfLeader::path(line.leader);
        b = DxfLeader::bounds(line.leader);
        done = true;
    } else if (!line.hatch.isEmpty() && type == QLatin1String("HATCH")) {
        e.worldPath = DxfHatch::boundary(line.hatch, true);
        b = e.worldPath.boundingRect();
        done = true;
    } else if (e.isArc && line.radius > 0.0) {
        e.worldPoints = canvasArcPolyline(centre, line.radius, line.start_angle, line.end_angle, 12);
        b = arcBounds(centre, line.radius, line.start_angle, line.end_angle);
        e.worldPath = polylinePath(e.worldPoints, false);
        done = true;
    } else if (e.isEllipse) {
        const bool partial = ellipseIsPartial(line);
        e.worldPoints = cadEllipsePolyline(centre, line.major_axis_x, line.major_axis_y, line.minor_ratio,
                                           kEllipseSamples, line.start_angle, line.end_angle);
        if (e.worldPoints.isEmpty()) {
            b = QRectF(centre, centre);
        } else {
            const double k = std::clamp(std::abs(line.minor_ratio), 1e-6, 1.0);
            const double mx = line.major_axis_x, my = line.major_axis_y;
            const double hx = std::hypot(mx, my * k), hy = std::hypot(my, mx * k);
            b = QRectF(centre.x() - hx, centre.y() - hy, 2 * hx, 2 * hy);
        }
        e.worldPath = polylinePath(e.worldPoints, !partial);
        e.isClosed = false;
        done = true;
    } else if (e.isCircle && !e.isArc && line.radius > 0.0) {
        if (line.radius > 1e-9 && std::isfinite(line.radius)) {
            e.worldPoints.reserve(kCircleSamples);
            for (int i = 0; i < kCircleSamples; ++i) {
                const double t = i * 2.0 * kPi / kCircleSamples;
                e.worldPoints.append(centre + QPointF(line.radius * std::cos(t), line.radius * std::sin(t)));
            }
        }
        b = QRectF(centre.x() - line.radius, centre.y() - line.radius, 2 * line.radius, 2 * line.radius);
        e.worldPath = polylinePath(e.worldPoints, true);
        done = true;
    }
    if (!done) {
        // Circles and arcs without a positive radius are plain vertex chains.
        e.isPoint = line.geometry_type == QLatin1String("point") || line.vertices.size() == 1;
        if (e.isPoint) {
            b = QRectF(centre, centre);
        } else {
            e.isClosed = isClosedChain(line);
            const int n = static_cast<int>(line.vertices.size());
            const int sides = e.isClosed ? n : n - 1;
            if (!e.isSpline && n >= 2)
                for (int i = 0; i < sides && !e.hasBulges; ++i)
                    e.hasBulges = std::abs(line.vertices[i].bulge) > 1e-10;
            if (e.isSpline) {
                QList<QPointF> cp;
                cp.reserve(n);
                for (const Vertex& v : line.vertices)
                    cp.append(QPointF(v.pos.x, v.pos.y));
                e.worldPoints = splinePolylineFromControlPoints(cp);
            } else {
                e.worldPoints = sampledWorldPathPoints(line.vertices, e.isClosed);
            }
            if (e.worldPoints.isEmpty())
                for (const Vertex& v : line.vertices)
                    e.worldPoints.append(QPointF(v.pos.x, v.pos.y));
            b = e.hasBulges ? vertexChainWorldBounds(line.vertices, e.isClosed) : pointListBounds(e.worldPoints);
            e.worldPath = polylinePath(e.worldPoints, e.isClosed);
        }
    }
    if (e.isCurve) {
        e.isPoint = false;
        e.hasBulges = false;
    }
    if (!line.hatch.isEmpty() && type == QLatin1String("HATCH"))
        e.hasBulges = false;

    // Grow: a flat box is normalised, an empty one sits on the first vertex.
    if (b.width() == 0.0 && b.height() == 0.0)
        b = QRectF(centre, centre);
    else if (b.width() <= 0.0 || b.height() <= 0.0)
        b = b.normalized();
    const double margin = std::max({0.5, line.stroke_width, pointRadius, line.polyline_width});
    e.bounds = b.adjusted(-margin, -margin, margin, margin);
    return e;
}

void appendBaseGeometrySegments(const BaseGeometryRenderCacheEntry& e, const LineData& line, int index,
                                QList<BaseGeometrySegmentCacheEntry>& out)
{
    if (!e.prepared)
        return;
    auto add = [&](const QPointF& a, const QPointF& b) {
        const double dx = b.x() - a.x(), dy = b.y() - a.y();
        if (dx * dx + dy * dy > 1e-24)
            out.append({index, a, b});
    };
    if (!line.leader.isEmpty() || (!line.hatch.isEmpty() && e.worldPoints.isEmpty() && !e.worldPath.isEmpty())) {
        for (const QPolygonF& poly : e.worldPath.toSubpathPolygons())
            for (int i = 1; i < poly.size(); ++i)
                add(poly[i - 1], poly[i]);
        return;
    }
    const QList<QPointF>& p = e.worldPoints;
    for (int i = 1; i < p.size(); ++i)
        add(p[i - 1], p[i]);
    const bool closedCurve = (e.isCircle && !e.isArc && !e.isEllipse) || (e.isEllipse && !ellipseIsPartial(line));
    if ((closedCurve || e.isClosed) && p.size() > 2)
        add(p.last(), p.first());
}

namespace CanvasGeometryPreparation {

QByteArray inputs(const QList<LineData>* lines, double pointRadius)
{
    const qint64 count = lines ? lines->size() : 0;
    qint64 estimate = 0;
    if (lines) {
        for (const LineData& l : *lines) {
            estimate += 72 + 32 * qint64(l.vertices.size());
            if (estimate > kSignatureLimit)
                return {};
        }
    }
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setFloatingPointPrecision(QDataStream::DoublePrecision);
    out << pointRadius << count;
    if (lines) {
        for (const LineData& l : *lines) {
            out << l.id << l.geometry_type << l.entity_type << quint8(l.is_visible ? 1 : 0) << l.stroke_width
                << l.radius << l.start_angle << l.end_angle << l.major_axis_x << l.major_axis_y << l.minor_ratio;
            writeJsonObject(out, l.hatch);
            writeJsonObject(out, l.leader);
            out << qint64(l.vertices.size());
            for (const Vertex& v : l.vertices) {
                out << v.pos.x << v.pos.y << v.pos.z << v.bulge;
                if (bytes.size() > kSignatureLimit)
                    return {};
            }
            if (bytes.size() > kSignatureLimit)
                return {};
        }
    }
    if (out.status() != QDataStream::Ok)
        return {};
    return bytes;
}

} // namespace CanvasGeometryPreparation

bool BaseGeometryRenderCache::rebuildIfNeeded(const QList<LineData>* lines, double pointRadius)
{
    if (!m_dirty)
        return false;
    QByteArray signature = CanvasGeometryPreparation::inputs(lines, pointRadius);
    if (!signature.isEmpty() && signature == m_signature && m_index) {
        m_dirty = false;
        return false;
    }
    m_signature = std::move(signature);
    m_entries.clear();
    m_segments.clear();
    m_index = std::make_unique<Index>();
    m_segmentIndex.reset();
    m_segmentIndexDirty = true;
    ++m_rebuilds;
    if (lines) {
        m_entries.resize(lines->size());
        for (int i = 0; i < lines->size(); ++i) {
            const LineData& line = lines->at(i);
            if (!line.is_visible || line.vertices.isEmpty())
                continue;
            m_entries[i] = baseGeometryRenderCacheEntry(line, pointRadius);
            appendBaseGeometrySegments(m_entries[i], line, i, m_segments);
            insertWorldRect(*m_index, m_entries[i].bounds, i);
        }
    }
    m_dirty = false;
    return true;
}

const BaseGeometryRenderCacheEntry* BaseGeometryRenderCache::entry(int index) const
{
    if (index < 0 || index >= m_entries.size())
        return nullptr;
    return &m_entries[index];
}

QList<int> BaseGeometryRenderCache::query(const QRectF& worldRect) const
{
    if (!m_index)
        return {};
    return queryWorldRect(*m_index, worldRect);
}

QList<int> BaseGeometryRenderCache::querySegments(const QRectF& worldRect) const
{
    QList<int> out;
    if (m_segments.isEmpty())
        return out;
    if (m_segmentIndexDirty || !m_segmentIndex) {
        m_segmentIndex = std::make_unique<Index>();
        for (int i = 0; i < m_segments.size(); ++i) {
            const BaseGeometrySegmentCacheEntry& s = m_segments[i];
            insertWorldRect(*m_segmentIndex, QRectF(s.a, s.b).normalized(), i);
        }
        m_segmentIndexDirty = false;
    }
    return queryWorldRect(*m_segmentIndex, worldRect);
}

} // namespace Corva
