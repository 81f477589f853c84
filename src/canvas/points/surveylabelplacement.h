#pragma once

// Survey point labels on the canvas: the eight slots around a group's anchor, the label box of
// a slot in world units, the greedy choice of slots that avoids labels already placed, and the
// point pick. World y points north. Pure values and functions: the canvas keeps the memos and
// emits what `SurveyLabelPlacementResult` lists.

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <utility>

namespace Corva {

struct SurveyPoint;

// Slot k's offset direction (not normalised) and horizontal alignment; a slot below 0 takes
// slot 0's, above 7 slot 7's direction with right alignment.
QPointF surveyLabelSlotDirection(int slot);
Qt::Alignment surveyLabelSlotAlignment(int slot);

// The label box of a group: at the manual point anchor + centroidOffset + manualOffset
// (centred) or at anchor + gap × the slot's direction with its alignment; normalised.
QRectF surveyGroupLabelWorldRect(const QPointF& anchor, bool manual, const QPointF& centroidOffset,
                                 const QPointF& manualOffset, int slot, double gap, double width, double height,
                                 Qt::Alignment* alignment = nullptr);

// One label to place: its first point's id and stored slots, its box measure and whether the
// user placed it by hand.
struct SurveyLabelCandidate
{
    QString firstId;
    QStringList memberIds;
    QList<int> memberGroupSlots; // the members' "label_group_slot", parallel to memberIds
    int storedSlot = -1;         // F's "label_slot"
    int storedGroupSlot = -1;    // F's "label_group_slot"
    bool manual = false;
    QPointF anchor;
    QPointF centroidOffset;
    QPointF manualOffset;
    bool hasText = true;
    double width = 0.0;  // world box size and gap, measured at the placement scale
    double height = 0.0;
    double gap = 0.0;
    double margin = 0.0;
};

struct SurveyLabelPlacementResult
{
    QList<int> chosenSlots; // per candidate, −1 … 7 (−1 only for manual labels)
    QList<std::pair<QString, int>> slotAssignments;      // (first id, slot)
    QList<std::pair<QString, int>> groupSlotAssignments; // (member id, group slot)
};

// Seeds slots from the points and the memos, then places pending labels greedily in list order
// (slots 0..7, the first box that meets no placed box; slot 0 when all collide). With
// `remember` clear pending labels take slot 0 and the memos stay untouched.
SurveyLabelPlacementResult placeSurveyLabels(const QList<SurveyLabelCandidate>& candidates,
                                             QHash<QString, int>& slotMemo, QHash<QString, int>& groupSlotMemo,
                                             bool remember, double defaultTextHeight);

// The key that makes coincident points count once in a pick: "x:y" of the coordinates in
// micro-units rounded half away from zero. Rounded in 64 bits (UTM coordinates in micro-units
// exceed 32 bits); a non-finite coordinate keys as "inf", "-inf" or "nan" instead of reaching
// the rounding, and magnitudes beyond 64 bits keep their full decimal digits.
QString surveyPointCoordinateKey(double x, double y);

// The nearest visible point within the tolerance (strictly nearer wins; coincident points count
// once, the earliest standing for all); −1 when none. `pickable` says whether a point's layer
// allows picking (null: every layer). Non-finite positions or distances never match.
int nearestSurveyPoint(const QList<SurveyPoint>& points, const QPointF& world, double tolerance, bool prefilter,
                       const std::function<bool(const SurveyPoint&)>& pickable = {});

} // namespace Corva
