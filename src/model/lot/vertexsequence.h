#pragma once

#include "core/vertex.h"

#include <QList>

namespace Corva {

// Sets the id of vertex i to "P<i+1>".
void renumberVerticesSequentially(QList<Vertex>& vertices);

// The ring started at `startIndex` (0 when outside the list), every member kept, then
// renumbered "P1", "P2", ... An empty list is returned unchanged.
QList<Vertex> rotatedVerticesToStartIndex(const QList<Vertex>& vertices, int startIndex);

// Position of the last vertex whose id is exactly `id` (no trimming, case kept), -1 when none.
int lastVertexIndexWithId(const QList<Vertex>& vertices, const QString& id);

} // namespace Corva
