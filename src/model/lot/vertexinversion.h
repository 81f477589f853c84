#pragma once

#include "core/vertex.h"

#include <QList>

namespace Corva {

// The ring run the other way round: the first vertex stays first, then the old positions
// n-1, n-2, …, 1. Every vertex keeps all its members; bulges move so that each new side retraces
// an old side with its bulge negated. Lists of 2 vertices or fewer come back unchanged.
QList<Vertex> invertVerticesPreservingCurves(const QList<Vertex>& vertices);

} // namespace Corva
