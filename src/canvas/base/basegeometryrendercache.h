#pragma once

// World outlines of the base geometries, sampled once after the list changed and reused by every
// paint, pick and snap: bulge chains are sampled to 0.01 world units (at most 1024 segments per
// arc), circles and ellipses with 128 samples, arcs with 96 per turn, splines as Catmull-Rom
// curves of 16 samples per span. Bounds are exact for arcs and ellipses and grown by the stroke
// margin; an R-tree over the bounds answers which geometries meet a rectangle, a second one over
// the straight world segments (filled on the first segment query) serves segment hit tests.
//
// The cache is keyed on a signature of what it reads (ids, kinds, sizes, vertices, hatch and
// leader bodies, the survey point radius): a hand-over of unchanged geometries reuses it. Layer,
// colours, linetype and fill are resolved at paint time and are not part of it.
//
// Threads: rebuilt on the GUI thread only; paint-pool workers read entries (and their level of
// detail paths, refreshed before they start) while the GUI thread waits.

#include "core/rtree.h"

#include <QByteArray>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <memory>

namespace Corva {

struct LineData;

struct BaseGeometryRenderCacheEntry
{
    QRectF bounds; // grown by the stroke margin
    QList<QPointF> worldPoints;
    QPainterPath worldPath;
    // Simplified worldPath for one device scale (device pixels per world unit); a cache the
    // preparation of a pass refreshes.
    mutable QPainterPath lodPath;
    mutable double lodScale = 0.0;
    bool prepared = false;
    bool isPoint = false;
    bool isCurve = false;
    bool isCircle = false;
    bool isArc = false;
    bool isEllipse = false;
    bool isSpline = false;
    bool isClosed = false;
    bool hasBulges = false;
};

struct BaseGeometrySegmentCacheEntry
{
    int geometryIndex = -1;
    QPointF a;
    QPointF b;
};

// One entry for a geometry (not prepared when invisible or without vertices).
BaseGeometryRenderCacheEntry baseGeometryRenderCacheEntry(const LineData& line, double pointRadius);
// Straight world segments of a prepared entry (longer than 1e-12), tagged with `index`.
void appendBaseGeometrySegments(const BaseGeometryRenderCacheEntry& entry, const LineData& line, int index,
                                QList<BaseGeometrySegmentCacheEntry>& out);
// World bounds of what a geometry shows: its hatch boundary, its leader, else its vertices
// (arcs included).
QRectF baseGeometryWorldBounds(const LineData& line);

// Ellipse around `centre` with the major semi-axis vector (mx, my) and the minor-to-major ratio
// (magnitude clamped to [1e-6, 1]): n ≥ 8 points of a full ellipse (no repeated closing point),
// or the arc between two parameter angles in degrees. Empty for a vanishing major axis.
QList<QPointF> cadEllipsePolyline(const QPointF& centre, double mx, double my, double ratio, int segments,
                                  double startDeg, double endDeg);
// Uniform Catmull-Rom curve through the control points, 16 samples per span (16·(n−1)+1 points);
// `segments` has no effect.
QList<QPointF> splinePolylineFromControlPoints(const QList<QPointF>& controlPoints, int segments = 16);

namespace CanvasGeometryPreparation {
// Signature of the inputs of the render cache; empty when it would exceed 8 MiB (the cache is
// then rebuilt on every dirty check).
QByteArray inputs(const QList<LineData>* lines, double pointRadius);
} // namespace CanvasGeometryPreparation

class BaseGeometryRenderCache
{
public:
    using Index = RTree<int, double, 2, double, 8, 4>;

    void markDirty() { m_dirty = true; }
    bool dirty() const { return m_dirty; }
    // True when it rebuilt (the signature changed or could not be taken).
    bool rebuildIfNeeded(const QList<LineData>* lines, double pointRadius);
    const QList<BaseGeometryRenderCacheEntry>& entries() const { return m_entries; }
    const BaseGeometryRenderCacheEntry* entry(int index) const;
    // Indices of the prepared geometries whose grown bounds meet the rectangle, in tree order.
    QList<int> query(const QRectF& worldRect) const;
    // Positions in segments() whose boxes meet the rectangle (the segment index is filled on the
    // first call after a rebuild).
    QList<int> querySegments(const QRectF& worldRect) const;
    const QList<BaseGeometrySegmentCacheEntry>& segments() const { return m_segments; }
    int rebuildCount() const { return m_rebuilds; }

private:
    QList<BaseGeometryRenderCacheEntry> m_entries;
    QList<BaseGeometrySegmentCacheEntry> m_segments;
    std::unique_ptr<Index> m_index;
    mutable std::unique_ptr<Index> m_segmentIndex;
    mutable bool m_segmentIndexDirty = true;
    QByteArray m_signature;
    bool m_dirty = true;
    int m_rebuilds = 0;
};

} // namespace Corva
