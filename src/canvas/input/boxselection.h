#pragma once

// Box selection of the model canvas: a drag to the right selects by window (wholly inside), a
// drag to the left by crossing (inside or touching). World coordinates; paths are the sampled
// outlines of the entities (closed ones include their closing side and their interior: a
// crossing box wholly inside a closed outline touches it).

#include <QList>
#include <QPointF>
#include <QRectF>

namespace Corva {

struct LineData;
struct BaseGeometryRenderCacheEntry;

enum class BoxSelectionMode { Undecided, Window, Crossing };

// Window when the end lies right of (or level with) the start, else crossing.
BoxSelectionMode boxSelectionModeFor(const QPointF& start, const QPointF& end);

// Whether a path matches the box in the mode: window needs every point inside the (closed)
// rectangle; crossing needs a point inside, a side crossing the rectangle, or (closed paths)
// the rectangle inside the outline.
bool pathMatchesBoxSelection(const QList<QPointF>& path, bool closed, const QRectF& box, BoxSelectionMode mode);

// The outline of a base geometry as box selection tests it, sampled to `chord` world units
// (0.05 px at the current zoom): arcs, circles and ellipses exactly, bulged chains per side.
// `closed` receives whether the outline is closed; a point-like geometry gives one point.
QList<QPointF> baseGeometrySelectionPath(const LineData& line, const BaseGeometryRenderCacheEntry* entry,
                                         double chord, bool* closed);

} // namespace Corva
