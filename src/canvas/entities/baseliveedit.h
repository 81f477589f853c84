#pragma once

// Painting a base geometry while it is edited (a grip or vertex drag, a move, an arc edit): the
// geometry no longer matches its render cache entry, so it is painted from its previewed
// vertices through a copy of its record, with the same colour, lineweight, linetype, fill,
// curve and selection rules as every other base geometry.

#include "canvas/entities/baseentitypaint.h"
#include "core/vertex.h"

#include <QList>
#include <QPointF>

#include <optional>

namespace Corva {

// What an edit previews of one geometry; the input code fills it.
struct BaseLiveEdit
{
    QList<Vertex> vertices; // the previewed vertices (the stored ones when unchanged)
    bool arcEdit = false;
    QPointF arcCentre;
    double arcRadius = 0.0;
    double arcStart = 0.0; // degrees
    double arcEnd = 0.0;
    double circleRadius = 0.0; // > 0: the radius of a circle under a radius drag
};

// The record as the edit shows it: previewed vertices, arc or radius edit applied, and a HATCH
// entity's hatch and leader data moved with its first vertex.
LineData liveEditedBaseGeometry(const LineData& line, const BaseLiveEdit& edit);

// Paints geometry `index` of ctx.lines as edited; false when it was skipped (hidden, no
// vertices, or outside the visible rectangle grown by the margin).
bool paintLiveEditBaseGeometry(const BaseEntityPaintContext& ctx, QPainter& painter, int index,
                               const BaseLiveEdit& edit, const QRectF& visible, double margin, bool hideGrips);

} // namespace Corva
