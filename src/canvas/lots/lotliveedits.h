#pragma once

// Live edits that change the vertices the lot pass shows before the model changes: an
// inserted vertex, the move preview of a selection, a dragged vertex of the active lot, a
// vertex-move preview and a segment-move preview. The canvas input fills this plain value; the
// lot pass paints every layer (outline, labels, callout) from the edited ring.

#include "core/vertex.h"

#include <QList>
#include <QPointF>
#include <QSet>

namespace Corva {

class Lot;

struct LotLiveEdits
{
    int insertLot = -1; // insert-vertex preview: new vertex before `insertPosition`
    int insertPosition = -1;
    QPointF insertPoint;
    bool movePreview = false; // selected lots shown displaced by `moveDelta`
    QPointF moveDelta;
    int dragLot = -1; // vertex drag of the active lot (move-vertex tool)
    int dragVertex = -1;
    QPointF dragPoint;
    int vertexMoveLot = -1; // vertex-move preview
    int vertexMoveIndex = -1;
    QPointF vertexMovePoint;
    int segmentLot = -1; // segment-move preview: new ends of side `segmentIndex`
    int segmentIndex = -1;
    QPointF segmentStart;
    QPointF segmentEnd;

    // The move preview shifts something (more than 1e-9 in x or y).
    bool moving() const;
    bool any() const;
    // Lots a running edit may have moved: the edit targets and, while moving, the selection.
    QList<int> touchedLots(const QSet<int>& selected) const;
};

// The vertices to show for a lot: its own list, or (when an edit applies; `edited` says so) a
// copy with, in this order, the inserted vertex, the move displacement (selected lots), the
// dragged vertex, the previewed vertex and the moved segment (closed ring).
QList<Vertex> liveEditLotVertices(int lotIndex, const Lot& lot, const LotLiveEdits& edits, const QSet<int>& selected,
                                  bool* edited = nullptr);

} // namespace Corva
