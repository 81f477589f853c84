#pragma once

// World outlines of the base geometries, sampled once after the list changed and reused by every
// paint: bulge chains, circles, arcs and ellipses are sampled, bounds are grown by the stroke
// margin, and a box index answers which geometries meet the view. Hatches and leaders take the
// bounds of their boundary or leader geometry; splines are outlined by their control chain.
//
// Threads: rebuilt on the GUI thread; read-only afterwards.

#include "model/spatial/boxhashgrid.h"

#include <QList>
#include <QPointF>
#include <QRectF>

#include <memory>

namespace Corva {

struct LineData;

struct BaseGeometryRenderCacheEntry
{
    QRectF bounds; // grown by the stroke margin
    QList<QPointF> worldPoints;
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

// One entry for a geometry (not prepared when invisible or without vertices).
BaseGeometryRenderCacheEntry baseGeometryRenderCacheEntry(const LineData& line, double pointRadius);
// World bounds of what a geometry shows: its hatch boundary, its leader, else its vertices
// (arcs included).
QRectF baseGeometryWorldBounds(const LineData& line);

class BaseGeometryRenderCache
{
public:
    void markDirty() { m_dirty = true; }
    bool dirty() const { return m_dirty; }
    void rebuildIfNeeded(const QList<LineData>* lines, double pointRadius);
    const QList<BaseGeometryRenderCacheEntry>& entries() const { return m_entries; }
    // Indices of the prepared geometries whose grown bounds meet the rectangle, ascending.
    QList<int> query(const QRectF& worldRect) const;

private:
    QList<BaseGeometryRenderCacheEntry> m_entries;
    std::unique_ptr<BoxHashGrid> m_index;
    bool m_dirty = true;
};

} // namespace Corva
