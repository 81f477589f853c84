#include "canvas/points/supportpointgeometry.h"

#include "canvas/canvasviewtransform.h"
#include "canvas/lots/lotlabeltext.h"
#include "model/entities/supportpointcallout.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace Corva {

bool supportPointIsNoSymbolStyle(const QString& style)
{
    const QString s = style.trimmed().toLower();
    return s == QLatin1String("none") || s == QLatin1String("sin_simbolo") || s == QLatin1String("ninguno")
           || s.startsWith(QLatin1String("ningun"));
}

bool supportPointIsBenchMark(const QString& style)
{
    return style.trimmed().compare(QLatin1String("bm"), Qt::CaseInsensitive) == 0;
}

QPainterPath supportPointBeveledBoxPath(const QRectF& box)
{
    QPainterPath path;
    const QRectF r = box.normalized();
    const double m = std::min(r.width(), r.height());
    double c = 0.118 * m;
    if (!(c > 0.1)) {
        path.addRect(r);
        return path;
    }
    c = std::min(c, m / 2.0);
    const double d = 2.0 * c;
    path.moveTo(r.left() + c, r.top());
    path.lineTo(r.right() - c, r.top());
    path.arcTo(QRectF(r.right() - d, r.top(), d, d), 90, -90);
    path.lineTo(r.right(), r.bottom() - c);
    path.arcTo(QRectF(r.right() - d, r.bottom() - d, d, d), 0, -90);
    path.lineTo(r.left() + c, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - d, d, d), 270, -90);
    path.lineTo(r.left(), r.top() + c);
    path.arcTo(QRectF(r.left(), r.top(), d, d), 180, -90);
    path.closeSubpath();
    return path;
}

double supportPointSymbolSize(const SupportPointCallout& callout)
{
    if (callout.symbol_size > 0.0)
        return callout.symbol_size;
    return std::max(callout.text_height * callout.scale, 0.05) * 1.45;
}

double supportPointPickRadius(const SupportPointCallout& callout)
{
    if (supportPointIsNoSymbolStyle(callout.symbol_style))
        return 0.2;
    const double s = supportPointSymbolSize(callout);
    const bool bm = supportPointIsBenchMark(callout.symbol_style);
    const double u = s / (bm ? 10.38 : 5.0);
    return std::max(1.1 * (bm ? 6.92 : 3.3333) * u, 0.2);
}

QStringList supportPointRows(const SupportPointCallout& callout)
{
    const QString title = callout.name.trimmed();
    QStringList rows{title.isEmpty() ? QStringLiteral("PUNTO DE APOYO") : title};
    if (callout.show_coordinates) {
        const int d = std::clamp(callout.coord_decimals, 0, 8);
        rows << QStringLiteral("E: %1").arg(callout.point.x, 0, 'f', d)
             << QStringLiteral("N: %1").arg(callout.point.y, 0, 'f', d);
        if (callout.show_elevation)
            rows << QStringLiteral("Z: %1").arg(callout.point.z, 0, 'f', std::clamp(callout.elev_decimals, 0, 8));
    }
    return rows;
}

SupportPointBoxMetrics supportPointBoxMetrics(const SupportPointCallout& c)
{
    SupportPointBoxMetrics m;
    m.rows = supportPointRows(c);
    const QString family = c.font_family.trimmed();
    m.family = family.isEmpty() || family.compare(QLatin1String("Arial Narrow"), Qt::CaseInsensitive) == 0
                   ? QStringLiteral("Arial")
                   : family;
    m.textHeight = std::max(c.text_height * c.scale, 0.05);
    m.inset = 0.75 * m.textHeight;
    auto width = [&](const QString& text, bool bold) {
        const LotLabelGlyphs g = lotLabelGlyphs(m.family, text, bold);
        return g.advance * m.textHeight / g.capHeight;
    };
    auto pitch = [&](bool bold) {
        const LotLabelGlyphs g = lotLabelGlyphs(m.family, QStringLiteral("H"), bold);
        return m.textHeight * std::max(g.lineHeight / g.capHeight, 1.0);
    };
    const double title = width(m.rows.first(), true);
    double body = 0.0;
    for (int i = 1; i < m.rows.size(); ++i)
        body = std::max(body, width(m.rows[i], false));
    m.lineHeight = 1.05 * std::max(pitch(true), pitch(false));
    const double w = std::max(std::max(title, body) + 2.0 * m.inset, 7.0 * m.textHeight);
    const double h = std::max(3.2 * m.textHeight, m.rows.size() * m.lineHeight + 2.0 * m.inset);
    m.box = QRectF(c.label_pos.x - w / 2.0, c.label_pos.y - h / 2.0, w, h);
    return m;
}

QRectF supportPointBoxRect(const SupportPointCallout& callout)
{
    return supportPointBoxMetrics(callout).box;
}

SupportPointCallout draggedSupportPointCallout(const SupportPointCallout& callout, int gripKind, const QPointF& point,
                                               const std::optional<double>& elevationUnderPoint)
{
    SupportPointCallout out = callout;
    if (gripKind == 2) {
        out.label_pos.x = point.x();
        out.label_pos.y = point.y();
    } else if (gripKind == 1) {
        out.point.x = point.x();
        out.point.y = point.y();
        out.point.z = supportPointDroppedElevation(callout.point.z, elevationUnderPoint);
    }
    return out;
}

void paintSupportPointCallout(QPainter& painter, const SupportPointCallout& c, const CanvasViewTransform& view,
                              bool selected, bool dark, bool hovered, int activeGrip, bool grips)
{
    const SupportPointBoxMetrics m = supportPointBoxMetrics(c);
    const double zoom = view.scale();
    const QPointF centre = view.worldToScreen(m.box.center());
    const QRectF screenBox(centre.x() - std::max(zoom * m.box.width(), 0.0) / 2.0,
                           centre.y() - std::max(zoom * m.box.height(), 0.0) / 2.0, std::max(zoom * m.box.width(), 0.0),
                           std::max(zoom * m.box.height(), 0.0));
    auto colour = [](const QString& text, const QColor& fallback) {
        const QColor q = QColor::fromString(text.trimmed());
        return q.isValid() ? q : fallback;
    };
    const QColor base = dark ? QColor(230, 230, 230) : QColor(0, 0, 0);
    const QColor textInk = colour(c.text_color_hex, base);
    const QColor leaderInk = colour(c.leader_color_hex, base);
    const QColor boxInk = colour(c.box_color_hex, leaderInk);
    const QColor symbolInk = colour(c.symbol_color_hex, QColor(192, 0, 0));
    const bool symbol = !supportPointIsNoSymbolStyle(c.symbol_style);
    const bool bm = supportPointIsBenchMark(c.symbol_style);
    const double size = supportPointSymbolSize(c);
    const QPointF P = view.worldToScreen(QPointF(c.point.x, c.point.y));

    // Leader from the symbol to the nearer side of the box, with an elbow outside it.
    const bool left = P.x() < screenBox.center().x();
    const double edgeX = left ? screenBox.left() : screenBox.right();
    const double out = 2.0 * m.textHeight * zoom;
    const QPointF edge(edgeX, screenBox.center().y());
    const QPointF elbow(edgeX + (left ? -out : out), screenBox.center().y());
    QPointF start = P;
    const double toElbow = std::hypot(elbow.x() - P.x(), elbow.y() - P.y());
    if (symbol && toElbow > 1e-6)
        start = P + (elbow - P) / toElbow * ((bm ? 0.535 : 0.455) * size * zoom);
    QPen leaderPen(leaderInk, selected ? 1.8 : 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    leaderPen.setCosmetic(true);
    painter.setPen(leaderPen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygonF{start, elbow, edge});

    if (symbol) {
        const double u = std::max(std::max(size * zoom, 0.1), 0.01) / (bm ? 10.38 : 5.0);
        QPen pen(symbolInk, selected ? 1.8 : 1.25, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        pen.setCosmetic(true);
        painter.setPen(pen);
        const double apex = bm ? 6.92 : 3.3333, baseY = bm ? 3.46 : 1.6667, half = bm ? 5.9929 : 2.8868;
        painter.drawPolygon(QPolygonF{P - QPointF(0, apex * u), P + QPointF(half * u, baseY * u), P + QPointF(-half * u, baseY * u)});
        const double outer = (bm ? 2.5305 : 1.150163002894259) * u;
        if (bm) {
            QColor fill = symbolInk;
            fill.setAlpha(selected ? 170 : 135);
            painter.setBrush(fill);
            painter.setPen(Qt::NoPen);
            const QRectF disc(P.x() - outer, P.y() - outer, 2 * outer, 2 * outer);
            painter.drawPie(disc, 90 * 16, 90 * 16);
            painter.drawPie(disc, 270 * 16, 90 * 16);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(P, outer, outer);
            const double arm = 3.3305 * u;
            painter.drawLine(P - QPointF(arm, 0), P + QPointF(arm, 0));
            painter.drawLine(P - QPointF(0, arm), P + QPointF(0, arm));
        } else {
            const double inner = 0.8345029634074307 * u;
            QPainterPath ringPath;
            ringPath.addEllipse(P, outer, outer);
            ringPath.addEllipse(P, inner, inner);
            painter.fillPath(ringPath, QColor(90, 90, 90, selected ? 150 : 115));
            painter.drawEllipse(P, outer, outer);
            painter.drawEllipse(P, inner, inner);
            for (double deg : {90.0, 30.0, -30.0}) {
                const QPointF d(std::cos(deg * M_PI / 180.0) * inner, -std::sin(deg * M_PI / 180.0) * inner);
                painter.drawLine(P - d, P + d);
            }
        }
    }

    const bool rectangular = c.box_style.trimmed().compare(QLatin1String("rectangular"), Qt::CaseInsensitive) == 0;
    auto outline = [&](const QRectF& r) {
        QPainterPath path;
        if (rectangular)
            path.addRect(r);
        else
            path = supportPointBeveledBoxPath(r);
        return path;
    };
    if (selected || hovered) {
        QColor ink = dark ? QColor(0, 210, 255) : QColor(0, 120, 255);
        ink.setAlpha(selected ? (dark ? 185 : 170) : (dark ? 125 : 110));
        QPen frame(ink, selected ? 5.0 : 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        frame.setCosmetic(true);
        painter.setPen(frame);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(outline(screenBox.adjusted(-2, -2, 2, 2)));
    }
    QPen boxPen(boxInk, selected ? 1.6 : 1.1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    boxPen.setCosmetic(true);
    painter.setPen(boxPen);
    painter.setBrush(QColor(255, 255, 255, dark ? 235 : 245));
    painter.drawPath(outline(screenBox));

    // Rows from the top, one pitch apart, left-aligned at the inset.
    const double capPx = m.textHeight * zoom;
    const double pitchPx = m.lineHeight * zoom;
    for (int i = 0; i < m.rows.size(); ++i) {
        const QPointF at(screenBox.left() + m.inset * zoom, screenBox.top() + m.inset * zoom + (i + 0.5) * pitchPx);
        drawLotLabelText(painter, m.family, at, m.rows[i], capPx, textInk, 0.0, Qt::AlignLeft | Qt::AlignVCenter, i == 0);
    }

    if (selected && grips) {
        QPen gripPen(QColor(0, 120, 255), 1.6);
        gripPen.setCosmetic(true);
        painter.setPen(gripPen);
        const QPointF points[2] = {P, screenBox.center()};
        for (int k = 0; k < 2; ++k) {
            const bool active = hovered && activeGrip == k + 1;
            const double half = active ? 4.5 : 3.5;
            painter.setBrush(active ? QColor(0, 120, 255) : QColor(Qt::white));
            painter.drawRect(QRectF(points[k].x() - half, points[k].y() - half, 2 * half, 2 * half));
        }
    }
}

std::optional<double> supportPointElevationNear(const QList<Vec3>& candidates, const QPointF& p, double radius)
{
    std::optional<double> found;
    double best = radius;
    for (const Vec3& c : candidates) {
        const double d = std::hypot(c.x - p.x(), c.y - p.y());
        if (std::isfinite(d) && d <= best) {
            best = d;
            found = c.z;
        }
    }
    return found;
}

double supportPointDroppedElevation(double previousZ, const std::optional<double>& found)
{
    return found ? *found : previousZ;
}

} // namespace Corva
