// Survey point and support-point callout members of DrawingCanvas: the group list with its
// label slots (remembered per point and announced to the project), the survey and callout
// passes and their hit tests. The logic lives in canvas/points.

#include "canvas/drawingcanvas.h"

#include "canvas/points/supportpointgeometry.h"
#include "canvas/points/surveylabelplacement.h"
#include "canvas/lots/lotlabeltext.h"
#include "model/entities/supportpointcallout.h"
#include "model/entities/surveypoint.h"
#include "model/lot/lot.h"
#include "model/entities/linedata.h"
#include "model/entities/polylinedata.h"

#include <QDataStream>
#include <QIODevice>
#include <QPainter>

#include <cmath>

using namespace Corva;

namespace {

QByteArray surveyLabelSignature(const CanvasSurveyPointSettings& s, const QColor& base)
{
    QByteArray out;
    QDataStream ds(&out, QIODevice::WriteOnly);
    ds.setFloatingPointPrecision(QDataStream::DoublePrecision);
    ds << qint8(s.colorByAttribute) << base << s.shape << s.radius << s.textHeight << s.labelType;
    return out;
}

} // namespace

void DrawingCanvas::resolveSurveyPointLabelPlacement(QList<SurveyPointGroupCache>& groups, bool remember)
{
    if (!m_surveyPoints)
        return;
    const QList<SurveyLabelCandidate> candidates = surveyLabelCandidates(*m_surveyPoints, groups, m_points);
    const SurveyLabelPlacementResult r =
        placeSurveyLabels(candidates, m_surveyLabelSlotMemo, m_surveyGroupSlotMemo, remember, m_points.textHeight);
    for (int i = 0; i < groups.size(); ++i) {
        groups[i].labelSlot = r.chosenSlots.value(i, 0);
        groups[i].manualLabel = candidates[i].manual;
        groups[i].manualOffset = candidates[i].manualOffset;
        groups[i].centroidOffset = candidates[i].centroidOffset;
    }
    if (!remember)
        return;
    // Memos of points that no longer exist are dropped once they outgrow the list.
    const qsizetype limit = 2 * m_surveyPoints->size() + 1024;
    if (m_surveyLabelSlotMemo.size() > limit || m_surveyGroupSlotMemo.size() > limit) {
        QSet<QString> ids;
        for (const SurveyPoint& p : *m_surveyPoints)
            ids.insert(p.uuid);
        for (QHash<QString, int>* memo : {&m_surveyLabelSlotMemo, &m_surveyGroupSlotMemo})
            if (memo->size() > limit)
                memo->removeIf([&ids](const QHash<QString, int>::iterator it) { return !ids.contains(it.key()); });
    }
    if (!r.slotAssignments.isEmpty())
        emit surveyPointLabelSlotsAssigned(r.slotAssignments);
    if (!r.groupSlotAssignments.isEmpty())
        emit surveyPointLabelGroupSlotsAssigned(r.groupSlotAssignments);
}

void DrawingCanvas::clearSurveyPointLabelPlacementMemo()
{
    m_surveyLabelSlotMemo.clear();
    m_surveyGroupSlotMemo.clear();
    m_surveyLabelSignature.clear();
    invalidateSceneImage();
    update();
}

void DrawingCanvas::drawSurveyPoints(QPainter& painter)
{
    if (!m_points.showPoints || !m_surveyPoints || m_surveyPoints->isEmpty())
        return;
    const QByteArray signature = surveyLabelSignature(m_points, surveyPointBaseColor());
    if (m_surveyGroupsDirty || signature != m_surveyLabelSignature) {
        m_surveyGroups = buildSurveyPointGroups(*m_surveyPoints, m_points, surveyPointBaseColor());
        m_surveyGroupsDirty = false;
        m_surveyLabelSignature = signature;
        resolveSurveyPointLabelPlacement(m_surveyGroups, true);
    }
    SurveyPassInputs in;
    in.points = m_surveyPoints;
    in.groups = &m_surveyGroups;
    in.settings = &m_points;
    in.view = &m_view;
    in.selected = &m_selection.surveyPoints;
    in.manySelected = m_selection.surveyPoints.size() > 30;
    in.draggedLabelPoint = m_surveyLabelDragActive ? m_surveyLabelDragIndex : -1;
    in.dark = m_theme == Dark;
    in.viewportPx = QRectF(0, 0, width(), height());
    paintSurveyPoints(painter, in);
}

QList<QRectF> DrawingCanvas::surveyPointLabelWorldRects(double pixelScale) const
{
    QList<QRectF> out;
    for (const SurveyPointGroupCache& g : m_surveyGroups) {
        if (g.labelText.isEmpty())
            continue;
        const double h = std::max(g.textHeight > 0.0 ? g.textHeight : m_points.textHeight, 0.01);
        const double r = std::max(g.radius > 0.0 ? g.radius : m_points.radius, 0.0);
        const SurveyLabelMetrics m = surveyLabelMetrics(g.labelText, h, r, pixelScale);
        out.append(surveyGroupLabelWorldRect(g.anchor, g.manualLabel, g.centroidOffset, g.manualOffset, g.labelSlot, m.gap,
                                             m.boxSizeWorld.width(), m.boxSizeWorld.height()));
    }
    return out;
}

int DrawingCanvas::hitTestSurveyPoint(const QPointF& world, double tolerance) const
{
    if (!m_points.showPoints || !m_surveyPoints || m_surveyPoints->isEmpty())
        return -1;
    static const bool noPrefilter = qEnvironmentVariableIsSet("CORVANTIS_DISABLE_SURVEY_HIT_PREFILTER");
    return nearestSurveyPoint(*m_surveyPoints, world, tolerance, !noPrefilter);
}

int DrawingCanvas::hitTestSurveyPointLabel(const QPointF& screenPos, QPointF* labelCentre, QPointF* anchor) const
{
    if (!m_surveyPoints || !m_points.showPoints || !m_points.showLabels)
        return -1;
    const double zoom = m_view.scale();
    int best = -1;
    double bestScore = 0.0;
    const SurveyPointGroupCache* winner = nullptr;
    QRectF winnerBox;
    for (const SurveyPointGroupCache& g : m_surveyGroups) {
        if (g.memberIndices.isEmpty() || g.labelText.isEmpty())
            continue;
        const double h = std::max(g.textHeight > 0.0 ? g.textHeight : m_points.textHeight, 0.01);
        const double r = std::max(g.radius > 0.0 ? g.radius : m_points.radius, 0.0);
        const SurveyLabelMetrics m = surveyLabelMetrics(g.labelText, h, r, zoom);
        Qt::Alignment align;
        const QRectF world = surveyGroupLabelWorldRect(g.anchor, g.manualLabel, g.centroidOffset, g.manualOffset,
                                                       g.labelSlot, m.gap, m.boxSizeWorld.width(),
                                                       m.boxSizeWorld.height(), &align);
        const QRectF B = QRectF(m_view.worldToScreen(world.topLeft()), m_view.worldToScreen(world.bottomRight())).normalized();
        double left = B.center().x() - m.glyphSize.width() / 2.0;
        if (align & Qt::AlignLeft)
            left = B.left();
        else if (align & Qt::AlignRight)
            left = B.right() - m.glyphSize.width();
        const QRectF G(left, B.center().y() - m.glyphSize.height() / 2.0, m.glyphSize.width(), m.glyphSize.height());
        const QRectF area = B.united(G).adjusted(-3, -3, 3, 3);
        if (!area.contains(screenPos))
            continue;
        const double score = std::hypot(screenPos.x() - B.center().x(), screenPos.y() - B.center().y());
        if (best < 0 || score < bestScore) {
            best = g.memberIndices.first();
            bestScore = score;
            winner = &g;
            winnerBox = world;
        }
    }
    if (winner) {
        if (labelCentre)
            *labelCentre = winnerBox.center();
        if (anchor)
            *anchor = winner->anchor + winner->centroidOffset;
    }
    return best;
}

QRectF DrawingCanvas::supportPointCalloutWorldBounds(int index) const
{
    if (!m_supportPointCallouts || index < 0 || index >= m_supportPointCallouts->size())
        return {};
    const SupportPointCallout& c = m_supportPointCallouts->at(index);
    if (!c.is_visible)
        return {};
    const double r = supportPointPickRadius(c);
    const QRectF pick(c.point.x - r, c.point.y - r, 2 * r, 2 * r);
    return supportPointBoxRect(c).united(pick).normalized();
}

int DrawingCanvas::hitTestSupportPointCallout(const QPointF& world) const
{
    if (!m_supportPointCallouts)
        return -1;
    const QPointF cursor = m_view.worldToScreen(world);
    int best = -1;
    double bestScore = 0.0;
    for (int i = m_supportPointCallouts->size() - 1; i >= 0; --i) {
        const SupportPointCallout& c = m_supportPointCallouts->at(i);
        if (!c.is_visible)
            continue;
        const QRectF box = supportPointBoxRect(c);
        const QRectF screen = QRectF(m_view.worldToScreen(box.topLeft()), m_view.worldToScreen(box.bottomRight())).normalized();
        double score = -1.0;
        if (screen.adjusted(-5, -5, 5, 5).contains(cursor)) {
            score = std::hypot(cursor.x() - screen.center().x(), cursor.y() - screen.center().y());
        } else {
            const QPointF p = m_view.worldToScreen(QPointF(c.point.x, c.point.y));
            const double d = std::hypot(cursor.x() - p.x(), cursor.y() - p.y());
            if (d <= std::max(supportPointPickRadius(c) * m_view.scale(), 10.0))
                score = d;
        }
        if (score >= 0.0 && (best < 0 || score < bestScore)) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

int DrawingCanvas::hitTestSupportPointGrip(const QPointF& world, int* index) const
{
    if (index)
        *index = -1;
    if (!m_supportPointCallouts)
        return 0;
    const QPointF cursor = m_view.worldToScreen(world);
    for (int i = m_supportPointCallouts->size() - 1; i >= 0; --i) {
        const SupportPointCallout& c = m_supportPointCallouts->at(i);
        if (!c.is_visible || !m_selection.supportPointCallouts.contains(i))
            continue;
        const QPointF p = m_view.worldToScreen(QPointF(c.point.x, c.point.y));
        if (std::hypot(cursor.x() - p.x(), cursor.y() - p.y()) <= 14.0) {
            if (index)
                *index = i;
            return 1;
        }
        const QRectF box = supportPointBoxRect(c);
        const QRectF screen = QRectF(m_view.worldToScreen(box.topLeft()), m_view.worldToScreen(box.bottomRight())).normalized();
        if (screen.adjusted(-6, -6, 6, 6).contains(cursor)) {
            if (index)
                *index = i;
            return 2;
        }
    }
    return 0;
}

double DrawingCanvas::supportPointElevationAt(const QPointF& world, double radius, double fallbackZ) const
{
    return supportPointDroppedElevation(fallbackZ, supportPointElevationNear(elevationCandidates(), world, radius));
}

QList<Vec3> DrawingCanvas::elevationCandidates() const
{
    QList<Vec3> candidates;
    if (m_surveyPoints)
        for (const SurveyPoint& p : *m_surveyPoints)
            if (p.is_visible)
                candidates.append(p.pos);
    if (m_baseGeometries)
        for (const LineData& l : *m_baseGeometries)
            for (const Vertex& v : l.vertices)
                candidates.append(v.pos);
    if (m_polylines)
        for (const PolylineData& pl : *m_polylines)
            candidates.append(pl.points);
    if (m_lots)
        for (const Lot& lot : *m_lots)
            for (const Vertex& v : lot.vertices)
                candidates.append(v.pos);
    return candidates;
}

void DrawingCanvas::drawSupportPointCallouts(QPainter& painter)
{
    if (!m_supportPointCallouts || m_supportPointCallouts->isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double zoom = m_view.scale();
    const double grow = std::max(20.0 / std::max(zoom, 1e-6), 0.0);
    const QRectF visible = m_view.visibleWorldRect().adjusted(-grow, -grow, grow, grow);
    const bool dark = m_theme == Dark;
    const SupportPointCalloutInteraction& ui = m_supportPointInteraction;
    for (int i = 0; i < m_supportPointCallouts->size(); ++i) {
        SupportPointCallout c = m_supportPointCallouts->at(i);
        if (!c.is_visible)
            continue;
        if (ui.dragActive && ui.dragIndex == i) {
            // A point dragged over nothing keeps its own elevation instead of dropping to 0.
            std::optional<double> z;
            if (ui.dragKind == 1)
                z = supportPointElevationNear(elevationCandidates(), ui.dragPoint, 12.0 / std::max(zoom, 1e-6));
            c = draggedSupportPointCallout(c, ui.dragKind, ui.dragPoint, z);
        }
        const QRectF box = supportPointBoxRect(c);
        const QPointF point(c.point.x, c.point.y);
        if (!box.intersects(visible) && !visible.contains(point))
            continue;
        const bool selected = m_selection.supportPointCallouts.contains(i);
        const bool hovered = ui.hoverIndex == i;
        paintSupportPointCallout(painter, c, m_view, selected, dark, hovered, hovered ? ui.hoverKind : 0,
                                 m_selection.supportPointCallouts.size() < 31);
    }
    painter.restore();
}

void DrawingCanvas::setSurveyLabelDrag(bool active, int pointIndex, const QPointF& world)
{
    const bool wasActive = m_surveyLabelDragActive;
    m_surveyLabelDragActive = active;
    m_surveyLabelDragIndex = active ? pointIndex : -1;
    m_surveyLabelDragWorld = world;
    // Starting or ending a drag changes the scene (the label leaves or rejoins it); moving it
    // only the overlay.
    if (active != wasActive)
        update();
    else
        requestOverlayRefresh();
}

void DrawingCanvas::drawSurveyLabelDragOverlay(QPainter& painter) const
{
    if (!m_surveyLabelDragActive || !m_surveyPoints)
        return;
    for (const SurveyPointGroupCache& g : m_surveyGroups) {
        if (!g.memberIndices.isEmpty() && g.memberIndices.first() == m_surveyLabelDragIndex) {
            paintSurveyLabelDrag(painter, g, m_points, m_view, m_surveyLabelDragWorld);
            return;
        }
    }
}

void DrawingCanvas::setSupportPointCalloutHover(int index, int gripKind)
{
    if (m_supportPointInteraction.hoverIndex == index && m_supportPointInteraction.hoverKind == gripKind)
        return;
    m_supportPointInteraction.hoverIndex = index;
    m_supportPointInteraction.hoverKind = gripKind;
    update();
}

void DrawingCanvas::setSupportPointGripDrag(bool active, int index, int gripKind, const QPointF& world)
{
    m_supportPointInteraction.dragActive = active;
    m_supportPointInteraction.dragIndex = active ? index : -1;
    m_supportPointInteraction.dragKind = active ? gripKind : 0;
    m_supportPointInteraction.dragPoint = world;
    update();
}
