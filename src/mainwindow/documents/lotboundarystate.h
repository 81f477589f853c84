#pragma once

#include "model/lot/lot.h"
#include "model/lot/vertexlabelformat.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

namespace Corva {

// A lot's boundary sides captured before an edit of its ring, so that neighbours, kinds, locks
// and sub-segments survive edits that renumber or move vertices.
struct SavedLotBoundaryState
{
    QString lotUuid;
    QHash<QString, Vec3> vertexPositionsById; // trimmed id -> position (a later duplicate wins)
    QMap<QString, LinderoInfo> linderos;
    QMap<QString, QStringList> colindantesPorTramo;
};

SavedLotBoundaryState captureLotBoundaryState(const Lot& lot);

// The id the vertex once called oldId has in the edited lot: the label of the first vertex
// at its saved position (within 1e-5 in east, north and elevation), else oldId when a vertex
// still carries it, else empty (the vertex is gone).
QString remapSavedVertexIdForGeometryEdit(const SavedLotBoundaryState& saved, const Lot& lot,
                                          const QString& oldId);

// Rebuilds the sides on the lot's current ids: a side (or sub-segment, or per-segment
// neighbour list) is kept when both ends remap to two different ids, and dropped otherwise.
void restoreBoundaryStateAfterGeometryEdit(Lot& lot, const SavedLotBoundaryState& saved);

// Makes vertex `index` the start of the lot's ring, relabelling P1, P2, ...; the sides are
// emptied (restore them from a capture). False without change for index <= 0 or past the end.
bool applyStartVertexToLot(Lot& lot, int index);

} // namespace Corva
