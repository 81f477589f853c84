// DrawingCanvas: tool switching, entity hit tests and the selection changes of picks. The rules
// live in plain functions (canvas/input, canvas/hit); these members feed them the canvas's lists
// and view and turn their results into signals.

#include "canvas/drawingcanvas.h"

#include "canvas/base/basegeometryrendercache.h"
#include "canvas/canvasgeometry.h"
#include "canvas/hit/entityhit.h"
#include "canvas/hit/pickorder.h"
#include "cad/construct/relativeortho.h"
#include "model/entities/linedata.h"
#include "model/entities/polylinedata.h"
#include "model/entities/textdata.h"
#include "model/entities/dimension/dimensiondata.h"
#include "model/layers/layerdef.h"
#include "model/lot/lot.h"
#include "model/entities/surveypoint.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QPainter>
#include <QSet>
#include <QTimer>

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

// The hits in pick order, copied into the caller's distance map when it asked for one.
QList<int> orderedPicks(const QHash<int, double>& best, double scale, QHash<int, double>* distances)
{
    const QList<int> order = orderedPickIndices(best, scale);
    if (distances)
        for (int i : order)
            distances->insert(i, best.value(i));
    return order;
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
        // Nothing half-finished of the previous tool survives: points, typed values, snap marker.
        m_toolPoints.clear();
        m_transform.clear();
        m_cadField = -1;
        m_cadBuffer.clear();
        m_cadValues[0].reset();
        m_cadValues[1].reset();
        m_offsetStage = 0;
        m_offsetText.clear();
        if (!canvasToolTraits(mode).keepsOrthoReference)
            m_relativeOrthoLine.clear();
        m_snapResult = SnapResult{};
        m_pendingClick = false;
        finishEditPreview(false);
        cancelGripHoverMenus();
        markSnapIndexDirty();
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

void DrawingCanvas::replaceSelectedSet(QSet<int>& set, const QList<int>& indices, int count)
{
    set = rangeCheckedIndexSet(indices, count);
    invalidateSceneImage();
    update();
    emit selectionChanged();
}

void DrawingCanvas::setSelectedPolylineIndices(const QList<int>& indices)
{
    replaceSelectedSet(m_selection.polylines.selected, indices, countOfList(m_polylines));
}

void DrawingCanvas::setSelectedBaseGeometryIndices(const QList<int>& indices)
{
    syncBaseGeometryIndexReferences(m_baseGeometries);
    replaceSelectedSet(m_selection.baseGeometries.selected, indices, countOfList(m_baseGeometries));
}

void DrawingCanvas::setSelectedProjectTextIndices(const QList<int>& indices)
{
    replaceSelectedSet(m_selection.projectTexts.selected, indices, countOfList(m_projectTexts));
}

void DrawingCanvas::setSelectedDimensionIndices(const QList<int>& indices)
{
    replaceSelectedSet(m_selection.dimensions.selected, indices, countOfList(m_projectDimensions));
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
    return orderedPicks(best, s, distances);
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
    return orderedPicks(best, m_view.scale(), distances);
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

QList<OverlapSelectionCandidate> DrawingCanvas::hitTestOverlapSelectionCandidates(
    const QPointF& p, double t, bool annotations, bool nearestOnly, bool surveyPoints) const
{
    Q_UNUSED(annotations);
    Q_UNUSED(surveyPoints);
    QList<OverlapSelectionCandidate> out;
    const OverlapScoreInputs in{m_view.scale(), t, m_toggles.lineweightDisplay, devicePixelRatioF()};
    // A stroke hit: inside marks (−1) score as inside, with no edge distance.
    auto addStroke = [&](OverlapSelectionCandidate::Type type, int i, double d, double ownWidth, const QString& layer) {
        const LayerDef* def = m_inputLayerLookup ? m_inputLayerLookup(layer) : nullptr;
        const double layerWidth = def ? def->stroke_width : 0.0;
        addOverlapCandidate(out, in, type, i, d < 0 ? std::numeric_limits<double>::infinity() : d, d < 0,
                            overlapStrokeWidth(ownWidth, def ? &layerWidth : nullptr));
    };
    QHash<int, double> dist;
    for (int i : hitTestPolylineCandidates(p, t, &dist))
        addStroke(OverlapSelectionCandidate::Polyline, i, dist.value(i), m_polylines->at(i).stroke_width,
                  m_polylines->at(i).layer);
    dist.clear();
    for (int i : hitTestBaseGeometryCandidates(p, t, &dist))
        addStroke(OverlapSelectionCandidate::BaseGeometry, i, dist.value(i), m_baseGeometries->at(i).stroke_width,
                  m_baseGeometries->at(i).layer);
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
    s.vertexMovePreview = m_vertexPreview.active;
    s.segmentMovePreview = m_segmentPreview.active;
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
            if (m_toolMode == ToolMode::Pan) {
                m_panDragActive = true;
                m_panDragLast = screen;
                m_panQuantizer.reset();
                setCursor(Qt::ClosedHandCursor);
                event->accept();
                return;
            }
            if (a.index == 0)
                drawingToolPress(world, event->modifiers());
            else if (a.index == 1)
                transformToolPress(world, event->modifiers());
            else if (a.index == 3)
                selectionPress(world, event->modifiers());
            break;
        case PressAction::StartPan:
            m_panDragActive = true;
            m_panDragLast = screen;
            m_panQuantizer.reset();
            setCursor(Qt::ClosedHandCursor);
            break;
        case PressAction::StorePressPosition: m_gripPressArmed = false; break;
        case PressAction::CancelHoverMenus: cancelGripHoverMenus(); break;
        case PressAction::UpdatePreview: updateEditPreview(world, event->modifiers()); break;
        case PressAction::FinishPreview: finishEditPreview(a.flag); break;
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
    if (m_toolMode == ToolMode::Select && gripPress(world))
        return;
    const QList<OverlapSelectionCandidate> candidates =
        hitTestOverlapSelectionCandidates(world, selectionToleranceWorld(), true, false, false);
    const bool additive = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier);
    if (additive && !candidates.isEmpty()) {
        announceSelection(toggleSelectionAnnounced(m_selection, candidates.first()));
        return;
    }
    m_pendingClick = true;
    m_pendingClickScreen = m_view.worldToScreen(world);
    m_boxStartWorld = m_boxEndWorld = world;
    m_pendingClickPick = candidates.isEmpty() ? OverlapSelectionCandidate{OverlapSelectionCandidate::BaseGeometry, -1, 0.0}
                                              : candidates.first();
}

GestureState DrawingCanvas::gestureState(Qt::MouseButtons buttons) const
{
    GestureState g;
    g.tool = m_toolMode;
    g.leftDown = buttons & Qt::LeftButton;
    g.middleDown = buttons & Qt::MiddleButton;
    g.panning = m_panDragActive;
    g.vertexPreview = m_vertexPreview.active;
    g.segmentPreview = m_segmentPreview.active;
    g.boxGesture = m_pendingClick;
    return g;
}

void DrawingCanvas::hoverPass(const QPointF& world)
{
    scheduleGripHoverMenus(world, mapToGlobal(m_view.worldToScreen(world).toPoint()));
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

void DrawingCanvas::moveToolStep(const QPointF& world)
{
    const ToolMode t = m_toolMode;
    const int route = leftPressRoute(t);
    if (route == 0) {
        const bool chained = t == ToolMode::BaseLine || t == ToolMode::BasePolygon || t == ToolMode::BasePolyline
                             || t == ToolMode::Leader;
        const std::optional<QPointF> from = chained && !m_toolPoints.isEmpty()
                                                ? std::optional<QPointF>(m_toolPoints.points.last())
                                                : std::nullopt;
        m_snapResult = getSnapTarget(world, true, from);
    } else if (t == ToolMode::Move || t == ToolMode::Copy || t == ToolMode::Rotate || t == ToolMode::Scale
               || t == ToolMode::Align || t == ToolMode::RasterPlacement) {
        m_snapResult = getSnapTarget(world, true);
    } else {
        m_snapResult = SnapResult{};
    }
}

void DrawingCanvas::handleCursorMove(const QPointF& screen, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    const QPointF world = m_view.screenToWorld(screen);
    GestureContext c;
    c.state = gestureState(buttons);
    runMoveChain(c);
    for (const GestureAction& a : c.actions) {
        switch (a.kind) {
        case GestureAction::CursorPosition: emit cursorPositionChanged(world); break;
        case GestureAction::Snap: m_snapResult = a.value == 1 ? getSnapTarget(world, true) : SnapResult{}; break;
        case GestureAction::UpdatePreview: updateEditPreview(world, modifiers); break;
        case GestureAction::Pan: {
            const QPointF delta = screen - m_panDragLast;
            m_panDragLast = screen;
            panBy(delta);
            break;
        }
        case GestureAction::ToolStep: moveToolStep(world); break;
        case GestureAction::UpdateBox: m_boxEndWorld = world; break;
        case GestureAction::Hover: hoverPass(world); break;
        case GestureAction::LivePreviewChanged: emit liveGeometryPreviewChanged(); break;
        case GestureAction::Repaint: requestOverlayRefresh(); break;
        default:
            // Gestures the canvas does not run yet (raster grips, label drags, urban layout).
            break;
        }
    }
}

void DrawingCanvas::inputMove(QMouseEvent* event)
{
    handleCursorMove(event->position(), event->modifiers(), event->buttons());
    event->accept();
}

void DrawingCanvas::inputRelease(QMouseEvent* event)
{
    GestureContext c;
    c.state = gestureState(event->button());
    const QPointF d = event->position() - m_gripPressScreen;
    c.state.gripPressMoved = m_gripPressArmed && std::hypot(d.x(), d.y()) > 4.0;
    runReleaseChain(c);
    bool passOn = false;
    for (const GestureAction& a : c.actions) {
        switch (a.kind) {
        case GestureAction::EndPan:
            m_panDragActive = false;
            setCursor(m_toolMode == ToolMode::Pan ? Qt::OpenHandCursor : Qt::ArrowCursor);
            requestOverlayRefresh();
            break;
        case GestureAction::FinishPreview:
            m_gripPressArmed = false;
            finishEditPreview(a.flag);
            break;
        case GestureAction::FinishBox: finishSelectionGesture(event->position()); break;
        case GestureAction::Accept: event->accept(); break;
        case GestureAction::PassToWidget: passOn = true; break;
        default: break;
        }
    }
    if (event->button() == Qt::LeftButton)
        m_gripPressArmed = false;
    if (passOn)
        QOpenGLWidget::mouseReleaseEvent(event);
}

// --- Drawing and transform presses -------------------------------------------------------

QPointF DrawingCanvas::resolveToolPoint(const QPointF& world, Qt::KeyboardModifiers modifiers, bool hasPrevious,
                                        const QPointF& previous)
{
    m_snapResult = getSnapTarget(world, true, hasPrevious ? std::optional<QPointF>(previous) : std::nullopt);
    // Relative ortho (unless Shift asks for plain ortho): a strong object snap off the trace wins.
    const QList<QPointF> trace = relativeOrthoTrace();
    if (m_relativeOrtho && !(modifiers & Qt::ShiftModifier) && trace.size() >= 2) {
        constexpr std::uint32_t kStrong = (1u << 2) | (1u << 3) | (1u << 5) | (1u << 8) | (1u << 9);
        const std::uint32_t mask = m_snapResult.kindMask ? m_snapResult.kindMask
                                   : m_snapResult.kind != SnapCandidate::None ? (1u << m_snapResult.kind) : 0u;
        const bool snapWins = (mask & kStrong) && !RelativeOrtho::onTrace(trace, m_snapResult.point);
        if (!snapWins) {
            const RelativeOrtho::Result r =
                RelativeOrtho::constrain(trace, world, 12.0 / std::max(m_view.scale(), 1e-6), true, true);
            if (r.valid) {
                m_snapResult = SnapResult{};
                return r.point;
            }
        }
    }
    const QPointF p = m_snapResult.kind != SnapCandidate::None ? m_snapResult.point : world;
    const bool weakSnap = m_snapResult.kind == SnapCandidate::None || m_snapResult.kind == SnapCandidate::Grid;
    if (hasPrevious && weakSnap && orthoModeActive(modifiers))
        return applyOrthoConstraint(p, previous);
    return p;
}

void DrawingCanvas::emitCreations(const QList<ToolCreation>& creations)
{
    for (const ToolCreation& c : creations) {
        switch (c.kind) {
        case ToolCreation::Polyline: emit polylineCreated(c.points); break;
        case ToolCreation::Polygon: emit polygonCreated(c.points); break;
        case ToolCreation::Circle: emit circleCreated(c.centre, c.radius, c.byDiameter); break;
        case ToolCreation::Arc: emit arcCreated(c.points); break;
        case ToolCreation::Ellipse: emit ellipseCreated(c.centre, c.radius, c.radius2, c.rotationDeg); break;
        case ToolCreation::Point: emit pointCreated(c.points.first()); break;
        case ToolCreation::TempPoint: emit tempPointCreated(c.points.first()); break;
        case ToolCreation::Spline: emit splineCreated(c.points); break;
        case ToolCreation::Trace:
            if (c.tool == ToolMode::NormalizeStartTrace)
                emit normalizeStartTraceCompleted(c.points);
            else if (c.tool == ToolMode::NumberingTrace)
                emit numberingTraceCompleted(c.points);
            else
                emit assignTraceCompleted(c.points);
            setToolMode(ToolMode::Select);
            break;
        }
    }
    if (!creations.isEmpty())
        markSnapIndexDirty();
}

void DrawingCanvas::drawingToolPress(const QPointF& world, Qt::KeyboardModifiers modifiers)
{
    const bool chained = m_toolMode == ToolMode::BaseLine || m_toolMode == ToolMode::BasePolygon
                         || m_toolMode == ToolMode::BasePolyline || m_toolMode == ToolMode::Leader;
    const bool hasPrevious = chained && !m_toolPoints.isEmpty();
    const bool startsLine = m_toolMode == ToolMode::BaseLine && m_toolPoints.points.size() == 1;
    const QPointF p = m_toolMode == ToolMode::TempPoint || m_toolMode == ToolMode::Measure
                          ? (m_snapResult = getSnapTarget(world, true), m_snapResult.kind ? m_snapResult.point : world)
                          : resolveToolPoint(world, modifiers, hasPrevious,
                                             hasPrevious ? m_toolPoints.points.last() : QPointF());
    // The snapped vertex's height travels with the point when the snap carries one.
    Vec3 v{p.x(), p.y(), 0.0};
    const double halfPixel = std::max(0.5 / std::max(m_view.scale(), 1e-6), 1e-9);
    if (m_snapResult.kind != SnapCandidate::None && m_snapResult.hasElevation
        && std::hypot(p.x() - m_snapResult.point.x(), p.y() - m_snapResult.point.y()) <= halfPixel)
        v.z = m_snapResult.elevation;
    const QList<ToolCreation> created = m_toolPoints.place(m_toolMode, p, v);
    if (startsLine && !created.isEmpty() && created.first().points.size() == 2) {
        const Vec3& a = created.first().points.at(0);
        const Vec3& b = created.first().points.at(1);
        noteRelativeOrthoLineCreated(QPointF(a.x, a.y), QPointF(b.x, b.y));
    }
    emitCreations(created);
    markSnapIndexDirty();
    requestOverlayRefresh();
}

void DrawingCanvas::transformToolPress(const QPointF& world, Qt::KeyboardModifiers modifiers)
{
    const ToolMode tool = m_toolMode;
    if (tool != ToolMode::Move && tool != ToolMode::Copy && tool != ToolMode::Rotate && tool != ToolMode::Scale)
        return;
    m_snapResult = getSnapTarget(world, true);
    const QPointF p = m_snapResult.kind != SnapCandidate::None ? m_snapResult.point : world;
    if (!m_transform.baseSet && !m_selection.anythingSelected()) {
        // Nothing selected: the entity under the first click becomes the source.
        const auto picks = hitTestOverlapSelectionCandidates(world, selectionToleranceWorld(), true, true, false);
        if (!picks.isEmpty())
            applyPointSelection(picks.first());
    }
    const bool weakSnap = m_snapResult.kind == SnapCandidate::None || m_snapResult.kind == SnapCandidate::Grid;
    const auto request = m_transform.press(tool, p, m_selection.anythingSelected(),
                                           weakSnap && orthoModeActive(modifiers));
    if (!request)
        return;
    switch (tool) {
    case ToolMode::Move: emit moveEntitiesRequested(request->dx, request->dy); break;
    case ToolMode::Copy: emit copyEntitiesRequested(request->dx, request->dy); break;
    case ToolMode::Rotate: emit rotateEntitiesRequested(request->base.x(), request->base.y(), request->value); break;
    default: emit scaleEntitiesRequested(request->base.x(), request->base.y(), request->value); break;
    }
    setToolMode(ToolMode::Select);
}

// --- Keys ---------------------------------------------------------------------------------

KeyState DrawingCanvas::keyState() const
{
    KeyState s;
    s.tool = m_toolMode;
    s.manualReferenceSelected = !m_selection.manualReference.isEmpty();
    s.leaderPoints = m_toolMode == ToolMode::Leader ? int(m_toolPoints.points.size()) : 0;
    s.rotateBaseChosen = m_toolMode == ToolMode::Rotate && m_transform.baseSet;
    s.rotateAngleText = m_transform.typedText;
    s.scaleBaseChosen = m_toolMode == ToolMode::Scale && m_transform.baseSet;
    s.scaleText = m_transform.typedText;
    s.scaleFactor = m_transform.currentFactor;
    s.offsetStage = m_offsetStage;
    s.offsetText = m_offsetText;
    s.offsetDistance = m_offsetDistance;
    s.projectTextActive = m_selection.projectTexts.active >= 0;
    s.cadField = m_cadField;
    s.cadBuffer = m_cadBuffer;
    s.toolPoints = int(m_toolPoints.points.size());
    s.anythingSelected = m_selection.anythingSelected();
    s.viewScale = m_view.scale();
    s.snapToGrid = m_snapSwitches.grid;
    return s;
}

bool DrawingCanvas::placeTypedPoint()
{
    if (!m_cadValues[0] || !m_cadValues[1])
        return false;
    const QPointF p(*m_cadValues[0], *m_cadValues[1]);
    m_cadField = -1;
    m_cadBuffer.clear();
    m_cadValues[0].reset();
    m_cadValues[1].reset();
    emitCreations(m_toolPoints.place(m_toolMode, p, Vec3{p.x(), p.y(), 0.0}));
    markSnapIndexDirty();
    return true;
}

void DrawingCanvas::keyPressEvent(QKeyEvent* event)
{
    KeyContext c;
    c.key = event->key();
    c.text = event->text();
    c.modifiers = event->modifiers();
    c.autoRepeat = event->isAutoRepeat();
    c.paste = event->matches(QKeySequence::Paste);
    c.copy = event->matches(QKeySequence::Copy);
    c.cut = event->matches(QKeySequence::Cut);
    c.state = keyState();
    if (c.paste)
        c.state.clipboardText = QGuiApplication::clipboard()->text();
    runKeyChain(c);
    // Texts the chain owns come back first, so that the actions below see them.
    m_transform.typedText = m_toolMode == ToolMode::Rotate ? c.state.rotateAngleText : c.state.scaleText;
    if (m_toolMode == ToolMode::Scale)
        m_transform.currentFactor = c.state.scaleFactor;
    m_offsetStage = c.state.offsetStage;
    m_offsetText = c.state.offsetText;
    m_offsetDistance = c.state.offsetDistance;
    m_cadField = c.state.cadField;
    m_cadBuffer = c.state.cadBuffer;
    bool accepted = true;
    for (const KeyAction& a : c.actions) {
        switch (a.kind) {
        case KeyAction::CommandKey: emit commandKeyPressed(a.text); break;
        case KeyAction::SetTool: setToolMode(ToolMode(a.value)); break;
        case KeyAction::CancelCurrentTool: cancelCurrentTool(); break;
        case KeyAction::DeselectManualReference:
            m_selection.manualReference.clear();
            m_selection.manualReferenceHandle = -1;
            break;
        case KeyAction::RasterMessage: emit rasterToolMessageRequested(a.text, a.value); break;
        case KeyAction::RotateRequested:
            emit rotateEntitiesRequested(m_transform.base.x(), m_transform.base.y(), a.number);
            m_transform.clear();
            break;
        case KeyAction::ScaleRequested:
            emit scaleEntitiesRequested(m_transform.base.x(), m_transform.base.y(), a.number);
            m_transform.clear();
            break;
        case KeyAction::OffsetDistanceAccepted: emit offsetDistanceAccepted(a.number); break;
        case KeyAction::CommitTypedField: {
            bool ok = false;
            const double v = m_cadBuffer.toDouble(&ok);
            if (ok && std::isfinite(v) && a.value >= 0 && a.value < 2) {
                m_cadValues[a.value] = v;
                m_cadBuffer.clear();
                if (c.key == Qt::Key_Tab || c.key == Qt::Key_Backtab)
                    m_cadField = (a.value + 1) % 2;
            }
            break;
        }
        case KeyAction::PlaceTypedPoint: placeTypedPoint(); break;
        case KeyAction::ClearTypedInput:
            m_cadField = -1;
            m_cadBuffer.clear();
            m_cadValues[0].reset();
            m_cadValues[1].reset();
            break;
        case KeyAction::FinishShape: emitCreations(m_toolPoints.finish(m_toolMode)); break;
        case KeyAction::FinishPolygon: emitCreations(m_toolPoints.finish(ToolMode::BasePolygon)); break;
        case KeyAction::ClearSelection: clearSelection(); break;
        case KeyAction::RemoveLastLeaderPoint:
            if (!m_toolPoints.points.isEmpty()) {
                m_toolPoints.points.removeLast();
                if (!m_toolPoints.vertices.isEmpty())
                    m_toolPoints.vertices.removeLast();
            }
            break;
        case KeyAction::CancelBoxGesture: m_pendingClick = false; break;
        case KeyAction::NudgeSelection: emit nudgeSelectionRequested(a.point.x(), a.point.y(), a.flag); break;
        case KeyAction::Repaint: requestOverlayRefresh(); break;
        case KeyAction::PassOn: accepted = false; break;
        default:
            // Gestures whose state the canvas does not hold yet never run, so these cannot arise.
            break;
        }
    }
    if (accepted)
        event->accept();
    else
        QOpenGLWidget::keyPressEvent(event);
}

// --- Box selection ------------------------------------------------------------------------

void DrawingCanvas::finishSelectionGesture(const QPointF& releaseScreen)
{
    m_pendingClick = false;
    m_boxEndWorld = m_view.screenToWorld(releaseScreen);
    const double extent = std::hypot(m_boxEndWorld.x() - m_boxStartWorld.x(), m_boxEndWorld.y() - m_boxStartWorld.y());
    if (extent > 6.0 / std::max(std::abs(m_view.scale()), 1e-9)) {
        addBoxSelectionMatchesToSets(QRectF(m_boxStartWorld, m_boxEndWorld).normalized(),
                                     boxSelectionModeFor(m_boxStartWorld, m_boxEndWorld));
        emit boxSelectionCompleted(sortedIndexVector(m_selection.lots.selected), sortedIndexVector(m_selection.surveyPoints),
                                   sortedIndexVector(m_selection.polylines.selected),
                                   sortedIndexVector(m_selection.baseGeometries.selected),
                                   sortedIndexVector(m_selection.projectTexts.selected),
                                   sortedIndexVector(m_selection.dimensions.selected),
                                   sortedIndexVector(m_selection.supportPointCallouts));
        invalidateSceneImage();
        update();
        emit selectionChanged();
        return;
    }
    // A click: where entities overlap the pick menu lets the user choose; otherwise the entity
    // under the press joins the selection and an empty spot clears it.
    if (m_pendingClickPick.index >= 0
        && showOverlapSelectionMenu(m_boxStartWorld, mapToGlobal(m_pendingClickScreen.toPoint())))
        return;
    if (m_pendingClickPick.index >= 0)
        applyPointSelection(m_pendingClickPick);
    else
        clearSelection();
}

void DrawingCanvas::addBoxSelectionMatchesToSets(const QRectF& rect, BoxSelectionMode mode)
{
    const double chord = 0.05 / std::max(m_view.scale(), 1e-9);
    // Entities on locked layers are painted but never box-selected (unless switched off).
    static const bool filterLocked = qEnvironmentVariableIsEmpty("CORVANTIS_DISABLE_LOCKED_LAYER_SELECTION_FILTER");
    auto selectable = [&](const QString& layer) {
        if (!m_inputLayerLookup)
            return true;
        const LayerDef* def = m_inputLayerLookup(layer);
        return !def || !filterLocked || !def->locked;
    };
    if (m_lots) {
        for (int i : queryLotCandidateIndices(rect)) {
            if (i < 0 || i >= m_lots->size())
                continue;
            const Lot& lot = m_lots->at(i);
            if (!lot.is_visible || lot.vertices.size() <= 2)
                continue;
            if (pathMatchesBoxSelection(sampledWorldPathPoints(lot.vertices, true, std::max(chord, 1e-9), 16384), true,
                                        rect, mode)) {
                m_selection.lots.selected.insert(i);
                m_selection.lots.active = i;
            }
        }
    }
    if (m_polylines) {
        m_polylinePickIndex.rebuildIfNeeded(m_polylines, m_geometryRevision);
        for (int i : m_polylinePickIndex.query(rect)) {
            const PolylineData& pl = m_polylines->at(i);
            if (!pl.is_visible || pl.points.size() < 2 || !selectable(pl.layer))
                continue;
            QList<QPointF> path;
            for (const Vec3& q : pl.points)
                path.append(QPointF(q.x, q.y));
            if (pathMatchesBoxSelection(path, polylineClosedByPoints(pl), rect, mode)) {
                m_selection.polylines.selected.insert(i);
                m_selection.polylines.active = i;
            }
        }
    }
    if (m_surveyPoints) {
        const double minHalf = 4.0 / std::max(m_view.scale(), 1e-9);
        for (int i = 0; i < m_surveyPoints->size(); ++i) {
            const SurveyPoint& sp = m_surveyPoints->at(i);
            const QString layer = sp.layer.trimmed().isEmpty() ? QStringLiteral("Puntos CSV") : sp.layer.trimmed();
            const LayerDef* def = m_inputLayerLookup ? m_inputLayerLookup(layer) : nullptr;
            if (!sp.is_visible || (def && (!def->visible || (filterLocked && def->locked))))
                continue;
            const QPointF c(sp.pos.x, sp.pos.y);
            bool match = rect.contains(c);
            if (!match && mode == BoxSelectionMode::Crossing) {
                // The point's symbol touching the box counts in crossing mode.
                const double half = std::max(sp.point_radius > 0 ? sp.point_radius : m_points.radius, minHalf);
                match = rect.intersects(QRectF(c.x() - half, c.y() - half, 2 * half, 2 * half));
            }
            if (match)
                m_selection.surveyPoints.insert(i);
        }
    }
    if (m_baseGeometries) {
        const QList<BaseGeometryRenderCacheEntry>& entries = m_baseRenderCache.entries();
        for (int i : queryBaseGeometryCandidateIndices(rect)) {
            if (i < 0 || i >= m_baseGeometries->size())
                continue;
            const LineData& line = m_baseGeometries->at(i);
            if (!line.is_visible || line.vertices.isEmpty() || !selectable(line.layer))
                continue;
            bool closed = false;
            const BaseGeometryRenderCacheEntry* entry = i < entries.size() && entries[i].prepared ? &entries[i] : nullptr;
            const QList<QPointF> path = baseGeometrySelectionPath(line, entry, chord, &closed);
            const bool match = path.size() == 1 ? rect.contains(path.first())
                                                : pathMatchesBoxSelection(path, closed, rect, mode);
            if (match) {
                m_selection.baseGeometries.selected.insert(i);
                m_selection.baseGeometries.active = i;
            }
        }
    }
}

// --- Grips and edit previews --------------------------------------------------------------

QList<Vertex> DrawingCanvas::activeEditableVertices(bool* closed, int* kind) const
{
    if (m_lots && m_selection.lots.active >= 0 && m_selection.lots.active < m_lots->size()) {
        *closed = true;
        *kind = 0;
        return m_lots->at(m_selection.lots.active).vertices;
    }
    const int b = m_selection.baseGeometries.active;
    if (m_baseGeometries && b >= 0 && b < m_baseGeometries->size()) {
        const LineData& line = m_baseGeometries->at(b);
        const QString type = line.entity_type.trimmed().toUpper();
        if (isCircleLineData(line) || type == QLatin1String("ARC") || type == QLatin1String("ELLIPSE")
            || (!line.hatch.isEmpty() && type == QLatin1String("HATCH")))
            return {};
        *closed = line.geometry_type.trimmed().compare(QLatin1String("polygon"), Qt::CaseInsensitive) == 0
                  || isClosedBasePolyline(line);
        *kind = 1;
        return line.vertices;
    }
    const int p = m_selection.polylines.active;
    if (!m_polylines || p < 0 || p >= m_polylines->size())
        return {};
    // A polyline closed by a repeated first point offers that corner once.
    const PolylineData& pl = m_polylines->at(p);
    *closed = false;
    *kind = 2;
    QList<Vertex> chain;
    for (qsizetype i = 0; i < pl.points.size(); ++i) {
        Vertex v;
        v.pos = pl.points[i];
        v.bulge = pl.bulges.size() == pl.points.size() ? pl.bulges[i] : 0.0;
        chain.append(v);
    }
    return chain;
}

bool DrawingCanvas::gripPress(const QPointF& world)
{
    if (m_selection.visualCount() > 30)
        return false;
    bool closed = false;
    int kind = 0;
    const QList<Vertex> chain = activeEditableVertices(&closed, &kind);
    if (chain.isEmpty())
        return false;
    const double t = farZoomPickTolerance(10.0, m_view.scale());
    const int target = kind == 0 ? m_selection.lots.active
                       : kind == 1 ? m_selection.baseGeometries.active
                                   : m_selection.polylines.active;
    const int vertex = findVertexGrip(chain, world, t);
    if (vertex >= 0) {
        m_segmentPreview.finish(false);
        m_vertexPreview.begin(target, vertex, chain.at(vertex).pos);
    } else {
        const int segment = findMidpointGrip(chain, closed, world, t);
        if (segment < 0 || !m_segmentPreview.begin(target, chain, closed, segment))
            return false;
        m_vertexPreview.finish(false);
        emit selectionChanged();
    }
    m_editPreviewKind = kind;
    m_gripPressArmed = true;
    m_gripPressScreen = m_view.worldToScreen(world);
    m_snapResult = SnapResult{};
    setCursor(Qt::SizeAllCursor);
    requestOverlayRefresh();
    return true;
}

void DrawingCanvas::updateEditPreview(const QPointF& world, Qt::KeyboardModifiers modifiers)
{
    // The dragged vertex never snaps onto itself.
    SnapSpatialIndex::Exclusion dragged;
    if (m_vertexPreview.active)
        dragged.point = QPointF(m_vertexPreview.start.x, m_vertexPreview.start.y);
    m_snapResult = getSnapTarget(world, true);
    if (m_vertexPreview.active && m_snapResult.kind != SnapCandidate::None
        && std::hypot(m_snapResult.point.x() - dragged.point.x(), m_snapResult.point.y() - dragged.point.y()) <= 1e-9)
        m_snapResult = SnapResult{};
    const QPointF p = m_snapResult.kind != SnapCandidate::None ? m_snapResult.point : world;
    const bool weak = m_snapResult.kind == SnapCandidate::None || m_snapResult.kind == SnapCandidate::Grid;
    const bool lock = weak && orthoModeActive(modifiers);
    m_vertexPreview.update(p, lock);
    m_segmentPreview.update(p, lock);
    requestOverlayRefresh();
}

void DrawingCanvas::finishEditPreview(bool commit)
{
    const Vec3 segmentStart = m_segmentPreview.startA;
    if (const auto edit = m_vertexPreview.finish(commit)) {
        if (m_editPreviewKind == 0)
            emit vertexMoved(edit->target, edit->vertex, edit->position);
        else if (m_editPreviewKind == 1)
            emit baseGeometryVertexMoved(edit->target, edit->vertex, edit->position);
        else
            emit polylineVertexMoved(edit->target, edit->vertex, edit->position);
        markSnapIndexDirty();
    }
    if (const auto edit = m_segmentPreview.finish(commit)) {
        if (m_editPreviewKind == 0)
            emit segmentMoved(edit->target, edit->segment, edit->start, edit->end);
        else if (m_editPreviewKind == 1)
            emit baseGeometrySegmentMoved(edit->target, edit->segment, edit->start, edit->end);
        else
            emit polylineSegmentMoved(edit->target, edit->segment, edit->start.x - segmentStart.x,
                                      edit->start.y - segmentStart.y);
        markSnapIndexDirty();
    }
    m_snapResult = SnapResult{};
    if (m_toolMode == ToolMode::Select)
        setCursor(Qt::ArrowCursor);
    requestOverlayRefresh();
}

// --- Pick menu ----------------------------------------------------------------------------

namespace {

int runOverlapPickMenu(QWidget* parent, const QList<OverlapPickItem>& items, const QPoint& globalPos,
                       const std::function<void(int)>& hovered)
{
    QMenu menu(parent);
    menu.setTitle(QStringLiteral("Entidades en este punto"));
    QList<QAction*> actions;
    for (const OverlapPickItem& item : items) {
        QAction* a = menu.addAction(item.text.isEmpty() ? item.title : item.text);
        a->setData(item.entityId);
        actions.append(a);
    }
    QObject::connect(&menu, &QMenu::hovered, &menu, [&](QAction* a) { hovered(int(actions.indexOf(a))); });
    if (!actions.isEmpty())
        menu.setActiveAction(actions.first());
    QAction* chosen = menu.exec(globalPos);
    return chosen ? int(actions.indexOf(chosen)) : -1;
}

} // namespace

bool DrawingCanvas::showOverlapSelectionMenu(const QPointF& world, const QPoint& globalPos)
{
    if (!m_selectionCycling)
        return false;
    const double t = 8.0 / std::max(std::abs(m_view.scale()), 1e-9);
    const QList<OverlapSelectionCandidate> candidates = hitTestOverlapSelectionCandidates(world, t, false, true, true);
    if (candidates.size() < 2)
        return false;
    const OverlapPickLists lists{m_lots, m_baseGeometries, m_polylines, m_surveyPoints};
    QList<OverlapPickItem> items;
    for (int i = 0; i < candidates.size(); ++i)
        items.append(overlapPickItem(candidates[i], i, lists));
    const auto hovered = [this, &candidates](int row) {
        m_pickMenuHover = row >= 0 && row < candidates.size()
                              ? candidates[row]
                              : OverlapSelectionCandidate{OverlapSelectionCandidate::BaseGeometry, -1, 0.0};
        requestOverlayRefresh();
    };
    hovered(0);
    // The project may change while the menu is open (timers, the control endpoint): the choice
    // is applied only if its entity is still there under the same id.
    QPointer<DrawingCanvas> self(this);
    const int row = m_overlapPickChooser ? m_overlapPickChooser(items, globalPos, hovered)
                                         : runOverlapPickMenu(this, items, globalPos, hovered);
    if (!self)
        return true;
    hovered(-1);
    if (row < 0 || row >= items.size() || !m_selectionCycling)
        return true;
    const OverlapSelectionCandidate chosen = candidates[row];
    const QList<OverlapSelectionCandidate> fresh = hitTestOverlapSelectionCandidates(world, t, false, true, true);
    const auto it = std::find_if(fresh.cbegin(), fresh.cend(), [&](const OverlapSelectionCandidate& c) {
        return c.type == chosen.type && c.index == chosen.index;
    });
    if (it == fresh.cend() || overlapCandidateId(*it, lists) != items[row].entityId)
        return true;
    const QSet<int> lotsBefore = m_selection.lots.selected;
    for (const OverlapSelectionCandidate& c : fresh) {
        KindSelection* kind = c.type == OverlapSelectionCandidate::BaseGeometry ? &m_selection.baseGeometries
                              : c.type == OverlapSelectionCandidate::Lot        ? &m_selection.lots
                              : c.type == OverlapSelectionCandidate::Polyline   ? &m_selection.polylines
                                                                                : nullptr;
        if (kind) {
            kind->selected.remove(c.index);
            if (kind->active == c.index)
                kind->active = -1;
        } else if (c.type == OverlapSelectionCandidate::SurveyPoint) {
            m_selection.surveyPoints.remove(c.index);
        }
    }
    if (chosen.type != OverlapSelectionCandidate::Lot && m_selection.lots.selected != lotsBefore)
        emit lotSelectionChanged(sortedIndexVector(m_selection.lots.selected), m_selection.lots.active);
    applyPointSelection(*it);
    return true;
}

// --- Widget events ------------------------------------------------------------------------

bool DrawingCanvas::typedInputOwnsEditingKeys() const
{
    const ToolMode t = m_toolMode;
    const int v = int(t);
    const bool typedTool = (v >= int(ToolMode::BaseLine) && v <= int(ToolMode::Ellipse)) || t == ToolMode::Hatch
                           || t == ToolMode::RoadCrossSection || t == ToolMode::Leader
                           || (v >= int(ToolMode::CircleCenterDiameter) && v <= int(ToolMode::SquareCenterRadius));
    return typedTool || ((t == ToolMode::Rotate || t == ToolMode::Scale) && m_transform.baseSet)
           || (t == ToolMode::Offset && m_offsetStage == 0);
}

bool DrawingCanvas::event(QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        const bool editing = tab || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete
                             || key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut)
                             || key->matches(QKeySequence::Paste);
        if (e->type() == QEvent::ShortcutOverride) {
            // The typed value keeps its editing keys: no menu shortcut fires underneath it.
            if (editing && (typedInputOwnsEditingKeys() || m_toolMode == ToolMode::Scale)) {
                e->accept();
                return true;
            }
        } else if (tab && typedInputOwnsEditingKeys()
                   && !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
            // Tab moves between typed fields instead of moving the focus away.
            keyPressEvent(key);
            return true;
        }
    }
    return QOpenGLWidget::event(e);
}

void DrawingCanvas::leaveEvent(QEvent* e)
{
    bool cleared = false;
    if (m_hover.index >= 0) {
        m_hover = OverlapSelectionCandidate{OverlapSelectionCandidate::BaseGeometry, -1, 0.0};
        cleared = true;
    }
    if (m_snapResult.kind != SnapCandidate::None) {
        m_snapResult = SnapResult{};
        cleared = true;
    }
    if (cleared || m_toolMode == ToolMode::MatchProperties)
        requestOverlayRefresh();
    QOpenGLWidget::leaveEvent(e);
}

// --- Grip hover menus ---------------------------------------------------------------------

void DrawingCanvas::cancelGripHoverMenus()
{
    m_vertexGripHoverTimer->stop();
    m_insertVertexHoverTimer->stop();
    m_hoverMenuVertex = -1;
    m_hoverMenuSegment = -1;
}

void DrawingCanvas::scheduleGripHoverMenus(const QPointF& world, const QPoint& globalPos)
{
    if (!m_hoverMenuTimersConnected) {
        m_hoverMenuTimersConnected = true;
        connect(m_vertexGripHoverTimer, &QTimer::timeout, this, [this] {
            if (m_hoverMenuVertex >= 0)
                emit vertexGripHoverMenuRequested(m_hoverMenuVertex, m_hoverMenuAnchor);
        });
        connect(m_insertVertexHoverTimer, &QTimer::timeout, this, [this] {
            if (m_hoverMenuSegment >= 0)
                emit insertVertexHoverMenuRequested(m_hoverMenuSegment, m_hoverMenuAnchor);
        });
    }
    bool closed = false;
    int kind = 0;
    const QList<Vertex> editable = activeEditableVertices(&closed, &kind);
    const QList<Vertex>* chain = editable.isEmpty() ? nullptr : &editable;
    if (m_toolMode != ToolMode::Select || !chain || m_selection.visualCount() > 30 || m_vertexPreview.active
        || m_segmentPreview.active || QGuiApplication::mouseButtons() != Qt::NoButton) {
        cancelGripHoverMenus();
        return;
    }
    const double t = farZoomPickTolerance(10.0, m_view.scale());
    const int vertex = findVertexGrip(*chain, world, t);
    if (vertex >= 0) {
        m_insertVertexHoverTimer->stop();
        m_hoverMenuSegment = -1;
        // Resting means staying within 6 px (Manhattan) of where the pointer stopped.
        const bool resting = vertex == m_hoverMenuVertex && m_vertexGripHoverTimer->isActive()
                             && (globalPos - m_hoverMenuAnchor).manhattanLength() <= 6;
        if (!resting) {
            m_hoverMenuVertex = vertex;
            m_hoverMenuAnchor = globalPos;
            m_vertexGripHoverTimer->start(900);
        }
        return;
    }
    m_vertexGripHoverTimer->stop();
    m_hoverMenuVertex = -1;
    const int segment = findMidpointGrip(*chain, closed, world, t);
    if (segment < 0) {
        m_insertVertexHoverTimer->stop();
        m_hoverMenuSegment = -1;
        return;
    }
    if (segment != m_hoverMenuSegment || !m_insertVertexHoverTimer->isActive()) {
        m_hoverMenuSegment = segment;
        m_hoverMenuAnchor = globalPos;
        m_insertVertexHoverTimer->start(320);
    }
}

// --- Double click -------------------------------------------------------------------------

void DrawingCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_toolMode == ToolMode::MatchProperties || m_toolMode == ToolMode::RasterIdentify) {
        inputPress(event);
        return;
    }
    // QWidget's own double-click handler replays the event as a press, which would add the
    // clicked point once more (or start a new figure after the finished one): unhandled double
    // clicks are ignored instead.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (m_toolMode == ToolMode::Select) {
        const int lot = hitTestLot(m_view.screenToWorld(event->position()));
        if (lot >= 0) {
            emit lotDoubleClicked(lot);
            event->accept();
            return;
        }
    } else {
        // Polyline, leader, polygon, hatch boundary and traces end here (each with its minimum
        // of points; below it the points stay for more clicks).
        emitCreations(m_toolPoints.finish(m_toolMode));
        requestOverlayRefresh();
    }
    event->ignore();
}

// --- Overlay ------------------------------------------------------------------------------

QColor DrawingCanvas::resolvedLayerColor(const QString& layer, const QColor& fallback) const
{
    const LayerDef* def = m_inputLayerLookup ? m_inputLayerLookup(layer) : nullptr;
    const QColor c = def && def->color.isValid() ? def->color : fallback;
    return adaptBlackWhiteForBg(c, m_theme == Dark);
}

InputOverlay DrawingCanvas::inputOverlay() const
{
    InputOverlay o;
    o.darkTheme = m_theme == Dark;
    auto toScreen = [this](const QList<QPointF>& world) {
        QList<QPointF> out;
        out.reserve(world.size());
        for (const QPointF& p : world)
            out.append(m_view.worldToScreen(p));
        return out;
    };
    const double chord = 0.5 / std::max(m_view.scale(), 1e-9);
    if (m_hover.index >= 0) {
        if (m_hover.type == OverlapSelectionCandidate::BaseGeometry && m_baseGeometries
            && m_hover.index < m_baseGeometries->size()) {
            bool closed = false;
            o.hoverOutline = toScreen(baseGeometrySelectionPath(m_baseGeometries->at(m_hover.index), nullptr, chord, &closed));
            o.hoverClosed = closed;
        } else if (m_hover.type == OverlapSelectionCandidate::Lot && m_lots && m_hover.index < m_lots->size()) {
            o.hoverOutline = toScreen(sampledWorldPathPoints(m_lots->at(m_hover.index).vertices, true, std::max(chord, 1e-9), 4096));
            o.hoverClosed = true;
        } else if (m_hover.type == OverlapSelectionCandidate::Polyline && m_polylines
                   && m_hover.index < m_polylines->size()) {
            for (const Vec3& v : m_polylines->at(m_hover.index).points)
                o.hoverOutline.append(m_view.worldToScreen(QPointF(v.x, v.y)));
        }
    }
    bool closed = false;
    int kind = 0;
    if (m_selection.visualCount() <= 30) {
        const QList<Vertex> chain = activeEditableVertices(&closed, &kind);
        if (!chain.isEmpty()) {
            QList<QPointF> pts;
            for (const Vertex& v : chain)
                pts.append(QPointF(v.pos.x, v.pos.y));
            if (m_vertexPreview.active && m_vertexPreview.vertex < pts.size())
                pts[m_vertexPreview.vertex] = m_vertexPreview.preview;
            if (m_segmentPreview.active && m_segmentPreview.segment < pts.size()) {
                pts[m_segmentPreview.segment] = m_segmentPreview.newA;
                pts[(m_segmentPreview.segment + 1) % pts.size()] = m_segmentPreview.newB;
            }
            o.activeOutline = toScreen(pts);
            o.activeClosed = closed;
            o.hotVertex = m_vertexPreview.active ? m_vertexPreview.vertex : m_hoverMenuVertex;
            o.hotSegment = m_segmentPreview.active ? m_segmentPreview.segment : m_hoverMenuSegment;
        }
    }
    if (m_pendingClick && m_boxStartWorld != m_boxEndWorld) {
        o.boxActive = true;
        o.box = QRectF(m_view.worldToScreen(m_boxStartWorld), m_view.worldToScreen(m_boxEndWorld));
        o.boxCrossing = boxSelectionModeFor(m_boxStartWorld, m_boxEndWorld) == BoxSelectionMode::Crossing;
    }
    if (m_snapResult.kind != SnapCandidate::None) {
        o.snapShown = true;
        o.snapPoint = m_view.worldToScreen(m_snapResult.point);
    }
    return o;
}

QImage DrawingCanvas::renderInputOverlay() const
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    paintInputOverlay(p, inputOverlay());
    return image;
}

// --- Relative ortho -----------------------------------------------------------------------

void DrawingCanvas::setRelativeOrthoEnabled(bool on)
{
    if (m_relativeOrtho == on)
        return;
    m_relativeOrtho = on;
    requestOverlayRefresh();
}

QList<QPointF> DrawingCanvas::relativeOrthoTrace() const
{
    const QList<QPointF>& pts = m_toolPoints.points;
    switch (m_toolMode) {
    case ToolMode::BaseLine:
        // A new line that starts where the previous one ended follows on from it.
        if (pts.size() == 1 && m_relativeOrthoLine.size() >= 2) {
            const QPointF d = pts.first() - m_relativeOrthoLine.last();
            if (std::hypot(d.x(), d.y()) <= 1e-6)
                return m_relativeOrthoLine;
        }
        return {};
    case ToolMode::BasePolyline:
    case ToolMode::BasePolygon:
        return pts;
    default:
        return {};
    }
}

bool DrawingCanvas::relativeOrthoHasReference() const
{
    if (!m_relativeOrtho)
        return false;
    const QList<QPointF> trace = relativeOrthoTrace();
    if (trace.size() < 2)
        return false;
    for (qsizetype i = trace.size() - 2; i >= 0; --i) {
        const QPointF d = trace[i] - trace.last();
        if (std::hypot(d.x(), d.y()) > 1e-6)
            return true;
    }
    return false;
}

void DrawingCanvas::noteRelativeOrthoLineCreated(const QPointF& start, const QPointF& end)
{
    if (m_relativeOrthoLine.size() >= 2) {
        const QPointF d = m_relativeOrthoLine.last() - start;
        if (std::hypot(d.x(), d.y()) <= 1e-6) {
            m_relativeOrthoLine.append(end);
            return;
        }
    }
    m_relativeOrthoLine = {start, end};
}
