#include "model/lot/linderopathids.h"

#include "model/lot/lot.h"
#include "model/lot/measuredsegmentlength.h"
#include "model/lot/vertexsequence.h"

#include <cmath>

namespace Corva {

namespace {

// Length of a ring-order path, every side measured from its first vertex.
double pathLength(const QList<Vertex>& vertices, const QStringList& path,
                  const SegmentLengthFunction& measure)
{
    double total = 0.0;
    for (qsizetype k = 0; k + 1 < path.size(); ++k) {
        const int a = lastVertexIndexWithId(vertices, path[k]);
        const int b = lastVertexIndexWithId(vertices, path[k + 1]);
        if (a < 0 || b < 0)
            continue;
        total +=
            measure ? measure(vertices[a], vertices[b]) : vertices[a].segmentLengthTo(vertices[b]);
    }
    return total;
}

} // namespace

QStringList linderoPathIds(const Lot& lot, const LinderoInfo& lindero)
{
    const QStringList forward = lot.computePathIdsFollowingRing(lindero.start_id, lindero.end_id);
    const qsizetype ringSides = lot.vertices.size();
    if (forward.size() < 2 || lindero.tramos < 1 || lindero.start_id == lindero.end_id ||
        ringSides - (forward.size() - 1) != lindero.tramos)
        return forward;

    const QStringList reversed = lot.computePathIdsFollowingRing(lindero.end_id, lindero.start_id);
    if (forward.size() != lindero.tramos + 1)
        return reversed;
    if (lindero.distancia <= 0.0)
        return forward;
    const SegmentLengthFunction measure = resolveSegmentLengthFunction({});
    const double dForward =
        std::abs(pathLength(lot.vertices, forward, measure) - lindero.distancia);
    const double dReversed =
        std::abs(pathLength(lot.vertices, reversed, measure) - lindero.distancia);
    return dReversed < dForward ? reversed : forward;
}

} // namespace Corva
