#include "canvas/lots/lotliveedits.h"

#include "canvas/canvasgeometry.h"
#include "model/lot/lot.h"

#include <cmath>

namespace Corva {

bool LotLiveEdits::moving() const
{
    return movePreview && (std::abs(moveDelta.x()) > 1e-9 || std::abs(moveDelta.y()) > 1e-9);
}

bool LotLiveEdits::any() const
{
    return insertLot >= 0 || moving() || dragLot >= 0 || vertexMoveLot >= 0 || segmentLot >= 0;
}

QList<int> LotLiveEdits::touchedLots(const QSet<int>& selected) const
{
    QList<int> out;
    for (int i : {dragLot, insertLot, vertexMoveLot, segmentLot})
        if (i >= 0 && !out.contains(i))
            out.append(i);
    if (moving())
        for (int i : selected)
            if (!out.contains(i))
                out.append(i);
    return out;
}

QList<Vertex> liveEditLotVertices(int lotIndex, const Lot& lot, const LotLiveEdits& e, const QSet<int>& selected,
                                  bool* edited)
{
    const qsizetype n = lot.vertices.size();
    const bool insert = e.insertLot == lotIndex && e.insertPosition >= 0;
    const bool move = e.moving() && selected.contains(lotIndex);
    const bool drag = e.dragLot == lotIndex && e.dragVertex >= 0 && e.dragVertex < n;
    const bool vertexMove = e.vertexMoveLot == lotIndex && e.vertexMoveIndex >= 0 && e.vertexMoveIndex < n;
    const bool segment = e.segmentLot == lotIndex && e.segmentIndex >= 0;
    if (edited)
        *edited = insert || move || drag || vertexMove || segment;
    if (!(insert || move || drag || vertexMove || segment))
        return lot.vertices;
    QList<Vertex> out = lot.vertices;
    if (insert) {
        Vertex v;
        v.pos.x = e.insertPoint.x();
        v.pos.y = e.insertPoint.y();
        out.insert(std::min<qsizetype>(e.insertPosition, out.size()), v);
    }
    if (move)
        out = translatedVertices(out, e.moveDelta);
    if (drag)
        out = verticesWithPreview(out, e.dragVertex, e.dragPoint);
    if (vertexMove)
        out = verticesWithPreview(out, e.vertexMoveIndex, e.vertexMovePoint);
    if (segment && e.segmentIndex < out.size()) {
        out = verticesWithPreview(out, e.segmentIndex, e.segmentStart);
        out = verticesWithPreview(out, static_cast<int>((e.segmentIndex + 1) % out.size()), e.segmentEnd);
    }
    return out;
}

} // namespace Corva
