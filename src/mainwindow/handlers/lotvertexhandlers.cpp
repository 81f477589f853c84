#include "mainwindow/handlers/lotvertexhandlers.h"

#include "app/appconfig.h"
#include "cad/edit/bulgesplit.h"
#include "geo/activemeasure.h"
#include "mainwindow/documents/lotboundarystate.h"
#include "model/measure/measurepublishing.h"

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

bool validLot(const EditSession& session, int lotIndex)
{
    return lotIndex >= 0 && lotIndex < session.project().poligonos_data.size();
}

void relabel(Lot& lot)
{
    for (qsizetype i = 0; i < lot.vertices.size(); ++i) {
        lot.vertices[i].id = QStringLiteral("P%1").arg(i + 1);
    }
}

// Puts the captured sides back on the edited ring and refreshes their lengths.
void restoreSides(Lot& lot, const SavedLotBoundaryState& saved)
{
    lot.metrics_dirty = true;
    restoreBoundaryStateAfterGeometryEdit(lot, saved);
    refreshLinderoLengths(lot, lot.linderos,
                          AppConfig::instance()->formatConfig().decimales_distancia,
                          ActiveMeasure::segmentLengthFn());
}

} // namespace

void handleLotVertexInserted(EditSession& session, int lotIndex, int index, const Vec3& position)
{
    if (!validLot(session, lotIndex)) {
        return;
    }
    const SavedLotBoundaryState saved =
        captureLotBoundaryState(session.project().poligonos_data.at(lotIndex));
    session.pushUndoState();
    Lot& lot = session.project().poligonos_data[lotIndex];
    const int n = int(lot.vertices.size());
    const int k = std::clamp(index, 0, n);
    Vertex vertex;
    vertex.pos = position;
    vertex.bulge = 0.0;
    if (n > 1) {
        const int p = (n + k - 1) % n;
        const Vertex& from = lot.vertices.at(p);
        const Vertex& to = lot.vertices.at((p + 1) % n);
        const BulgeSplit split =
            splitBulgeSegmentAtClosestPoint(from.pos, to.pos, from.bulge, position);
        if (split.valid) {
            lot.vertices[p].bulge = split.firstBulge;
            vertex.pos = split.point;
            vertex.bulge = split.secondBulge;
        }
    }
    lot.insertVertex(k, vertex);
    relabel(lot);
    restoreSides(lot, saved);
    session.project().markDirty(ModelChange::All);
    session.host().syncUiFromProject();
    session.status(QStringLiteral("Vértice insertado en posición %1").arg(qint64(index) + 1),
                   3000);
}

void handleLotVertexMoved(EditSession& session, int lotIndex, int index, const Vec3& position)
{
    if (!validLot(session, lotIndex)) {
        return;
    }
    const Lot& before = session.project().poligonos_data.at(lotIndex);
    if (index < 0 || index >= before.vertices.size()) {
        return;
    }
    const SavedLotBoundaryState saved = captureLotBoundaryState(before);
    session.pushUndoState();
    Lot& lot = session.project().poligonos_data[lotIndex];
    lot.vertices[index].pos = position;
    lot.vertices[index].pos_pre_conversion.reset();
    restoreSides(lot, saved);
    session.project().markDirty(ModelChange::Geometry);
    session.host().syncUiFromProject();
    session.host().refreshAllLayoutDesignersNow();
    session.status(QStringLiteral("Vértice %1 movido").arg(index + 1), 3000);
}

void handleLotSegmentMoved(EditSession& session, int lotIndex, int sideIndex, const Vec3& start,
                           const Vec3& end)
{
    if (!validLot(session, lotIndex)) {
        return;
    }
    const Lot& before = session.project().poligonos_data.at(lotIndex);
    const int n = int(before.vertices.size());
    if (n < 3 || sideIndex < 0 || sideIndex >= n) {
        return;
    }
    const int i = sideIndex;
    const int j = i + 1 == n ? 0 : i + 1;
    const Vec3& a = before.vertices.at(i).pos;
    const Vec3& b = before.vertices.at(j).pos;
    if (std::abs(a.x - start.x) <= 1e-9 && std::abs(a.y - start.y) <= 1e-9 &&
        std::abs(b.x - end.x) <= 1e-9 && std::abs(b.y - end.y) <= 1e-9) {
        return;
    }
    const SavedLotBoundaryState saved = captureLotBoundaryState(before);
    session.pushUndoState();
    Lot& lot = session.project().poligonos_data[lotIndex];
    lot.vertices[i].pos = start;
    lot.vertices[i].pos_pre_conversion.reset();
    if (j != i) {
        lot.vertices[j].pos = end;
        lot.vertices[j].pos_pre_conversion.reset();
    }
    restoreSides(lot, saved);
    session.project().markDirty(ModelChange::All);
    session.host().syncUiFromProject();
    session.status(QStringLiteral("Lado %1 movido").arg(sideIndex + 1), 3000);
}

void handleLotVertexDeleted(EditSession& session, int lotIndex, int index)
{
    if (!validLot(session, lotIndex) ||
        session.project().poligonos_data.at(lotIndex).vertices.size() <= 3) {
        session.status(QStringLiteral("Error: El polígono necesita al menos 3 vértices"), 3000);
        return;
    }
    const Lot& before = session.project().poligonos_data.at(lotIndex);
    // A stale index (the ring changed since the canvas reported it) is refused here, before
    // the undo step, so that it neither removes a wrong vertex nor leaves an empty step.
    if (index < 0 || index >= before.vertices.size()) {
        return;
    }
    const SavedLotBoundaryState saved = captureLotBoundaryState(before);
    session.pushUndoState();
    Lot& lot = session.project().poligonos_data[lotIndex];
    lot.vertices.removeAt(index);
    relabel(lot);
    restoreSides(lot, saved);
    session.project().markDirty(ModelChange::All);
    session.host().syncUiFromProject();
    session.status(QStringLiteral("Vértice eliminado"), 3000);
}

} // namespace Corva
