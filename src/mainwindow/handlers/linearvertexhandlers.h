#pragma once

#include "core/vec3.h"
#include "mainwindow/handlers/editsession.h"

#include <QPointF>
#include <QString>

namespace Corva {

// Vertex edits of base geometries and polylines from the canvas; each accepted edit is one
// undo step, and indices outside their lists change nothing.

// Closed: geometry type "polygon", or "polyline" with at least 4 vertices whose first and last
// coincide within 1e-9 in plan.
bool baseGeometryIsClosedForVertexEdit(const LineData& line);

void handleBaseGeometryVertexInserted(EditSession& session, int geometryIndex, int index,
                                      const Vec3& position);
void handlePolylineVertexMoved(EditSession& session, int polylineIndex, int index,
                               const Vec3& position);
void handlePolylineLabelOffsetEdited(EditSession& session, int polylineIndex, const QString& key,
                                     const QPointF& offset);
// Inserts between two existing points; on an arc side the point goes onto the arc and the
// side is split there, so the polyline keeps its shape.
void handlePolylineVertexInserted(EditSession& session, int polylineIndex, int index,
                                  const Vec3& position);
void handlePolylineVertexDeleted(EditSession& session, int polylineIndex, int index);
void handlePolylineDirectionInverted(EditSession& session, int polylineIndex);

} // namespace Corva
