#include "canvas/points/surveypointpass.h"

#include "cad/kit/survey/surveygrouping.h"
#include "cad/kit/survey/surveypointstyle.h"
#include "canvas/canvasdisplaysettings.h"
#include "canvas/canvasviewtransform.h"
#include "canvas/lots/lotlabeltext.h"
#include "dxf/write/surveypointsymbols.h"
#include "model/entities/surveypoint.h"

#include <QPainter>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

const QString kArial = QStringLiteral("Arial");

QString layerOf(const SurveyPoint& p)
{
    const QString l = p.layer.trimmed();
    return l.isEmpty() ? QStringLiteral("Puntos CSV") : l;
}

double effectiveTextHeight(const SurveyPointGroupCache& g, const CanvasSurveyPointSettings& s)
{
    return std::max(g.textHeight > 0.0 ? g.textHeight : s.textHeight, 0.01);
}

double effectiveRadius(const SurveyPointGroupCache& g, const CanvasSurveyPointSettings& s)
{
    return std::max(g.radius > 0.0 ? g.radius : s.radius, 0.0);
}

} // namespace

SurveyLabelMetrics surveyLabelMetrics(const QString& text, double h, double r, double s)
{
    SurveyLabelMetrics m;
    const double capWorld = 1.2 * h;
    const double p = std::max(capWorld, 0.0) * std::max(s, 0.0);
    double pixelScale = s;
    if (std::isfinite(p) && p > 0.0 && p < 8.0) {
        m.fontScale = std::max(p / 8.0, 1e-6);
        if (capWorld > 0.0 && m.fontScale < 1.0)
            pixelScale = 8.0 / capWorld;
    }
    const double capPx = std::max(capWorld * pixelScale, 0.0);
    const LotLabelGlyphs g = lotLabelGlyphs(kArial, text);
    const double k = capPx / g.capHeight;
    const double H = g.lineHeight * k;
    const double A = g.advance * k;
    const QRectF bounds = g.path.boundingRect();
    const double f = m.fontScale;
    const double sp = std::max(s, 1e-6);
    m.glyphSize = QSizeF(bounds.width() * k * f, bounds.height() * k * f);
    m.boxSizePx = QSizeF(std::max(A + 8.0, 20.0) * f, std::max(1.3 * H, 8.0) * f);
    m.boxSizeWorld = m.boxSizePx / sp;
    m.gap = m.boxSizeWorld.height() / 2.0 + r + std::max(0.35 * h, 0.05);
    m.margin = 5.0 * f / sp;
    return m;
}

QList<SurveyPointGroupCache> buildSurveyPointGroups(const QList<SurveyPoint>& points,
                                                    const CanvasSurveyPointSettings& s, const QColor& baseColour)
{
    QList<SurveyPointGroupCache> out;
    const QList<SurveyPointGrouping::Item> items = SurveyPointGrouping::itemsOf(points);
    const QList<SurveyPointGrouping::Group> groups = SurveyPointGrouping::group(items);
    const QHash<QString, QColor> colours = s.colorByAttribute ? surveyDescriptionColors(points) : QHash<QString, QColor>{};
    for (const SurveyPointGrouping::Group& g : groups) {
        if (g.indices.isEmpty() || g.indices.first() < 0 || g.indices.first() >= points.size())
            continue;
        const SurveyPoint& f = points[g.indices.first()];
        SurveyPointGroupCache c;
        c.memberIndices = g.indices;
        c.anchor = g.centre;
        c.name = f.nombre.trimmed();
        c.description = f.descripcion.trimmed();
        c.layer = layerOf(f);
        const QString shape = SurveyPointStyle::explicitShape(f);
        c.shape = shape.isEmpty() ? s.shape : shape;
        c.radius = f.point_radius > 0.0 ? f.point_radius : s.radius;
        c.textHeight = f.label_text_height > 0.0 ? f.label_text_height : s.textHeight;
        const auto byte = [](int v) { return v >= 0 && v <= 255; };
        if (byte(f.label_color_r) && byte(f.label_color_g) && byte(f.label_color_b))
            c.labelColor = QColor(f.label_color_r, f.label_color_g, f.label_color_b);
        c.color = SurveyPointStyle::explicitColor(f);
        if (!c.color.isValid() && s.colorByAttribute)
            c.color = colours.value((c.description.isEmpty() ? c.name : c.description).toLower());
        if (!c.color.isValid())
            c.color = baseColour;
        c.labelText = surveyGroupLabelText(points, c, s.labelType);
        out.append(c);
    }
    return out;
}

QString surveyGroupLabelText(const QList<SurveyPoint>& points, const SurveyPointGroupCache& group,
                             const QString& labelType)
{
    if (group.memberIndices.isEmpty() || group.memberIndices.first() < 0 || group.memberIndices.first() >= points.size())
        return {};
    const SurveyPoint& f = points[group.memberIndices.first()];
    QString text;
    if (surveyLabelTypeNeedsPoint(labelType)) {
        SurveyLabelFields fields;
        fields.name = f.nombre;
        fields.description = f.descripcion;
        fields.columnValue = [&f](const QString& column) { return f.extra.value(column); };
        text = resolveSurveyPointLabel(labelType, fields);
    }
    if (text.isEmpty()) {
        SurveyLabelFields fields;
        fields.name = group.name;
        fields.description = group.description;
        text = resolveSurveyPointLabel(labelType, fields);
    }
    if (text.isEmpty())
        return {};
    if (group.memberIndices.size() >= 2)
        text += QStringLiteral(" (%1)").arg(group.memberIndices.size());
    return text;
}

QList<SurveyLabelCandidate> surveyLabelCandidates(const QList<SurveyPoint>& points,
                                                  const QList<SurveyPointGroupCache>& groups,
                                                  const CanvasSurveyPointSettings& s)
{
    QList<SurveyLabelCandidate> out;
    for (const SurveyPointGroupCache& g : groups) {
        SurveyLabelCandidate c;
        const bool valid = !g.memberIndices.isEmpty() && g.memberIndices.first() >= 0
                           && g.memberIndices.first() < points.size();
        if (valid) {
            const SurveyPoint& f = points[g.memberIndices.first()];
            c.firstId = f.uuid;
            c.storedSlot = f.label_slot;
            c.storedGroupSlot = f.label_group_slot;
            c.manual = f.has_label_offset;
            c.manualOffset = f.label_offset;
            QPointF mean;
            int n = 0;
            for (int i : g.memberIndices) {
                if (i < 0 || i >= points.size())
                    continue;
                c.memberIds.append(points[i].uuid);
                c.memberGroupSlots.append(points[i].label_group_slot);
                mean += QPointF(points[i].pos.x, points[i].pos.y);
                ++n;
            }
            if (c.manual && n >= 2)
                c.centroidOffset = QPointF(f.pos.x, f.pos.y) - mean / n;
        }
        c.anchor = g.anchor;
        c.hasText = !g.labelText.isEmpty();
        const double h = effectiveTextHeight(g, s);
        const SurveyLabelMetrics m = surveyLabelMetrics(g.labelText, h, effectiveRadius(g, s), 16.0 / (1.2 * h));
        c.width = m.boxSizeWorld.width();
        c.height = m.boxSizeWorld.height();
        c.gap = m.gap;
        c.margin = m.margin;
        out.append(c);
    }
    return out;
}

void paintSurveyPointSymbol(QPainter& painter, const QPointF& centre, double radius, const QString& shape)
{
    if (radius < 0.1)
        return;
    const QColor ink = painter.pen().color();
    for (const SurveyPointSymbol::Primitive& prim : SurveyPointSymbol::primitives(shape)) {
        const bool solid = prim.fill == SurveyPointSymbol::Primitive::FillOrStroke
                           || prim.fill == SurveyPointSymbol::Primitive::StrokeFill;
        painter.setBrush(solid ? QBrush(ink) : QBrush(Qt::NoBrush));
        switch (prim.kind) {
        case SurveyPointSymbol::Primitive::Line:
            painter.drawLine(centre + radius * QPointF(prim.x1, -prim.y1), centre + radius * QPointF(prim.x2, -prim.y2));
            break;
        case SurveyPointSymbol::Primitive::Circle:
            painter.drawEllipse(centre + radius * QPointF(prim.cx, -prim.cy), radius * prim.r, radius * prim.r);
            break;
        case SurveyPointSymbol::Primitive::Polygon: {
            QPolygonF poly;
            for (const QPointF& q : prim.points)
                poly.append(centre + radius * QPointF(q.x(), -q.y()));
            painter.drawPolygon(poly);
            break;
        }
        }
    }
    painter.setBrush(Qt::NoBrush);
}

void paintSurveyPoints(QPainter& painter, const SurveyPassInputs& in)
{
    if (!in.points || !in.groups || !in.settings || !in.view)
        return;
    const CanvasViewTransform& view = *in.view;
    const CanvasSurveyPointSettings& s = *in.settings;
    const double zoom = view.scale();
    const QRectF area = in.viewportPx.adjusted(-2, -2, 2, 2);
    painter.save();
    for (const SurveyPointGroupCache& g : *in.groups) {
        if (g.memberIndices.isEmpty())
            continue;
        const QPointF P = view.worldToScreen(g.anchor);
        bool selected = false;
        if (in.selected)
            for (int i : g.memberIndices)
                selected = selected || in.selected->contains(i);
        const double r = effectiveRadius(g, s);
        const double R = std::max(zoom * r, 0.5);
        const double w = std::clamp(0.1 * R, 0.9, 1.4);
        const double m = selected ? std::max(2 * R + 3.5, 7.5) : R + w;
        if (area.adjusted(-m, -m, m, m).contains(P)) {
            painter.setPen(QPen(g.color, w, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            paintSurveyPointSymbol(painter, P, R, g.shape);
            if (selected) {
                painter.save();
                painter.setBrush(Qt::NoBrush);
                painter.setPen(QPen(in.dark ? QColor(120, 200, 255, 90) : QColor(0, 120, 215, 70), 7.0));
                painter.drawEllipse(P, 2 * R, 2 * R);
                if (!in.manySelected) {
                    QPen dashed(QColor(30, 144, 255), 1.0);
                    dashed.setCosmetic(true);
                    dashed.setDashPattern({4, 2});
                    painter.setPen(dashed);
                    painter.drawEllipse(P, 1.5 * R, 1.5 * R);
                    painter.setPen(QPen(QColor(220, 235, 255), 1.0));
                    painter.setBrush(QColor(30, 144, 255));
                    painter.drawRect(QRectF(P.x() - 3.75, P.y() - 3.75, 7.5, 7.5));
                }
                painter.restore();
            }
        }
        if (selected && in.manySelected)
            continue;
        if (!s.showLabels || g.labelText.isEmpty() || g.memberIndices.first() == in.draggedLabelPoint)
            continue;
        const double h = effectiveTextHeight(g, s);
        const SurveyLabelMetrics lm = surveyLabelMetrics(g.labelText, h, r, zoom);
        Qt::Alignment align;
        const QRectF box = surveyGroupLabelWorldRect(g.anchor, g.manualLabel, g.centroidOffset, g.manualOffset, g.labelSlot,
                                                     lm.gap, lm.boxSizeWorld.width(), lm.boxSizeWorld.height(), &align);
        // The box's alignment point on screen.
        QPointF S = view.worldToScreen(QPointF(box.center().x(), box.center().y()));
        if (align & Qt::AlignLeft)
            S.setX(view.worldToScreen(QPointF(box.left(), 0)).x());
        else if (align & Qt::AlignRight)
            S.setX(view.worldToScreen(QPointF(box.right(), 0)).x());
        const QSizeF gs = lm.glyphSize;
        double left = S.x() - gs.width() / 2.0;
        if (align & Qt::AlignLeft)
            left = S.x();
        else if (align & Qt::AlignRight)
            left = S.x() - gs.width();
        if (!QRectF(left, S.y() - gs.height() / 2.0, gs.width(), gs.height()).intersects(area))
            continue;
        const QColor colour = g.labelColor.isValid() ? g.labelColor : g.color;
        // Text cap height 1.2 h; the box's 4 px side margin is kept on the aligned side.
        const double pad = 4.0 * lm.fontScale;
        const QPointF at = (align & Qt::AlignLeft) ? S + QPointF(pad, 0)
                           : (align & Qt::AlignRight) ? S - QPointF(pad, 0)
                                                      : S;
        drawLotLabelText(painter, kArial, at, g.labelText, 1.2 * h * zoom, colour, 0.0,
                         int(align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    }
    painter.restore();
}

void paintSurveyLabelDrag(QPainter& painter, const SurveyPointGroupCache& g, const CanvasSurveyPointSettings& s,
                          const CanvasViewTransform& view, const QPointF& dragWorld)
{
    if (g.labelText.isEmpty())
        return;
    const double h = effectiveTextHeight(g, s);
    const SurveyLabelMetrics m = surveyLabelMetrics(g.labelText, h, effectiveRadius(g, s), view.scale());
    const QPointF centre = view.worldToScreen(dragWorld);
    const QRectF box(centre.x() - m.boxSizePx.width() / 2.0, centre.y() - m.boxSizePx.height() / 2.0,
                     m.boxSizePx.width(), m.boxSizePx.height());
    const QColor colour = g.labelColor.isValid() ? g.labelColor : g.color;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(QColor(30, 144, 255), 1.0, Qt::DashLine);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(view.worldToScreen(g.anchor), centre);
    painter.drawRect(box.adjusted(-2, -2, 2, 2));
    drawLotLabelText(painter, kArial, centre, g.labelText, 1.2 * h * view.scale(), colour, 0.0,
                     Qt::AlignHCenter | Qt::AlignVCenter);
    painter.restore();
}

} // namespace Corva
