#pragma once

#include "core/vec3.h"
#include "mainwindow/handlers/editsession.h"

namespace Corva {

// Edits of a lot's ring from the vertex tools. Each accepted edit is one undo step taken
// before the ring changes and keeps the lot's boundary sides on the new ring; out-of-range
// indices change nothing.

// Inserts a vertex at `index` (clamped); on an arc side the vertex goes onto the arc and the
// side is split there, so the outline keeps its shape. Vertices are relabelled P1, P2, ...
void handleLotVertexInserted(EditSession& session, int lotIndex, int index, const Vec3& position);
void handleLotVertexMoved(EditSession& session, int lotIndex, int index, const Vec3& position);
void handleLotSegmentMoved(EditSession& session, int lotIndex, int sideIndex, const Vec3& start,
                           const Vec3& end);
void handleLotVertexDeleted(EditSession& session, int lotIndex, int index);

} // namespace Corva
