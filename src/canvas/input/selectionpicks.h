#pragma once

// The selection changes that picks make, as plain functions over the canvas's selection state.
// Each returns the announcements the canvas must make, in order, so that the order of the
// signals (which panels and the properties inspector depend on) is fixed here and testable
// without a widget.

#include "canvas/canvasselection.h"
#include "canvas/hit/overlapselection.h"

#include <QList>

namespace Corva {

struct SelectionAnnouncement
{
    enum Kind {
        LotSelectionChanged, // lots (ascending) and active lot
        LotClicked,
        BaseGeometryClicked,
        PolylineClicked,
        ProjectTextClicked,
        DimensionClicked,
        SurveyPointClicked,
        SupportPointCalloutClicked,
        SelectionChanged,
        Repaint,
    };
    Kind kind = SelectionChanged;
    int index = -1;
    QList<int> lots;

    bool operator==(const SelectionAnnouncement&) const = default;
};

// Clears everything when anything is selected: lot selection changed (empty, −1), the five
// clicks with −1, selection changed, repaint. Nothing when nothing was selected.
QList<SelectionAnnouncement> clearSelectionAnnounced(CanvasSelectionState& state);

// Adds one picked entity to the selection (other kinds keep theirs, except that picking a base
// geometry or polyline drops the lots, and picking a lot selects that lot alone).
QList<SelectionAnnouncement> applyPointSelectionAnnounced(CanvasSelectionState& state,
                                                          const OverlapSelectionCandidate& pick);

// Shift, Ctrl or Meta press on a picked entity: toggles it in its kind's set. The current index
// becomes the entity when added; when the current one was removed it becomes the first remaining
// member (for lots the last of the remaining lots in ascending order), or −1. Picking a lot
// clears the current base geometry and polyline; picking a polyline or base geometry empties
// the lot selection. Announcements end with repaint and selection changed.
QList<SelectionAnnouncement> toggleSelectionAnnounced(CanvasSelectionState& state,
                                                      const OverlapSelectionCandidate& pick);

// Replaces a kind's set with the indices inside [0, count).
QSet<int> rangeCheckedIndexSet(const QList<int>& indices, int count);

} // namespace Corva
