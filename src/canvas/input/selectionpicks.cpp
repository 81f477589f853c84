#include "canvas/input/selectionpicks.h"

namespace Corva {

namespace {

using A = SelectionAnnouncement;

} // namespace

QList<SelectionAnnouncement> clearSelectionAnnounced(CanvasSelectionState& state)
{
    if (!state.anythingSelected())
        return {};
    state.clearAll();
    return {A{A::LotSelectionChanged, -1, {}}, A{A::BaseGeometryClicked, -1, {}},
            A{A::PolylineClicked, -1, {}},      A{A::ProjectTextClicked, -1, {}},
            A{A::DimensionClicked, -1, {}},     A{A::SupportPointCalloutClicked, -1, {}},
            A{A::SelectionChanged, -1, {}},     A{A::Repaint, -1, {}}};
}

QList<SelectionAnnouncement> applyPointSelectionAnnounced(CanvasSelectionState& state,
                                                          const OverlapSelectionCandidate& pick)
{
    QList<A> out;
    const int i = pick.index;
    switch (pick.type) {
    case OverlapSelectionCandidate::BaseGeometry:
    case OverlapSelectionCandidate::Polyline:
        if (!state.lots.selected.isEmpty() || state.lots.active >= 0) {
            state.lots.selected.clear();
            state.lots.active = -1;
            out.append(A{A::LotSelectionChanged, -1, {}});
        }
        if (pick.type == OverlapSelectionCandidate::Polyline) {
            state.polylines.active = i;
            state.polylines.selected.insert(i);
            out.append(A{A::PolylineClicked, i, {}});
        } else {
            state.baseGeometries.active = i;
            state.baseGeometries.selected.insert(i);
            out.append(A{A::BaseGeometryClicked, i, {}});
        }
        break;
    case OverlapSelectionCandidate::Lot:
        state.clearAll();
        state.lots.active = i;
        state.lots.selected.insert(i);
        out.append(A{A::LotClicked, i, {}});
        out.append(A{A::LotSelectionChanged, i, sortedIndexVector(state.lots.selected)});
        break;
    case OverlapSelectionCandidate::ProjectText:
        state.projectTexts.active = i;
        state.projectTexts.selected.insert(i);
        out.append(A{A::ProjectTextClicked, i, {}});
        break;
    case OverlapSelectionCandidate::Dimension:
        state.dimensions.active = i;
        state.dimensions.selected.insert(i);
        out.append(A{A::DimensionClicked, i, {}});
        break;
    case OverlapSelectionCandidate::SurveyPoint:
        state.surveyPoints.insert(i);
        out.append(A{A::SurveyPointClicked, i, {}});
        break;
    case OverlapSelectionCandidate::SupportPointCallout:
        state.supportPointCallouts.insert(i);
        out.append(A{A::SupportPointCalloutClicked, i, {}});
        break;
    }
    out.append(A{A::Repaint, -1, {}});
    out.append(A{A::SelectionChanged, -1, {}});
    return out;
}

namespace {

// Toggles `index` in `kind`; returns the resulting current index.
int toggleKind(KindSelection& kind, int index)
{
    if (kind.selected.contains(index)) {
        kind.selected.remove(index);
        if (kind.active == index) {
            const QList<int> rest = sortedIndexVector(kind.selected);
            kind.active = rest.isEmpty() ? -1 : rest.first();
        }
    } else {
        kind.selected.insert(index);
        kind.active = index;
    }
    return kind.active;
}

void dropLots(CanvasSelectionState& state, QList<A>& out)
{
    state.lots.selected.clear();
    state.lots.active = -1;
    out.append(A{A::LotSelectionChanged, -1, {}});
}

} // namespace

QList<SelectionAnnouncement> toggleSelectionAnnounced(CanvasSelectionState& state,
                                                      const OverlapSelectionCandidate& pick)
{
    QList<A> out;
    const int i = pick.index;
    if (i < 0)
        return out;
    switch (pick.type) {
    case OverlapSelectionCandidate::SupportPointCallout:
        if (!state.supportPointCallouts.remove(i))
            state.supportPointCallouts.insert(i);
        out.append(A{A::SupportPointCalloutClicked, i, {}});
        break;
    case OverlapSelectionCandidate::Dimension:
        out.append(A{A::DimensionClicked, toggleKind(state.dimensions, i), {}});
        break;
    case OverlapSelectionCandidate::SurveyPoint:
        // The receiver toggles the point (it keeps the survey selection in step with its table).
        out.append(A{A::SurveyPointClicked, i, {}});
        break;
    case OverlapSelectionCandidate::Lot: {
        state.baseGeometries.active = -1;
        state.polylines.active = -1;
        KindSelection& lots = state.lots;
        if (lots.selected.remove(i)) {
            if (lots.active == i) {
                const QList<int> rest = sortedIndexVector(lots.selected);
                lots.active = rest.isEmpty() ? -1 : rest.last();
            }
        } else {
            lots.selected.insert(i);
            lots.active = i;
        }
        out.append(A{A::LotClicked, i, {}});
        out.append(A{A::LotSelectionChanged, lots.active, sortedIndexVector(lots.selected)});
        out.append(A{A::PolylineClicked, -1, {}});
        out.append(A{A::BaseGeometryClicked, -1, {}});
        break;
    }
    case OverlapSelectionCandidate::Polyline:
        dropLots(state, out);
        out.append(A{A::PolylineClicked, toggleKind(state.polylines, i), {}});
        out.append(A{A::BaseGeometryClicked, -1, {}});
        break;
    case OverlapSelectionCandidate::BaseGeometry:
        dropLots(state, out);
        state.polylines.active = -1;
        out.append(A{A::PolylineClicked, -1, {}});
        out.append(A{A::BaseGeometryClicked, toggleKind(state.baseGeometries, i), {}});
        break;
    case OverlapSelectionCandidate::ProjectText:
        out.append(A{A::ProjectTextClicked, toggleKind(state.projectTexts, i), {}});
        break;
    }
    out.append(A{A::Repaint, -1, {}});
    out.append(A{A::SelectionChanged, -1, {}});
    return out;
}

QSet<int> rangeCheckedIndexSet(const QList<int>& indices, int count)
{
    QSet<int> out;
    for (int i : indices)
        if (i >= 0 && i < count)
            out.insert(i);
    return out;
}

} // namespace Corva
