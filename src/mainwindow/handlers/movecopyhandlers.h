#pragma once

#include "cad/edit/entitykinds.h"
#include "cad/edit/modeleditservice.h"
#include "mainwindow/handlers/editsession.h"

#include <QList>

#include <array>

namespace Corva {

// The indices a transform command acts on, one ascending list per kind in EntityKind order.
// Lists are not cleaned: invalid indices are skipped when the entities are processed.
struct TransformSelection
{
    std::array<QList<int>, kEntityKindCount> lists;

    QList<int>& operator[](EntityKind kind) { return lists[std::size_t(int(kind))]; }
    const QList<int>& operator[](EntityKind kind) const { return lists[std::size_t(int(kind))]; }
    ModelEditSelection toModelEditSelection() const;
};

// For each kind the first non-empty source among its copy-source set (when `useCopySource`),
// its canvas selection and its current index (when `useCurrent`; kinds that have one).
TransformSelection collectTransformSelection(EditSession& session, bool useCopySource,
                                             bool useCurrent);

// True (after showing the refusal) when a listed base geometry or text belongs to a road
// cross-section.
bool refuseRoadCrossSectionEdit(EditSession& session, const TransformSelection& selection);

// The move tool's result (also a nudge and the placement of a paste).
void handleMoveEntities(EditSession& session, double dx, double dy);
// The copy tool's result: displaced copies of the selected entities, which become selected.
void handleCopyEntities(EditSession& session, double dx, double dy);
// The move tool was abandoned: a pending paste placement is cancelled.
void handleMoveEntitiesCanceled(EditSession& session);

} // namespace Corva
