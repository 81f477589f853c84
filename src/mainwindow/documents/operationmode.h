#pragma once

#include "model/lot/lot.h"
#include "model/project/project.h"

#include <QList>
#include <QString>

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

// Renumbers the vertex ids of every lot for the mode: shared numbering (one counter, equal
// positions share an id) in mode 1, or in mode 0 with the shared-vertex switch on; per-lot
// numbering otherwise. Boundary sides follow the new ids when forced or when any lot has some.
void renumberVertexIdsForMode(QList<Lot>& lots, UiOperationMode mode, bool sharedVertices,
                              bool force);

} // namespace Corva
