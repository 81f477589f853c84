#pragma once

#include "core/vec3.h"
#include "geo/measurefunctions.h"

#include <QList>
#include <QStringList>

namespace Corva {

class Lot;

namespace ActiveMeasure {
// The published ring-area function applied to the lot's vertices when one is published;
// otherwise the lot's cached planar area, refreshed first when stale.
double lotArea(const Lot& lot);
} // namespace ActiveMeasure

// Positions of every vertex of every lot, lots in list order and vertices in ring order.
QList<Vec3> collectAllLotVertices(const QList<Lot>& lots);

// Length of a boundary path given by vertex ids: over consecutive pairs of ids (trimmed and
// matched exactly against the lot's trimmed vertex ids, the last of repeated ids winning;
// pairs with an unknown id are skipped) the ring side between the two vertices, measured from
// the one that comes first along the ring, with `fn` when set and in the plane otherwise. Each
// piece is rounded half to even unless `decimals` is negative. Fewer than 2 ids give 0.
double linderoPathLength(const Lot& lot, const QStringList& ids, int decimals,
                         const SegmentLengthFn& fn);

} // namespace Corva
