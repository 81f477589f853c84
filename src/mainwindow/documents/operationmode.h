#pragma once

#include "model/lot/lot.h"
#include "model/project/project.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace Corva {

// The mode the window shows: 0 Perimétrico, 1 Subdivisión, 2 Lotización. The project numbers
// the same modes 0 perimetric, 1 urban layout, 2 subdivision: conversions swap 1 and 2.
enum class UiOperationMode : int { Perimetrico = 0, Subdivision = 1, Lotizacion = 2 };

UiOperationMode uiModeFromProject(ProjectOperationMode mode);
ProjectOperationMode projectModeFromUi(UiOperationMode mode);
QString operationModeLabel(UiOperationMode mode);

// Lot numbers across a change of mode: entering a subdivision-type mode (1 or 2) from 0 copies
// an empty "sublote" from "lote"; leaving for 0 copies an empty "lote" from "sublote". Between
// 1 and 2 nothing changes. Returns whether a lot changed.
bool applyLotNumberTransition(QList<Lot>& lots, UiOperationMode previous, UiOperationMode next);

// A lot's boundary sides captured before its vertex ids change, so that they can be carried
// over to the new ids by position.
struct SavedLotBoundaryState
{
    QString uuid;
    QHash<QString, Vec3> positions; // trimmed id -> position (a later duplicate wins)
    QMap<QString, LinderoInfo> linderos;
    QMap<QString, QStringList> colindantesPorTramo;
};

SavedLotBoundaryState captureLotBoundaryState(const Lot& lot);
// Maps the captured sides onto the lot's current ids: sides (and sub-sections) whose both
// ends are found again by position (within 1e-5 in east, north and elevation) keep their
// data under the new ids; the others are dropped.
void restoreLotBoundaryState(Lot& lot, const SavedLotBoundaryState& saved);

// Renumbers the vertex ids of every lot for the mode: shared numbering (one counter, equal
// positions share an id) in mode 1, or in mode 0 with the shared-vertex switch on; per-lot
// numbering otherwise. Boundary sides follow the new ids when forced or when any lot has some.
void renumberVertexIdsForMode(QList<Lot>& lots, UiOperationMode mode, bool sharedVertices,
                              bool force);

} // namespace Corva
