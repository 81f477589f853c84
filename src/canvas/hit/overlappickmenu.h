#pragma once

// The rows of the pick menu that lists the entities overlapping under the cursor ("Entidades en
// este punto"): title, kind, layer and the id that finds the entity again after the modal menu
// closed. The menu itself is reached through a chooser so that tests never block on it.

#include "canvas/hit/overlapselection.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QString>

#include <functional>

namespace Corva {

class Lot;
struct LineData;
struct PolylineData;
struct SurveyPoint;

struct OverlapPickItem
{
    QString title;
    QString layer;
    QString kindLabel;
    QColor color;
    int badge = 0;     // 0 base geometry, 1 linear entity, 2 lot or base polygon, 3 survey point
    QString text;      // "N. filled template"
    QString entityId;  // compared after the menu closed
};

struct OverlapPickLists
{
    const QList<Lot>* lots = nullptr;
    const QList<LineData>* lines = nullptr;
    const QList<PolylineData>* polylines = nullptr;
    const QList<SurveyPoint>* surveyPoints = nullptr;
};

// The row of candidate `c` at `row` (0-based); an empty entityId when the index is stale.
OverlapPickItem overlapPickItem(const OverlapSelectionCandidate& c, int row, const OverlapPickLists& lists);

// The entity's current id string (base geometry id, lot uuid, polyline id, survey point uuid).
QString overlapCandidateId(const OverlapSelectionCandidate& c, const OverlapPickLists& lists);

// Shows the rows and returns the chosen row, or −1. `hovered` is told the row under the pointer
// (−1 outside the rows) while the menu is open.
using OverlapPickChooser = std::function<int(const QList<OverlapPickItem>& items, const QPoint& globalPos,
                                             const std::function<void(int row)>& hovered)>;

} // namespace Corva
