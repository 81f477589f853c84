#include "canvas/lots/lotpass.h"

#include "cad/kit/callout/calloutpaint.h"
#include "cad/kit/callout/lotcentralcallout.h"
#include "cad/kit/directrix/directrixplanner.h"
#include "cad/kit/hatch/dxfhatchrender.h"
#include "cad/kit/labels/bearinglabel.h"
#include "cad/kit/labels/lotanglelabel.h"
#include "cad/kit/labels/lotangledimension.h"
#include "cad/kit/labels/lotcentroidlabel.h"
#include "cad/kit/labels/ownerlabel.h"
#include "cad/kit/leader/dxfleadergeometry.h"
#include "cad/text/lotlabelfont.h"
#include "cad/text/lotlabeltextmetrics.h"
#include "canvas/canvasdisplaysettings.h"
#include "canvas/canvasgeometry.h"
#include "canvas/canvasviewtransform.h"
#include "canvas/lots/lotinteriorpoint.h"
#include "canvas/lots/lotlabelgeometry.h"
#include "canvas/lots/lotlabelmeasures.h"
#include "canvas/lots/lotlabeltext.h"
#include "canvas/lots/lotliveedits.h"
#include "canvas/lots/lotpaintplan.h"
#include "model/format/coordinateorder.h"
#include "model/lot/lot.h"
#include "model/lot/lothatch.h"
#include "model/lot/vertexlabelformat.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

QPointF pos(const Vertex& v)
{
    return {v.pos.x, v.pos.y};
}

// Closed rectangles meet (a zero-size rectangle still touches what contains it).
bool rectsTouch(const QRectF& a, const QRectF& b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

QPainterPath worldPath(const QList<QPointF>& pts)
{
    QPainterPath path;
    for (int i = 0; i < pts.size(); ++i) {
        if (i == 0)
            path.moveTo(pts[i]);
        else
            path.lineTo(pts[i]);
    }
    if (!pts.isEmpty())
        path.closeSubpath();
    return path;
}

QPainterPath screenPath(const QList<QPointF>& world, const CanvasViewTransform& view)
{
    return worldPointsScreenPath(world, view, true);
}

using CentralRow = LotCentralLabel;

} // namespace

QList<LotCentralLabel> lotCentralLabels(const Lot& lot, int index, const LotLabelValues& v,
                                        const CanvasLotLabelSettings& s, const FormatConfig& format,
                                        const SegmentLengthFunction& sideLength,
                                        const std::function<double(const Lot&)>& reportedArea)
{
    QList<CentralRow> rows;
    if (lot.es_calle) {
        rows.append({formatLotCenterName(lot, index), v.nameTextHeight, 3, 1});
        return rows;
    }
    if (v.showOwner) {
        const QString text = formatCentralOwnerLabel(lot.report_data.propietario, s.ownerLabelSingular, s.ownerLabelPlural);
        rows.append({text, v.ownerTextHeight, 2, static_cast<int>(text.count(QLatin1Char('\n'))) + 1});
    }
    if (v.showName)
        rows.append({formatLotCenterName(lot, index), v.nameTextHeight, 3, 1});
    if (v.showArea) {
        if (lot.metrics_dirty)
            lot.recalcMetrics();
        const double area = reportedArea ? reportedArea(lot) : lot.area;
        const QString prefix = s.areaPrefix.isEmpty() ? QStringLiteral("Área:") : s.areaPrefix;
        rows.append({joinLabelPrefix(prefix, formatAreaValue(area, format)), v.areaPerimeterTextHeight, 4, 1});
    }
    if (v.showPerimeter) {
        const int d = std::max(format.decimales_distancia, 0);
        const QString prefix = s.perimeterPrefix.isEmpty() ? QStringLiteral("Perímetro:") : s.perimeterPrefix;
        const QString value = formatPerimeterValue(roundedPerimeter(lot.vertices, d, sideLength), d);
        rows.append({joinLabelPrefix(prefix, value), v.areaPerimeterTextHeight, 5, 1});
    }
    return rows;
}

namespace {

LotCentralCallout::Plan centralCalloutPlan(const Lot& lot, const QList<Vertex>& ring, const LotLabelValues& v,
                                           const CanvasLotLabelSettings& s, const FormatConfig& format,
                                           const QList<LotCentralCallout::Row>& rows)
{
    LotCentralCallout::SegmentAnchor anchor;
    if (lot.central_callout_segment && *lot.central_callout_segment >= 0
        && *lot.central_callout_segment < ring.size() && ring.size() > 1) {
        anchor.ring = &ring;
        anchor.segment = *lot.central_callout_segment;
        anchor.clearance = LotCentralCallout::distanceLabelClearance(
            ring, anchor.segment, s.segmentLabelsOutside ? s.segmentTextHeight : 0.0, format.decimales_distancia);
    }
    QList<QPointF> boundary;
    for (const Vertex& p : ring)
        boundary.append(pos(p));
    return LotCentralCallout::make(boundary, rows, v.rotationDeg, lot.central_label_offset, v.calloutGapFactor,
                                   v.calloutArrowFactor, anchor,
                                   v.calloutStyle == 1 ? LotCentralCallout::Style::Leader : LotCentralCallout::Style::Frame,
                                   false);
}

QString centroidCoordinates(const QPointF& centre, const FormatConfig& format)
{
    const bool northFirst = cdtCoordinateOrderIsNorthEast(cdtCoordinateOrder(format));
    return LotCentralCallout::coordinates(centre, format.decimales_coordenada, northFirst);
}

class LotPainter
{
public:
    LotPainter(QPainter& painter, const LotPassInputs& in) : p(painter), in(in), view(*in.view), s(*in.labels)
    {
        dark = in.theme == 0;
    }

    void run();

private:
    struct LotState
    {
        int index = -1;
        const Lot* lot = nullptr;
        const LotSpatialCacheEntry* entry = nullptr;
        LotSpatialCacheEntry edited; // for a lot under live edit: computed from its preview ring
        QList<Vertex> vertices;      // the preview vertices (the lot's own without an edit)
        QPointF centre;              // the lot's centre, displaced under the move preview
        LotPaintState paint;
        LotLabelValues v;
        bool focus = false;
        QPainterPath boundary; // world
    };

    QColor element(const LotState& st, const QColor& highlighted) const
    {
        return lotThemeContrast(st.paint.highlighted ? highlighted : in.colors->contexto, dark);
    }
    QColor focused(const LotState& st, const QColor& c, const QPointF& world) const
    {
        return st.focus && in.focus ? lotFocusAdjustedColor(c, in.focus->strengthAtPoint(world), in.theme) : c;
    }
    QString family(LotLabelFontKind kind) const { return in.fonts.family(kind); }

    void paintLot(LotState& st);
    void paintOutline(const LotState& st, double width);
    void paintVertices(const LotState& st);
    void paintGrips(const LotState& st);
    void paintSides(const LotState& st);
    void paintDirectrices(const LotState& st, const QList<DirectrixSegmentInput>& inputs,
                          const QHash<int, QColor>& colours, const QColor& fallback, const QString& family);
    void paintAngles(const LotState& st);
    void paintCentral(const LotState& st);

    QPainter& p;
    const LotPassInputs& in;
    const CanvasViewTransform& view;
    const CanvasLotLabelSettings& s;
    bool dark = false;
    QSet<int> activeSharedNumbers;
    QSet<int> labelledShared;
    const SharedVertexLabelNumbering* shared = nullptr; // the cache, or previewNumbering
    SharedVertexLabelNumbering previewNumbering;
};

void LotPainter::run()
{
    const QList<Lot>& lots = *in.lots;
    QRectF expanded = QRectF(view.screenToWorld(in.viewportPx.topLeft()), view.screenToWorld(in.viewportPx.bottomRight()))
                          .normalized();
    expanded = expandedWorldRect(expanded, in.labelReachWorld);
    // A painter clipped to strips or a band asks only for the lots whose labels can reach the
    // clip, so that a pan frame costs what its strips hold.
    QRectF query = expanded;
    if (p.hasClipping()) {
        const QRectF clip = p.clipBoundingRect();
        const QRectF clipWorld = expandedWorldRect(
            QRectF(view.screenToWorld(clip.topLeft()), view.screenToWorld(clip.bottomRight())), in.labelReachWorld);
        query = query.intersected(clipWorld);
    }
    QList<int> candidates = in.spatial->query(query);
    QSet<int> candidateSet(candidates.cbegin(), candidates.cend());
    const QSet<int> none;
    const QSet<int>& selected = in.selected ? *in.selected : none;
    const LotLiveEdits edits = in.edits ? *in.edits : LotLiveEdits{};
    // Lots moved into view by a live edit: their cached bounds do not say so.
    for (int i : edits.touchedLots(selected)) {
        if (i < 0 || i >= lots.size() || candidateSet.contains(i))
            continue;
        bool edited = false;
        const QList<Vertex> ring = liveEditLotVertices(i, lots[i], edits, selected, &edited);
        if (!edited || ring.size() < 2)
            continue;
        const QRectF b = vertexChainWorldBounds(ring, true);
        if (b.width() > 0.0 && b.height() > 0.0 && rectsTouch(b, query)) {
            candidates.append(i);
            candidateSet.insert(i);
        }
    }
    for (int i = 0; i < lots.size(); ++i) {
        if (candidateSet.contains(i) || !lots[i].central_label_outside.value_or(s.centralLabelsOutside))
            continue;
        const QRectF b = lotCentralCalloutWorldBounds(lots[i], i, s, in.format, in.sideLength, in.reportedArea);
        if (!b.isNull() && rectsTouch(b, query)) {
            candidates.append(i);
            candidateSet.insert(i);
        }
    }
    const QList<int> order = lotDrawOrder(candidates, in.activeIndex, selected);

    // Shared-vertex numbers follow the previewed geometry in the same frame.
    shared = in.shared;
    if (in.shared && edits.any()) {
        QList<QList<Vertex>> rings;
        rings.reserve(lots.size());
        for (int i = 0; i < lots.size(); ++i)
            rings.append(liveEditLotVertices(i, lots[i], edits, selected));
        QList<SharedVertexRing> views;
        for (int i = 0; i < lots.size(); ++i)
            views.append({&rings[i], lots[i].is_visible});
        previewNumbering = computeSharedVertexNumbering(views, s.vertexLabelPrefix, s.alphabeticVertexNaming);
        shared = &previewNumbering;
    }
    if (shared && in.activeIndex >= 0 && in.activeIndex < lots.size() && candidateSet.contains(in.activeIndex)) {
        const Lot& a = lots[in.activeIndex];
        const LotLabelValues v = resolveLotLabelValues(a, s);
        if (a.is_visible && !a.es_calle && !a.labels_hidden && v.showVertices
            && in.activeIndex < shared->numbers.size())
            for (int n : shared->numbers[in.activeIndex])
                if (n > 0)
                    activeSharedNumbers.insert(n);
    }

    // Under a heavy move preview (more than 30 selected entities) moving lots lose their labels.
    const bool heavy = edits.moving() && in.selectedVisualCount > 30;
    for (int i : order) {
        const Lot& lot = lots[i];
        if (!lot.is_visible)
            continue;
        LotState st;
        st.index = i;
        st.lot = &lot;
        bool edited = false;
        st.vertices = liveEditLotVertices(i, lot, edits, selected, &edited);
        if (st.vertices.size() < 2)
            continue;
        if (edited) {
            Lot copy;
            copy.vertices = st.vertices;
            st.edited = lotSpatialCacheEntry(copy);
            st.entry = &st.edited;
        } else {
            st.entry = in.spatial->entry(i);
        }
        if (!st.entry)
            continue;
        if (lot.metrics_dirty)
            lot.recalcMetrics();
        st.centre = QPointF(lot.centro.x, lot.centro.y);
        if (edits.moving() && selected.contains(i))
            st.centre += edits.moveDelta;
        st.v = resolveLotLabelValues(lot, s);
        if (!rectsTouch(st.entry->bounds, expanded) && !st.v.centralOutside)
            continue;
        st.paint = resolveLotPaintState(lot, i, in.activeIndex, selected, heavy);
        st.focus = in.focus && !st.paint.highlighted && in.focus->canAffectBounds(st.entry->bounds);
        st.boundary = worldPath(st.entry->outline);
        paintLot(st);
    }
}

void LotPainter::paintLot(LotState& st)
{
    const Lot& lot = *st.lot;
    LotOutlineWidthInputs wi;
    wi.lineweightMm = lotLineweightMm(lot.stroke_width, 0.0);
    wi.dpr = in.dpr;
    wi.lineweightDisplay = in.toggles->lineweightDisplay;
    wi.highlighted = st.paint.highlighted;
    wi.active = st.paint.active;
    wi.zoomHairlineMode = in.toggles->zoomHairlineMode;
    wi.wheelZoomActive = in.wheelZoomActive;
    paintOutline(st, lotOutlineWidthPx(wi));
    if (!st.paint.labelsSuppressed)
        paintVertices(st);
    if (st.paint.highlighted && in.selectedVisualCount <= 30 && !in.sampleMode)
        paintGrips(st);
    if (!st.paint.labelsSuppressed && !st.paint.muted) {
        paintSides(st);
        paintAngles(st);
    }
    if (!st.paint.muted)
        paintCentral(st);
}

void LotPainter::paintOutline(const LotState& st, double width)
{
    const Lot& lot = *st.lot;
    const QPainterPath path = screenPath(st.entry->outline, view);
    // Lots wholly outside the rows being repainted (a band, a pan strip) are not inked.
    const double grow = std::max(width + 5.0, st.paint.highlighted ? 7.0 : 0.0) / 2.0 + 2.0;
    if (inkOutsideRasterClip(p, path.controlPointRect().adjusted(-grow, -grow, grow, grow)))
        return;
    // A fill colour with a component outside 0..255 paints nothing (neither solid nor hatch)
    // rather than falling back to opaque black.
    const QColor fill = lot.solid_fill ? lotSolidFillColor(lot) : QColor();
    if (fill.isValid()) {
        if (lot.fill_hatch_pattern.isEmpty()) {
            p.fillPath(path, fill);
        } else {
            QJsonObject hatch;
            if (st.entry == &st.edited) {
                Lot preview = lot;
                preview.vertices = st.vertices;
                hatch = LotHatch::data(preview);
            } else {
                hatch = LotHatch::data(lot);
            }
            if (!hatch.isEmpty()) {
                p.save();
                const QPointF o = view.worldToScreen(QPointF(0, 0));
                p.setTransform(QTransform(view.scale(), 0, 0, -view.scale(), o.x(), o.y()), true);
                DxfHatch::paint(&p, hatch, fill, 0.0);
                p.restore();
            }
        }
    }
    QColor outline = lotOwnOutlineColor(lot);
    if (!outline.isValid())
        outline = st.paint.highlighted ? in.colors->poligono : in.colors->contexto;
    outline = lotThemeContrast(outline, dark);
    if (st.paint.highlighted && !in.sampleMode) {
        width = std::max(width, st.paint.active ? 2.8 : 2.3);
        const QColor glow = dark ? QColor(120, 200, 255, 90) : QColor(0, 120, 215, 70);
        p.save();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(glow, std::max(width + 5.0, 7.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
        p.restore();
    }
    p.setBrush(Qt::NoBrush);
    if (st.focus) {
        // Each side shaded from the focus colour at its start to that at its end.
        const QList<QPointF>& pts = st.entry->outline;
        for (int i = 0; i + 1 < pts.size(); ++i) {
            const QPointF a = view.worldToScreen(pts[i]), b = view.worldToScreen(pts[i + 1]);
            QLinearGradient g(a, b);
            g.setColorAt(0, focused(st, outline, pts[i]));
            g.setColorAt(1, focused(st, outline, pts[i + 1]));
            QPen pen(QBrush(g), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            pen.setCosmetic(true);
            p.setPen(pen);
            p.drawLine(a, b);
        }
        return;
    }
    QPen pen(outline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setCosmetic(true);
    p.setPen(pen);
    p.drawPath(path);
}

void LotPainter::paintVertices(const LotState& st)
{
    const QList<Vertex>& ring = st.vertices;
    const qsizetype n = ring.size();
    const double scale = view.scale();
    const QList<int>* numbers = shared && st.index < shared->numbers.size() ? &shared->numbers[st.index] : nullptr;
    if (!st.v.showVertices)
        return;
    // Markers.
    const QColor ink = element(st, in.colors->circulos);
    const double rpx = std::max(st.v.circleRadius, 0.0) * scale;
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF w = pos(ring[i]);
        const QColor pen = focused(st, ink, w);
        p.setPen(QPen(pen, st.paint.active ? 1.4 : 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        if (st.v.circleFill) {
            const QColor fill = lotThemeContrast(st.v.circleFillColor, dark);
            p.setBrush(fill.isValid() ? focused(st, fill, w) : pen);
        } else {
            p.setBrush(Qt::NoBrush);
        }
        p.drawEllipse(view.worldToScreen(w), rpx, rpx);
    }
    if (st.paint.muted)
        return;
    // Labels.
    const QString fam = family(LotLabelFontKind::Vertex);
    LotLabelFontScope scope(fam);
    const QColor labelInk = element(st, in.colors->vertices);
    const double h = st.v.vertexTextHeight;
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF w = pos(ring[i]);
        QString text;
        QPointF sharedDir;
        const int number = numbers && i < numbers->size() ? numbers->at(i) : 0;
        if (number >= 1) {
            if (labelledShared.contains(number))
                continue;
            if (!st.paint.active && activeSharedNumbers.contains(number))
                continue;
            const SharedVertexLabelCacheEntry e = shared->entries.value(number);
            text = !e.label.isEmpty() ? e.label
                                      : formatProjectVertexLabel(QString::number(number), number - 1, s.vertexLabelPrefix,
                                                                 s.alphabeticVertexNaming);
            sharedDir = e.outwardDirection;
        } else {
            text = formatProjectVertexLabel(ring[i].id, static_cast<int>(i), s.vertexLabelPrefix, s.alphabeticVertexNaming);
        }
        const QPointF u = vertexLabelDirection(pos(ring[(i + n - 1) % n]), w, pos(ring[(i + 1) % n]),
                                               st.entry->interiorPoint, sharedDir);
        const double d = vertexLabelOffset(st.v.circleRadius, st.v.vertexLabelDistance, h, u, text, lotLabelWidthRatio(text));
        const QPointF anchor = vertexLabelAnchor(w, u, d, st.boundary);
        drawLotLabelText(p, fam, view.worldToScreen(anchor), text, h * scale, focused(st, labelInk, anchor), 0.0,
                         Qt::AlignHCenter | Qt::AlignVCenter);
        if (number >= 1)
            labelledShared.insert(number);
    }
}

void LotPainter::paintGrips(const LotState& st)
{
    p.save();
    p.setPen(QPen(QColor(0, 120, 255), 1.2));
    p.setBrush(QColor(255, 255, 255));
    QPointF last(-1e9, -1e9);
    for (const Vertex& v : st.vertices) {
        const QPointF sp = view.worldToScreen(pos(v));
        const QPointF d = sp - last;
        if (d.x() * d.x() + d.y() * d.y() < 36.0)
            continue;
        p.drawRect(QRectF(sp.x() - 3.5, sp.y() - 3.5, 7, 7));
        last = sp;
    }
    p.restore();
}

void LotPainter::paintSides(const LotState& st)
{
    const bool distances = s.showSegmentLabels;
    const bool bearings = s.showBearingLabels;
    if (!distances && !bearings)
        return;
    const QList<Vertex>& ring = st.vertices;
    const qsizetype n = ring.size();
    const double scale = view.scale();
    const int decimals = std::max(in.format.decimales_distancia, 0);
    const QString distFamily = family(LotLabelFontKind::Distance);
    const QString bearingFamily = family(LotLabelFontKind::Bearing);
    LotLabelFontScope scope(distFamily);
    const QColor distInk = element(st, in.colors->distancias);
    const QColor bearingInk = element(st, in.colors->rumbos);
    QList<DirectrixSegmentInput> directrixInputs;
    QHash<int, QColor> directrixColours;
    struct PendingBearing
    {
        QString text;
        QColor colour;
        LotBearingLabel placement;
    };
    QList<PendingBearing> pendingBearings;
    for (qsizetype i = 0; i < n; ++i) {
        const Vertex& va = ring[i];
        const Vertex& vb = ring[(i + 1) % n];
        const QPointF a = pos(va), b = pos(vb);
        const double length = in.sideLength ? in.sideLength(va, vb) : planarSideLength(va, vb);
        if (!(length > 1e-9) || std::hypot(b.x() - a.x(), b.y() - a.y()) <= 1e-9)
            continue;
        bool arc = false;
        const QPointF m = midpointForViewportSegment(va, vb, &arc);
        const QPointF t = sideInwardNormal(a, b, m, st.entry->interiorPoint);
        const QPointF sa = view.worldToScreen(a), sb = view.worldToScreen(b);
        const double angle = uprightTextAngle(std::atan2(sb.y() - sa.y(), sb.x() - sa.x()) * 180.0 / M_PI);
        const QPointF chordMid = (a + b) / 2.0;
        if (distances) {
            const QString text = sideDistanceText(length, decimals, arc);
            const double r = roundedSideLength(length, decimals);
            const QColor ink = focused(st, distInk, chordMid);
            if (st.v.useDirectrices && r < st.v.directricesThreshold) {
                DirectrixSegmentInput d;
                d.segmentIndex = static_cast<std::int32_t>(i);
                d.start = a;
                d.end = b;
                d.anchor = m;
                d.length = r;
                d.text = text;
                directrixInputs.append(d);
                directrixColours.insert(static_cast<int>(i), ink);
            } else {
                const double off = std::max(st.v.distanceLabelDistance, 0.0) + 0.5 * st.v.distanceTextHeight;
                const QPointF dir = sideLabelDirection(m, t, off, st.boundary, s.segmentLabelsOutside);
                drawLotLabelText(p, distFamily, view.worldToScreen(m + off * dir), text, st.v.distanceTextHeight * scale,
                                 ink, angle, Qt::AlignHCenter | Qt::AlignVCenter);
            }
        }
        if (bearings) {
            const QString text = Lot::calcBearing(va.pos, vb.pos, in.format.idioma_rumbo);
            if (text.isEmpty() || text == QLatin1String("-"))
                continue;
            const LotBearingLabel placement =
                LotBearingLabel::place(a, b, m, st.entry->interiorPoint, text, st.v.bearingTextHeight,
                                       st.v.bearingLabelDistance, st.v.directrixLength);
            if (placement.valid)
                pendingBearings.append({text, focused(st, bearingInk, chordMid), placement});
        }
    }
    if (!directrixInputs.isEmpty())
        paintDirectrices(st, directrixInputs, directrixColours, distInk, distFamily);
    const double hb = st.v.bearingTextHeight * scale;
    for (const PendingBearing& b : pendingBearings) {
        if (b.placement.useLeader) {
            const QPointF p0 = view.worldToScreen(b.placement.anchor);
            const QPointF p1 = view.worldToScreen(b.placement.elbow);
            const QPointF p2 = view.worldToScreen(b.placement.end);
            p.setPen(QPen(b.colour, 1.0));
            p.drawLine(p0, p1);
            p.drawLine(p1, p2);
            const bool right = p2.x() >= p1.x();
            drawLotLabelText(p, bearingFamily, p2 + QPointF(right ? 2.0 : -2.0, 0), b.text, hb, b.colour, 0.0,
                             (right ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        } else {
            drawLotLabelText(p, bearingFamily, view.worldToScreen(b.placement.position), b.text, hb, b.colour,
                             -b.placement.angle, Qt::AlignHCenter | Qt::AlignVCenter);
        }
    }
}

void LotPainter::paintDirectrices(const LotState& st, const QList<DirectrixSegmentInput>& inputs,
                                  const QHash<int, QColor>& colours, const QColor& fallback, const QString& fam)
{
    const double h = st.v.distanceTextHeight;
    DirectrixEngineConfig config;
    config.textHeight = std::max(h, 1e-6);
    config.directrixLength = st.v.directrixLength;
    config.interiorPoint = st.entry->interiorPoint;
    config.laneCount = 41;
    QList<QPointF> ring;
    for (const Vertex& v : st.vertices)
        ring.append(pos(v));
    QList<QPainterPath> occupied;
    const QList<DirectrixPlan> plans = planDistanceDirectrices(inputs, config, st.boundary, ring, &occupied);
    const double scale = view.scale();
    for (const DirectrixPlan& plan : plans) {
        const QColor ink = colours.value(plan.segmentIndex, fallback);
        const double k = plan.directrixLength > 1e-9 ? plan.directrixLength : st.v.directrixLength;
        const QPointF S = plan.leader.anchor;
        const QPointF target = plan.leader.elbow;
        const QPointF d = target - S;
        const double dl = std::hypot(d.x(), d.y());
        if (h <= 1e-9 || k <= 1e-9 || dl <= 1e-9)
            continue;
        const QPointF u = d / dl;
        QPointF e = plan.doglegDirection;
        const double el = std::hypot(e.x(), e.y());
        e = el > 1e-9 ? e / el : QPointF(target.x() <= S.x() ? -1.0 : 1.0, 0.0);
        const QPointF E = S + u * (h * k);
        const QPointF F = E + e * (1.375 * h * k);
        const QPointF A = F + e * (0.9 * h);
        const QPointF sS = view.worldToScreen(S), sE = view.worldToScreen(E), sF = view.worldToScreen(F),
                      sA = view.worldToScreen(A);
        p.setPen(QPen(ink, 1.0));
        p.drawLine(sS, sE);
        p.drawLine(sE, sF);
        p.drawLine(sF, sA);
        const QList<QPointF> head = dxfMultileaderArrowhead(sS, sE, h * scale);
        if (head.size() >= 3) {
            p.save();
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawPolygon(QPolygonF(head));
            p.restore();
        }
        drawLotLabelText(p, fam, view.worldToScreen(A + e * (0.25 * h)), plan.text, h * scale, ink, 0.0,
                         (e.x() >= 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    }
}

void LotPainter::paintAngles(const LotState& st)
{
    const QList<Vertex>& ring = st.vertices;
    if (!st.v.showAngles || ring.size() <= 2)
        return;
    const Lot& lot = *st.lot;
    double shoelace = 0.0;
    const QPointF o = pos(ring.first());
    for (qsizetype i = 0; i < ring.size(); ++i) {
        const QPointF a = pos(ring[i]) - o, b = pos(ring[(i + 1) % ring.size()]) - o;
        shoelace += a.x() * b.y() - a.y() * b.x();
    }
    double t = angleTextHeightRule(s.angleTextHeight, s.segmentTextHeight);
    if (lot.angle_text_height)
        t = *lot.angle_text_height;
    const double drawn = lot.angle_text_height ? *lot.angle_text_height : std::max(t, 0.2);
    LotAngleGeometryInput g;
    g.vertices = &ring;
    g.counterClockwise = shoelace > 0.0;
    g.labelTextHeight = t;
    g.textHeight = drawn;
    g.vertexLabelDistance = lot.vertex_label_distance.value_or(std::max(s.vertexLabelDistance, 0.0));
    g.segmentLabelDistance = lot.segment_distance_label_distance.value_or(std::max(s.segmentLabelDistance, 0.0));
    g.vertexCircleRadius = lot.vertex_circle_radius.value_or(std::max(s.vertexCircleRadius, 0.05));
    if (lot.angle_arc_radius && *lot.angle_arc_radius > 0.0)
        g.arcRadius = *lot.angle_arc_radius;
    else if (s.angleArcRadius > 0.0)
        g.arcRadius = s.angleArcRadius;
    else
        g.arcRadius = lotAngleUniformRadius(ring, g.counterClockwise, t, g.vertexLabelDistance, g.segmentLabelDistance,
                                            g.vertexCircleRadius);
    g.arrowSize = lot.angle_arrow_size && *lot.angle_arrow_size > 0.0 ? *lot.angle_arrow_size : std::max(s.angleArrowSize, 0.0);
    g.leaderLength = lot.angle_leader_length && *lot.angle_leader_length > 0.0 ? *lot.angle_leader_length
                                                                               : std::max(s.angleLeaderLength, 0.0);
    g.decimals = in.format.decimales_angulo;
    g.leaderByDefault = st.v.angleLeader;
    const QColor base = element(st, st.paint.highlighted && !in.colors->angulos.isValid() ? in.colors->rumbos
                                                                                           : in.colors->angulos);
    const QString fam = family(LotLabelFontKind::Angle);
    LotLabelFontScope scope(fam);
    const QPointF origin = view.worldToScreen(QPointF(0, 0));
    const QTransform toScreen(view.scale(), 0, 0, -view.scale(), origin.x(), origin.y());
    for (int i = 0; i < ring.size(); ++i) {
        const LotAnglePresentation pr = lotAnglePresentation(i, g, LotAngleManualEdits{});
        if (!pr.valid || pr.hidden)
            continue;
        const QColor c = focused(st, base, pr.vertex);
        if (pr.graphics.valid) {
            const auto [stroke, fill] = lotAngleDimensionLocalPaths(pr.vertex, pr.label.radius, pr.graphics, pr.arrowSize,
                                                                    toScreen, pr.leaderMode ? &pr.leader : nullptr);
            p.save();
            p.setPen(QPen(c, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(stroke);
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawPath(fill);
            p.restore();
        }
        const double worldAngle = pr.textAngleAdjusted ? pr.textAngle
                                                       : angleTextAngleDegrees(pr.vertex, pr.label.arcMidpoint, pr.leaderMode);
        // Screen rotation of that world direction (y flips).
        drawLotLabelText(p, fam, view.worldToScreen(pr.textPosition), pr.label.text, drawn * view.scale(), c, -worldAngle,
                         Qt::AlignHCenter | Qt::AlignVCenter);
    }
}

void LotPainter::paintCentral(const LotState& st)
{
    const Lot& lot = *st.lot;
    if (st.vertices.isEmpty())
        return;
    const double scale = view.scale();
    const QPointF c = st.centre;
    const QList<CentralRow> rows = lotCentralLabels(lot, st.index, st.v, s, in.format, in.sideLength, in.reportedArea);
    auto rowColour = [&](int kind) {
        switch (kind) {
        case 2: return element(st, in.colors->propietario);
        case 3: return element(st, in.colors->nombreLote);
        case 4: return element(st, in.colors->area);
        default: return element(st, in.colors->perimetro);
        }
    };
    const bool centroidShown = !lot.es_calle && s.showCentroid;
    const QString centralFamily = family(LotLabelFontKind::Central);
    const QString centroidFamily = family(LotLabelFontKind::Centroid);
    const QColor centroidInk = focused(st, element(st, in.colors->etiquetas), c);
    if (st.v.centralOutside) {
        QList<LotCentralCallout::Row> callout;
        for (const CentralRow& r : rows) {
            LotCentralCallout::Row row;
            row.text = r.text;
            row.height = r.height;
            row.color = focused(st, rowColour(r.kind), c);
            row.fontFamily = centralFamily;
            callout.append(row);
        }
        if (centroidShown && st.v.centroidTextHeight > 0.01) {
            LotCentralCallout::Row row;
            row.text = centroidCoordinates(c, in.format);
            row.height = st.v.centroidTextHeight;
            row.color = centroidInk;
            row.fontFamily = centroidFamily;
            callout.append(row);
        }
        const LotCentralCallout::Plan plan = centralCalloutPlan(lot, st.vertices, st.v, s, in.format, callout);
        if (plan.isValid()) {
            const QPointF o = view.worldToScreen(QPointF(0, 0));
            LotCentralCallout::paint(p, plan, QTransform(scale, 0, 0, -scale, o.x(), o.y()));
        }
    } else if (!rows.isEmpty()) {
        QList<double> heights;
        QList<int> lines;
        for (const CentralRow& r : rows) {
            heights.append(r.height);
            lines.append(r.lines);
        }
        const CentralStackLayout layout = centralStackLayout(c, heights, lines, st.v.rotationDeg, centroidShown,
                                                             st.v.nameTextHeight, s.centroidSize);
        const double rad = st.v.rotationDeg * M_PI / 180.0;
        const QPointF up(-std::sin(rad), std::cos(rad));
        LotLabelFontScope scope(centralFamily);
        for (int i = 0; i < rows.size(); ++i) {
            const QPointF w = layout.centre + layout.offsets[i] * up;
            drawLotLabelText(p, centralFamily, view.worldToScreen(w), rows[i].text, rows[i].height * scale,
                             focused(st, rowColour(rows[i].kind), c), -st.v.rotationDeg, Qt::AlignHCenter | Qt::AlignVCenter);
        }
    }
    if (!centroidShown)
        return;
    const QPointF sc = view.worldToScreen(c);
    const double size = std::isfinite(s.centroidSize) ? s.centroidSize : 0.0;
    const double k = scale * std::max(size, 0.05);
    p.save();
    p.translate(sc);
    p.rotate(-st.v.rotationDeg);
    p.setPen(QPen(centroidInk, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    p.setBrush(Qt::NoBrush);
    if (s.centroidShape == QLatin1String("circulo"))
        p.drawEllipse(QPointF(0, 0), k, k);
    else
        for (const QLineF& arm : LotCentroidLabel::crossArms(s.centroidShape, k))
            p.drawLine(arm);
    if (!st.v.centralOutside && st.v.centroidTextHeight > 0.01) {
        const QStringList text = LotCentroidLabel::lines(c, in.format);
        const double hpx = st.v.centroidTextHeight * scale;
        for (int j = 0; j < text.size(); ++j)
            drawLotLabelText(p, centroidFamily, QPointF(0, hpx + k + j * 1.3 * hpx), text[j], hpx, centroidInk, 0.0,
                             Qt::AlignHCenter | Qt::AlignVCenter);
    }
    p.restore();
}

} // namespace

LotLabelValues resolveLotLabelValues(const Lot& lot, const CanvasLotLabelSettings& s)
{
    LotLabelValues v;
    const LotVertexMarkerStyle markers = resolveLotVertexMarkerStyle(lot, s);
    v.showVertices = markers.show;
    v.circleRadius = markers.radius;
    v.circleFill = markers.fill;
    v.circleFillColor = markers.fillColor;
    v.vertexLabelDistance = lot.vertex_label_distance.value_or(s.vertexLabelDistance);
    v.vertexTextHeight = lot.vertex_label_text_height.value_or(s.vertexTextHeight);
    v.distanceTextHeight = lot.segment_distance_text_height.value_or(s.segmentTextHeight);
    v.distanceLabelDistance = lot.segment_distance_label_distance.value_or(s.segmentLabelDistance);
    v.bearingTextHeight = lot.bearing_text_height.value_or(s.bearingTextHeight);
    v.bearingLabelDistance = lot.bearing_label_distance.value_or(s.bearingLabelDistance);
    v.useDirectrices = lot.use_directrices.value_or(s.useDirectrices);
    v.directricesThreshold = lot.directrices_threshold.value_or(s.directricesThreshold);
    v.directrixLength = lot.directrix_length.value_or(s.directrixLength);
    v.showAngles = lot.show_angles.value_or(s.showAngleLabels);
    v.angleLeader = lot.angle_leader.value_or(s.angleLeader);
    v.ownerTextHeight = lot.central_label_owner_text_height.value_or(s.ownerTextHeight);
    v.nameTextHeight = lot.central_label_name_text_height.value_or(s.nameTextHeight);
    v.areaPerimeterTextHeight = lot.central_label_area_perimeter_text_height.value_or(s.areaPerimeterTextHeight);
    v.showOwner = lot.central_label_show_owner.value_or(s.showPropietario);
    v.showName = lot.central_label_show_name.value_or(s.showLotName);
    v.showArea = lot.central_label_show_area.value_or(s.showLotArea);
    v.showPerimeter = lot.central_label_show_perimeter.value_or(s.showPerimeter);
    v.centralOutside = lot.central_label_outside.value_or(s.centralLabelsOutside);
    v.rotationDeg = lot.central_label_rotation_deg.value_or(s.lotLabelRotation);
    v.calloutStyle = lot.central_callout_style.value_or(s.centralCalloutStyle);
    v.calloutGapFactor = lot.central_callout_gap_factor.value_or(s.centralCalloutGapFactor);
    v.calloutArrowFactor = lot.central_callout_arrow_factor.value_or(s.centralCalloutArrowFactor);
    v.centroidTextHeight = lot.centroid_text_height.value_or(s.centroidTextHeight);
    return v;
}

QRectF lotCentralCalloutWorldBounds(const Lot& lot, int index, const CanvasLotLabelSettings& s,
                                    const FormatConfig& format, const SegmentLengthFunction& sideLength,
                                    const std::function<double(const Lot&)>& reportedArea)
{
    const LotLabelValues v = resolveLotLabelValues(lot, s);
    if (!v.centralOutside || lot.labels_hidden || !lot.is_visible)
        return {};
    QList<LotCentralCallout::Row> rows;
    for (const CentralRow& r : lotCentralLabels(lot, index, v, s, format, sideLength, reportedArea)) {
        LotCentralCallout::Row row;
        row.text = r.text;
        row.height = r.height;
        rows.append(row);
    }
    if (!lot.es_calle && s.showCentroid && v.centroidTextHeight > 0.01) {
        LotCentralCallout::Row row;
        if (lot.metrics_dirty)
            lot.recalcMetrics();
        row.text = centroidCoordinates(QPointF(lot.centro.x, lot.centro.y), format);
        row.height = v.centroidTextHeight;
        rows.append(row);
    }
    const LotCentralCallout::Plan plan = centralCalloutPlan(lot, lot.vertices, v, s, format, rows);
    if (!plan.isValid())
        return {};
    return QPolygonF(plan.frame).boundingRect().united(DxfLeader::bounds(plan.leader));
}

void paintLotPass(QPainter& painter, const LotPassInputs& in)
{
    if (!in.lots || in.lots->isEmpty() || !in.spatial || !in.view || !in.labels || !in.colors || !in.toggles)
        return;
    LotPainter(painter, in).run();
}

} // namespace Corva
