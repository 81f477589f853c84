#include "canvas/canvasselection.h"

#include <algorithm>

namespace Corva {

void pruneIndexSet(QSet<int>& set, int count)
{
    for (auto it = set.begin(); it != set.end();) {
        if (*it < 0 || *it >= count)
            it = set.erase(it);
        else
            ++it;
    }
}

QList<int> sortedIndexVector(const QSet<int>& set)
{
    QList<int> out(set.cbegin(), set.cend());
    std::sort(out.begin(), out.end());
    return out;
}

int rangeCheckedIndex(int index, int count)
{
    return index >= 0 && index < count ? index : -1;
}

namespace {

void clearKind(KindSelection& k)
{
    k.active = -1;
    k.selected.clear();
}

} // namespace

void CanvasSelectionState::lotsHandedOver(int count, int wantedActive)
{
    if (count <= 0) {
        clearKind(lots);
        return;
    }
    lots.active = rangeCheckedIndex(wantedActive, count);
    pruneIndexSet(lots.selected, count);
}

void CanvasSelectionState::baseGeometriesHandedOver(int count, bool remapped)
{
    if (count <= 0) {
        clearKind(baseGeometries);
        return;
    }
    if (!remapped)
        baseGeometries.active = rangeCheckedIndex(baseGeometries.active, count);
    pruneIndexSet(baseGeometries.selected, count);
}

void CanvasSelectionState::polylinesHandedOver(int count)
{
    if (count <= 0) {
        clearKind(polylines);
        return;
    }
    if (polylines.active >= count)
        polylines.active = count - 1;
    pruneIndexSet(polylines.selected, count);
}

void CanvasSelectionState::projectTextsHandedOver(int count)
{
    if (count <= 0) {
        clearKind(projectTexts);
        return;
    }
    pruneIndexSet(projectTexts.selected, count);
}

void CanvasSelectionState::dimensionsHandedOver(int count)
{
    if (count <= 0) {
        clearKind(dimensions);
        return;
    }
    if (dimensions.active >= count)
        dimensions.active = count - 1;
    pruneIndexSet(dimensions.selected, count);
}

void CanvasSelectionState::surveyPointsHandedOver(int count)
{
    pruneIndexSet(surveyPoints, std::max(count, 0));
}

void CanvasSelectionState::supportPointCalloutsHandedOver(int count)
{
    pruneIndexSet(supportPointCallouts, std::max(count, 0));
}

bool CanvasSelectionState::setActive(KindSelection& kind, int index, int count)
{
    const int v = rangeCheckedIndex(index, count);
    if (v == kind.active)
        return false;
    kind.active = v;
    return true;
}

namespace {

int activeOutsideSet(const KindSelection& k)
{
    return k.active >= 0 && !k.selected.contains(k.active) ? 1 : 0;
}

} // namespace

int CanvasSelectionState::visualCount() const
{
    int n = int(lots.selected.size() + baseGeometries.selected.size() + polylines.selected.size()
                + projectTexts.selected.size() + dimensions.selected.size() + surveyPoints.size()
                + supportPointCallouts.size());
    n += activeOutsideSet(lots) + activeOutsideSet(polylines) + activeOutsideSet(baseGeometries)
         + activeOutsideSet(projectTexts) + activeOutsideSet(dimensions);
    return n;
}

bool CanvasSelectionState::anythingSelected() const
{
    if (!manualReference.isEmpty())
        return true;
    for (const KindSelection* k : {&lots, &baseGeometries, &polylines, &projectTexts, &dimensions})
        if (k->active >= 0 || !k->selected.isEmpty())
            return true;
    return !surveyPoints.isEmpty() || !supportPointCallouts.isEmpty();
}

void CanvasSelectionState::clearAll()
{
    for (KindSelection* k : {&lots, &baseGeometries, &polylines, &projectTexts, &dimensions})
        clearKind(*k);
    surveyPoints.clear();
    supportPointCallouts.clear();
    activeSupportPointCallout = -1;
    manualReference.clear();
    manualReferenceHandle = -1;
}

} // namespace Corva
