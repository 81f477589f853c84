// DrawingCanvas: tool switching, entity hit tests and the selection changes of picks. The rules
// live in plain functions (canvas/input, canvas/hit); these members feed them the canvas's lists
// and view and turn their results into signals.

#include "canvas/drawingcanvas.h"

#include "canvas/base/basegeometryrendercache.h"
#include "canvas/canvasgeometry.h"
#include "canvas/hit/entityhit.h"
#include "canvas/hit/pickorder.h"
#include "model/entities/linedata.h"
#include "model/entities/polylinedata.h"
#include "model/entities/textdata.h"
#include "model/entities/dimension/dimensiondata.h"
#include "model/layers/layerdef.h"
#include "model/lot/lot.h"

#include <QMouseEvent>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Corva;

namespace {

int countOfList(const auto* list)
{
    return list ? int(list->size()) : 0;
}

QRectF pickSquare(const QPointF& p, double t)
{
    return QRectF(p.x() - t, p.y() - t, 2 * t, 2 * t);
}

} // namespace

bool DrawingCanvas::isLayerPickable(const QString& layer) const
{
    if (!m_inputLayerLookup)
        return true;
    const LayerDef* def = m_inputLayerLookup(layer);
    return !def || (def->visible && !def->locked);
}

// --- Tool switching -----------------------------------------------------------------------

void DrawingCanvas::setToolMode(ToolMode mode)
{
    if (!isValidCanvasToolMode(int(mode)))
        return;
    const ToolMode old = m_toolMode;
    const CanvasToolSwitchPlan plan = planCanvasToolSwitch(old, mode, m_selection.anythingSelected(),
                                                           m_moveEntitiesPreviewActive);
    if (plan.deselectManualReference && !m_selection.manualReference.isEmpty()) {
        m_selection.manualReference.clear();
        m_selection.manualReferenceHandle = -1;
    }
    const CanvasToolTraits traits = canvasToolTraits(mode);
    if (!plan.sameTool) {
        if (plan.storeAsRepeatable)
            m_lastRepeatableTool = mode;
        m_toolMode = mode;
        if (plan.moveCanceledSignal)
            m_moveEntitiesPreviewActive = false;
        if (plan.clearSelection)
            announceSelection(clearSelectionAnnounced(m_selection));
    }
    setCursor(traits.cursor);
    if (traits.takesFocus)
        setFocus(Qt::OtherFocusReason);
    if (!plan.sameTool) {
        emit toolModeChanged(mode);
        if (plan.matchPropertiesFinished)
            emit matchPropertiesSessionFinished();
        const int method = circleMethodForTool(mode);
        if (method >= 0) {
            const QString first = m_circlePromptProvider ? m_circlePromptProvider(method) : QString();
            emit cadToolMessageRequested(first.isEmpty() ? QStringLiteral("Círculo: %1").arg(circleMethodName(method))
                                                         : QStringLiteral("Círculo: %1 — %2").arg(circleMethodName(method), first));
        }
        else if (mode == ToolMode::SquareCenterRadius)
            emit cadToolMessageRequested(QStringLiteral(
                "Cuadrado centro–radio — Marca el centro; mueve el mouse para ajustar tamaño y giro. Lado = 2 × radio."));
    }
    requestOverlayRefresh();
    if (plan.moveCanceledSignal)
        emit moveEntitiesCanceled();
}

// --- Selection ----------------------------------------------------------------------------

void DrawingCanvas::announceSelection(const QList<SelectionAnnouncement>& announcements)
{
    for (const SelectionAnnouncement& a : announcements) {
        switch (a.kind) {
        case SelectionAnnouncement::LotSelectionChanged: emit lotSelectionChanged(a.lots, a.index); break;
        case SelectionAnnouncement::LotClicked: emit lotClicked(a.index); break;
        case SelectionAnnouncement::BaseGeometryClicked: emit baseGeometryClicked(a.index); break;
        case SelectionAnnouncement::PolylineClicked: emit polylineClicked(a.index); break;
        case SelectionAnnouncement::ProjectTextClicked: emit projectTextClicked(a.index); break;
        case SelectionAnnouncement::DimensionClicked: emit dimensionClicked(a.index); break;
        case SelectionAnnouncement::SurveyPointClicked: emit surveyPointClicked(a.index); break;
        case SelectionAnnouncement::SupportPointCalloutClicked: emit supportPointCalloutClicked(a.index); break;
        case SelectionAnnouncement::SelectionChanged: emit selectionChanged(); break;
        case SelectionAnnouncement::Repaint:
            invalidateSceneImage();
            update();
            break;
        }
    }
}

void DrawingCanvas::clearSelection()
{
    announceSelection(clearSelectionAnnounced(m_selection));
}

void DrawingCanvas::applyPointSelection(const OverlapSelectionCandidate& pick)
{
    if (pick.index < 0)
        return;
    announceSelection(applyPointSelectionAnnounced(m_selection, pick));
}

void DrawingCanvas::setSelectedPolylineIndices(const QList<int>& indices)
{
    m_selection.polylines.selected = rangeCheckedIndexSet(indices, countOfList(m_polylines));
    invalidateSceneImage();
    update();
    emit selectionChanged();
}

void DrawingCanvas::setSelectedBaseGeometryIndices(const QList<int>& indices)
{
    syncBaseGeometryIndexReferences(m_baseGeometries);
    m_selection.baseGeometries.selected = rangeCheckedIndexSet(indices, countOfList(m_baseGeometries));
    invalidateSceneImage();
    update();
    emit selectionChanged();
}

void DrawingCanvas::setSelectedProjectTextIndices(const QList<int>& indices)
{
    m_selection.projectTexts.selected = rangeCheckedIndexSet(indices, countOfList(m_projectTexts));
    invalidateSceneImage();
    update();
    emit selectionChanged();
}

void DrawingCanvas::setSelectedDimensionIndices(const QList<int>& indices)
{
    m_selection.dimensions.selected = rangeCheckedIndexSet(indices, countOfList(m_projectDimensions));
    invalidateSceneImage();
    update();
    emit selectionChanged();
}

// --- Hit tests ----------------------------------------------------------------------------

double DrawingCanvas::selectionToleranceWorld() const
{
    return 8.0 / std::max(std::abs(m_view.scale()), 1e-9);
}

QList<int> DrawingCanvas::hitTestBaseGeometryCandidates(const QPointF& p, double t,
                                                        QHash<int, double>* distances) const
{
    if (!m_baseGeometries)
        return {};
    const double s = m_view.scale();
    QHash<int, double> best;
    const QList<int> candidates = queryBaseGeometryCandidateIndices(pickSquare(p, t));
    const QList<BaseGeometryRenderCacheEntry>& entries = m_baseRenderCache.entries();
    for (int i : candidates) {
        if (i < 0 || i >= m_baseGeometries->size())
            continue;
        const LineData& line = m_baseGeometries->at(i);
        if (!line.is_visible || line.vertices.isEmpty() || !isLayerPickable(line.layer))
            continue;
        const BaseGeometryRenderCacheEntry* entry = i < entries.size() && entries[i].prepared ? &entries[i] : nullptr;
        pickBaseGeometry(line, entry, i, p, t, s, best);
    }
    const QList<int> order = orderedPickIndices(best, s);
    if (distances)
        for (int i : order)
            distances->insert(i, best.value(i));
    return order;
}

QList<int> DrawingCanvas::hitTestPolylineCandidates(const QPointF& p, double t,
                                                    QHash<int, double>* distances) const
{
    if (!m_polylines)
        return {};
    m_polylinePickIndex.rebuildIfNeeded(m_polylines, m_geometryRevision);
    QHash<int, double> best;
    for (int i : m_polylinePickIndex.query(pickSquare(p, t))) {
        if (i < 0 || i >= m_polylines->size())
            continue;
        const PolylineData& pl = m_polylines->at(i);
        if (!pl.is_visible || pl.points.size() < 2 || !isLayerPickable(pl.layer))
            continue;
        pickPolyline(pl, polylineClosedByPoints(pl), i, p, t, best);
    }
    const QList<int> order = orderedPickIndices(best, m_view.scale());
    if (distances)
        for (int i : order)
            distances->insert(i, best.value(i));
    return order;
}

namespace {

int selectedAmongHits(const QList<int>& hits, const KindSelection& kind)
{
    if (hits.isEmpty())
        return -1;
    if (kind.active >= 0 && kind.selected.contains(kind.active) && hits.contains(kind.active))
        return kind.active;
    for (int i : hits)
        if (kind.selected.contains(i))
            return i;
    return -1;
}

} // namespace

int DrawingCanvas::selectedBaseGeometryAt(const QPointF& p, double t) const
{
    return selectedAmongHits(hitTestBaseGeometryCandidates(p, t), m_selection.baseGeometries);
}

int DrawingCanvas::selectedPolylineAt(const QPointF& p, double t) const
{
    return selectedAmongHits(hitTestPolylineCandidates(p, t), m_selection.polylines);
}

QList<int> DrawingCanvas::hitTestLotCandidates(const QPointF& p, double t) const
{
    QList<OverlapSelectionCandidate> scored;
    if (!m_lots)
        return {};
    OverlapScoreInputs in{m_view.scale(), t, m_toggles.lineweightDisplay, devicePixelRatioF()};
    for (int i : queryLotCandidateIndices(pickSquare(p, t))) {
        if (i < 0 || i >= m_lots->size())
            continue;
        const Lot& lot = m_lots->at(i);
        if (!lot.is_visible)
            continue;
        const double d = distancePointToVertexChain(p, lot.vertices, true);
        addOverlapCandidate(scored, in, OverlapSelectionCandidate::Lot, i, d,
                            pointInPolygonInclusive(p, lot.vertices), lot.stroke_width);
    }
    orderOverlapCandidates(scored, false);
    QList<int> out;
    for (const auto& c : scored)
        out.append(c.index);
    return out;
}

int DrawingCanvas::hitTestLot(const QPointF& p) const
{
    const QList<int> hits = hitTestLotCandidates(p, selectionToleranceWorld());
    return hits.isEmpty() ? -1 : hits.first();
}

QList<OverlapSelectionCandidate> DrawingCanvas::hitTestOverlapSelectionCandidates(
    const QPointF& p, double t, bool annotations, bool nearestOnly, bool surveyPoints) const
{
    Q_UNUSED(annotations);
    Q_UNUSED(surveyPoints);
    QList<OverlapSelectionCandidate> out;
    const OverlapScoreInputs in{m_view.scale(), t, m_toggles.lineweightDisplay, devicePixelRatioF()};
    auto layerWidth = [this](const QString& layer, double* storage) -> const double* {
        if (!m_inputLayerLookup)
            return nullptr;
        const LayerDef* def = m_inputLayerLookup(layer);
        if (!def)
            return nullptr;
        *storage = def->stroke_width;
        return storage;
    };
    QHash<int, double> dist;
    for (int i : hitTestPolylineCandidates(p, t, &dist)) {
        const PolylineData& pl = m_polylines->at(i);
        const double d = dist.value(i);
        double lw = 0;
        addOverlapCandidate(out, in, OverlapSelectionCandidate::Polyline, i,
                            d < 0 ? std::numeric_limits<double>::infinity() : d, d < 0,
                            overlapStrokeWidth(pl.stroke_width, layerWidth(pl.layer, &lw)));
    }
    dist.clear();
    for (int i : hitTestBaseGeometryCandidates(p, t, &dist)) {
        const LineData& line = m_baseGeometries->at(i);
        const double d = dist.value(i);
        double lw = 0;
        addOverlapCandidate(out, in, OverlapSelectionCandidate::BaseGeometry, i,
                            d < 0 ? std::numeric_limits<double>::infinity() : d, d < 0,
                            overlapStrokeWidth(line.stroke_width, layerWidth(line.layer, &lw)));
    }
    if (m_lots) {
        for (int i : queryLotCandidateIndices(pickSquare(p, t))) {
            if (i < 0 || i >= m_lots->size())
                continue;
            const Lot& lot = m_lots->at(i);
            if (!lot.is_visible)
                continue;
            addOverlapCandidate(out, in, OverlapSelectionCandidate::Lot, i,
                                distancePointToVertexChain(p, lot.vertices, true),
                                pointInPolygonInclusive(p, lot.vertices),
                                overlapStrokeWidth(lot.stroke_width, nullptr));
        }
    }
    orderOverlapCandidates(out, nearestOnly);
    return out;
}

// --- Snapping -----------------------------------------------------------------------------

void DrawingCanvas::applySnapSwitch(bool SnapSwitches::*field, bool on, int kind)
{
    if (m_snapSwitches.*field == on)
        return;
    m_snapSwitches.*field = on;
    if (!on && (kind < 0 || snapResultUsesKind(m_snapResult, kind)))
        m_snapResult = SnapResult{};
    requestOverlayRefresh();
}

void DrawingCanvas::setSnapEnabled(bool on) { applySnapSwitch(&SnapSwitches::enabled, on, -1); }
void DrawingCanvas::setSnapToGrid(bool on) { applySnapSwitch(&SnapSwitches::grid, on, 1); }
void DrawingCanvas::setSnapToVertices(bool on) { applySnapSwitch(&SnapSwitches::vertices, on, 2); }
void DrawingCanvas::setSnapToMidpoints(bool on) { applySnapSwitch(&SnapSwitches::midpoints, on, 3); }
void DrawingCanvas::setSnapToSegments(bool on) { applySnapSwitch(&SnapSwitches::segments, on, 4); }
void DrawingCanvas::setSnapToIntersections(bool on) { applySnapSwitch(&SnapSwitches::intersections, on, 5); }
void DrawingCanvas::setSnapToPerpendicular(bool on) { applySnapSwitch(&SnapSwitches::perpendicular, on, 6); }
void DrawingCanvas::setSnapToExtension(bool on) { applySnapSwitch(&SnapSwitches::extension, on, 7); }

void DrawingCanvas::rebuildSnapIndexIfNeeded()
{
    if (m_snapIndex && !m_snapIndexDirty)
        return;
    if (!m_snapIndex)
        m_snapIndex = std::make_unique<SnapSpatialIndex>();
    m_snapIndex->rebuild({}, m_baseGeometries, m_surveyPoints, m_polylines, m_lots, {}, {}, nullptr);
    m_snapIndexDirty = false;
}

DrawingCanvas::SnapResult DrawingCanvas::getSnapTarget(const QPointF& world, bool objectSnap,
                                                       const std::optional<QPointF>& from)
{
    if (m_snapSwitches.enabled)
        rebuildSnapIndexIfNeeded();
    static const SnapSpatialIndex kEmpty;
    SnapTargetQuery q;
    q.cursor = world;
    q.viewScale = m_view.scale();
    q.objectSnap = objectSnap;
    q.from = from;
    return resolveSnapTarget(m_snapIndex ? *m_snapIndex : kEmpty, m_snapSwitches, q);
}

// --- Mouse events -------------------------------------------------------------------------

PressState DrawingCanvas::pressState() const
{
    PressState s;
    s.tool = m_toolMode;
    s.manualReferenceSelected = !m_selection.manualReference.isEmpty();
    return s;
}

void DrawingCanvas::inputPress(QMouseEvent* event)
{
    PressContext c;
    c.button = event->button();
    c.modifiers = event->modifiers();
    c.state = pressState();
    runPressChain(c);
    const QPointF screen = event->position();
    const QPointF world = m_view.screenToWorld(screen);
    bool passOn = false;
    for (const PressAction& a : c.actions) {
        switch (a.kind) {
        case PressAction::DeselectManualReference:
            m_selection.manualReference.clear();
            m_selection.manualReferenceHandle = -1;
            update();
            break;
        case PressAction::CommandCancelKey: emit commandKeyPressed(QString(QChar(0x18))); break;
        case PressAction::FocusCanvas: setFocus(Qt::MouseFocusReason); break;
        case PressAction::SetTool: setToolMode(ToolMode(a.value)); break;
        case PressAction::CancelCurrentTool: cancelCurrentTool(); break;
        case PressAction::RasterMessage: emit rasterToolMessageRequested(a.text, a.value); break;
        case PressAction::WidgetContextMenu: {
            const QPointF sp = screen;
            emit customContextMenuRequested(QPoint(int(std::clamp(std::round(sp.x()), -2147483648.0, 2147483647.0)),
                                                   int(std::clamp(std::round(sp.y()), -2147483648.0, 2147483647.0))));
            break;
        }
        case PressAction::CanvasContextMenu:
            emit canvasContextMenuRequested(event->globalPosition().toPoint(), hitTestLot(world), world);
            break;
        case PressAction::LeftToTool:
            if (a.index == 3)
                selectionPress(world, event->modifiers());
            break;
        case PressAction::StartPan:
            m_panDragActive = true;
            m_panDragLast = screen;
            m_panQuantizer.reset();
            setCursor(Qt::ClosedHandCursor);
            break;
        case PressAction::Repaint: update(); break;
        case PressAction::Accept: event->accept(); break;
        case PressAction::PassToWidget: passOn = true; break;
        default:
            // Gestures of tools whose state the canvas does not hold yet (urban-layout sessions,
            // typed input, raster tools) are never started, so their actions cannot arise.
            break;
        }
    }
    if (c.actions.isEmpty() || passOn)
        QOpenGLWidget::mousePressEvent(event);
}

void DrawingCanvas::selectionPress(const QPointF& world, Qt::KeyboardModifiers modifiers)
{
    const QList<OverlapSelectionCandidate> candidates =
        hitTestOverlapSelectionCandidates(world, selectionToleranceWorld(), true, false, false);
    const bool additive = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier);
    if (additive && !candidates.isEmpty()) {
        announceSelection(toggleSelectionAnnounced(m_selection, candidates.first()));
        return;
    }
    m_pendingClick = true;
    m_pendingClickScreen = m_view.worldToScreen(world);
    m_pendingClickPick = candidates.isEmpty() ? OverlapSelectionCandidate{OverlapSelectionCandidate::BaseGeometry, -1, 0.0}
                                              : candidates.first();
}

void DrawingCanvas::handleCursorMove(const QPointF& screen, Qt::KeyboardModifiers modifiers)
{
    Q_UNUSED(modifiers);
    const QPointF world = m_view.screenToWorld(screen);
    m_snapResult = getSnapTarget(world, true);
    if (m_toolMode != ToolMode::Select)
        return;
    const QList<OverlapSelectionCandidate> candidates =
        hitTestOverlapSelectionCandidates(world, selectionToleranceWorld(), false, true, false);
    const OverlapSelectionCandidate hover = candidates.isEmpty()
                                                ? OverlapSelectionCandidate{OverlapSelectionCandidate::BaseGeometry, -1, 0.0}
                                                : candidates.first();
    if (hover.type != m_hover.type || hover.index != m_hover.index) {
        m_hover = hover;
        requestOverlayRefresh();
    }
}

void DrawingCanvas::inputMove(QMouseEvent* event)
{
    if (m_panDragActive) {
        const QPointF delta = event->position() - m_panDragLast;
        m_panDragLast = event->position();
        panBy(delta);
        event->accept();
        return;
    }
    handleCursorMove(event->position(), event->modifiers());
    QOpenGLWidget::mouseMoveEvent(event);
}

void DrawingCanvas::inputRelease(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton && m_panDragActive) {
        m_panDragActive = false;
        setCursor(canvasToolTraits(m_toolMode).cursor);
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && m_pendingClick) {
        m_pendingClick = false;
        // A click (the pointer stayed within 4 px): the entity under the press becomes the
        // selection, an empty spot clears it.
        const QPointF d = event->position() - m_pendingClickScreen;
        if (std::hypot(d.x(), d.y()) <= 4.0) {
            clearSelection();
            if (m_pendingClickPick.index >= 0)
                applyPointSelection(m_pendingClickPick);
        }
        event->accept();
        return;
    }
    QOpenGLWidget::mouseReleaseEvent(event);
}
