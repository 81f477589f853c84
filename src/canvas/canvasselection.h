#pragma once

// Active index and selected index set of every entity kind the canvas shows. Indices point into
// the project's lists, which the main window hands over again after every change; the setters
// bring them back into range instead of failing, so that no selection ever keeps an index
// outside its list.

#include <QList>
#include <QSet>
#include <QString>

namespace Corva {

struct KindSelection
{
    int active = -1;
    QSet<int> selected;
};

// Removes every element < 0 or >= count; the others stay.
void pruneIndexSet(QSet<int>& set, int count);
// The set as an ascending list.
QList<int> sortedIndexVector(const QSet<int>& set);
// index when 0 <= index < count, else −1.
int rangeCheckedIndex(int index, int count);

class CanvasSelectionState
{
public:
    KindSelection lots;
    KindSelection baseGeometries;
    KindSelection polylines;
    KindSelection projectTexts;
    KindSelection dimensions;
    QSet<int> surveyPoints;
    QSet<int> supportPointCallouts;
    int activeSupportPointCallout = -1;
    // The selected manual raster reference image (empty = none) and its grabbed handle.
    QString manualReference;
    int manualReferenceHandle = -1;

    // The seven sets plus each active lot, polyline, base geometry, CAD text and dimension that
    // is not in its own set: what the painters highlight.
    int visualCount() const;
    // More than 30 highlighted entities: painters and grip tests switch to their bulk forms.
    bool isBulkVisualMode() const { return visualCount() > 30; }
    // Any set non-empty, any of the five active indices ≥ 0, or a manual reference selected.
    bool anythingSelected() const;
    // Empties every set, resets every active index and the manual reference.
    void clearAll();

    // List hand-over rules; `count` < 0 is never passed (a null list is count 0).
    void lotsHandedOver(int count, int wantedActive);
    // A geometry list without remapping keeps an out-of-range active index at −1: nothing becomes
    // active merely because a list arrived.
    void baseGeometriesHandedOver(int count, bool remapped);
    void polylinesHandedOver(int count);
    void projectTextsHandedOver(int count);
    void dimensionsHandedOver(int count);
    void surveyPointsHandedOver(int count);
    void supportPointCalloutsHandedOver(int count);

    // Active-index setters: range-checked (−1 when outside); true when the stored value changed.
    static bool setActive(KindSelection& kind, int index, int count);
};

} // namespace Corva
