#include "model/lot/annotation/lotannotationtransform.h"

#include "model/lot/lot.h"

#include <cmath>

namespace Corva::LotAnnotationEditing {

namespace {

bool usable(const QTransform& t)
{
    if (!t.isAffine())
        return false;
    const double entries[] = {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(),
                              t.m23(), t.m31(), t.m32(), t.m33()};
    for (double e : entries) {
        if (!std::isfinite(e))
            return false;
    }
    return std::fabs(t.determinant()) > 1e-12;
}

bool hasManualPlacements(const Lot& lot)
{
    return lot.annotation_document && !lot.annotation_document->isEmpty();
}

} // namespace

bool transform(Lot& lot, const QList<Vertex>& newRing, const QTransform& t)
{
    if (!usable(t))
        return false;
    if (!hasManualPlacements(lot)) {
        lot.setVertices(newRing);
        return true;
    }
    if (newRing.size() != lot.vertices.size())
        return false;
    for (qsizetype i = 0; i < newRing.size(); ++i) {
        const Vertex& before = lot.vertices.at(i);
        const Vertex& after = newRing.at(i);
        const QPointF mapped = t.map(QPointF(before.pos.x, before.pos.y));
        if (std::hypot(mapped.x() - after.pos.x, mapped.y() - after.pos.y) > 1e-6 ||
            before.qa_vertex_id != after.qa_vertex_id || before.id != after.id ||
            before.pos.z != after.pos.z || before.bulge != after.bulge)
            return false;
    }
    // The placements are stored in the annotation engine's own form; without the engine they
    // cannot be re-placed, so the caller decides (the world shift installs the ring and
    // reports the lot).
    return false;
}

} // namespace Corva::LotAnnotationEditing
