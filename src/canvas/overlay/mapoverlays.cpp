#include "canvas/overlay/mapoverlays.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

const QFont& overlayFontRegular()
{
    static const QFont font(QStringLiteral("Arial"), 8);
    return font;
}

QFont boldArial(double points)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

QPen cosmetic(const QColor& colour, double width, Qt::PenStyle style = Qt::SolidLine,
              Qt::PenCapStyle cap = Qt::SquareCap, Qt::PenJoinStyle join = Qt::BevelJoin)
{
    QPen pen(colour, width, style, cap, join);
    pen.setCosmetic(true);
    return pen;
}

QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

QPolygonF toScreen(const QPolygonF& world, const CanvasViewTransform& view)
{
    QPolygonF screen;
    screen.reserve(world.size());
    for (const QPointF& p : world)
        screen << view.worldToScreen(p);
    return screen;
}

// A text box: the text's bounding box grown by the margins (left/right, above, below).
QRectF textBox(const QFontMetricsF& fm, const QString& text, double side, double above, double below)
{
    const QRectF r = fm.boundingRect(text);
    return QRectF(0, 0, r.width() + 2 * side, r.height() + above + below);
}

} // namespace

QPointF peruCaptionBoxPosition(const QRectF& anchor, const QSizeF& box, const QSizeF& widget)
{
    const double x = std::max(8.0, std::min(anchor.left() + 10.0, widget.width() - box.width() - 8.0));
    double y = anchor.top() + 10.0;
    if (y < 8.0 || y + box.height() > widget.height() - 8.0)
        y = 8.0;
    return QPointF(x, y);
}

std::optional<double> gnssAccuracyRadiusPx(double accuracy, double scale)
{
    if (!(accuracy > 0.0) || !std::isfinite(accuracy))
        return std::nullopt;
    const double r = accuracy * scale;
    if (!(r >= 4.0) || !std::isfinite(r))
        return std::nullopt;
    return r;
}

void paintOverlayCaption(QPainter& painter, const QPointF& baseline, const QString& text, const QColor& fill,
                         const QColor& textColour)
{
    painter.save();
    painter.setFont(overlayFontRegular());
    const QRectF box = QFontMetricsF(overlayFontRegular()).boundingRect(text).translated(baseline).adjusted(-4, -2, 4, 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRect(box);
    painter.setPen(textColour);
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
}

void paintPeruAdminAreaHighlight(QPainter& painter, const CanvasViewTransform& view, const MapHighlight& h)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    QRectF anchor;
    for (const QPolygonF& polygon : h.polygons) {
        if (polygon.size() <= 2)
            continue;
        QPolygonF screen = toScreen(polygon, view);
        if (!(screen.first() == screen.last()))
            screen << screen.first();
        path.addPolygon(screen);
        anchor = anchor.united(screen.boundingRect());
    }
    if (path.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor green(18, 142, 91);
    painter.fillPath(path, withAlpha(green, 48));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(cosmetic(QColor(255, 255, 255, 210), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    painter.setPen(cosmetic(green, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    if (!h.caption.isEmpty()) {
        const QString text = QCoreApplication::translate("DrawingCanvas", "Zona filtrada: %1").arg(h.caption);
        const QFont font = boldArial(9.5);
        painter.setFont(font);
        const QRectF r = QFontMetricsF(font).boundingRect(text);
        const QSizeF box(r.width() + 16, r.height() + 9);
        const QRectF rect(peruCaptionBoxPosition(anchor, box, view.size()), box);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(green, 235));
        painter.drawRoundedRect(rect, 4, 4);
        painter.setPen(Qt::white);
        painter.drawText(rect, Qt::AlignCenter, text);
    }
    painter.restore();
}

void paintExternalMapSelectionHighlight(QPainter& painter, const CanvasViewTransform& view, const MapHighlight& h)
{
    if (h.polygons.isEmpty())
        return;
    const QColor colour = h.color.isValid() ? h.color : QColor(0, 190, 255);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(cosmetic(colour, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    QRectF anchor;
    bool drawn = false;
    for (const QPolygonF& polygon : h.polygons) {
        if (polygon.size() <= 1)
            continue;
        const QPolygonF screen = toScreen(polygon, view);
        painter.drawPolyline(screen);
        anchor = drawn ? anchor.united(screen.boundingRect()) : screen.boundingRect();
        drawn = true;
    }
    if (drawn && !h.caption.isEmpty()) {
        const QFont font = boldArial(9);
        painter.setFont(font);
        QRectF box = textBox(QFontMetricsF(font), h.caption, 6, 4, 3);
        double y = anchor.top() - 6 - box.height();
        if (y < 4)
            y = anchor.top() + 6;
        box.moveTopLeft(QPointF(anchor.left() + 8, y));
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(colour, 220));
        painter.drawRoundedRect(box, 3, 3);
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, h.caption);
    }
    painter.restore();
}

void paintAiAnalysisArea(QPainter& painter, const CanvasViewTransform& view, const QRectF& area)
{
    if (area.width() == 0.0 && area.height() == 0.0)
        return;
    const QRectF rect = QRectF(view.worldToScreen(area.topLeft()), view.worldToScreen(area.bottomRight())).normalized();
    if (!rect.intersects(QRectF(QPointF(0, 0), view.size())))
        return;
    painter.save();
    painter.setPen(cosmetic(QColor(31, 138, 67), 2, Qt::DashLine));
    painter.setBrush(QColor(37, 163, 80, 22));
    painter.drawRect(rect);
    paintOverlayCaption(painter, rect.topLeft() + QPointF(6, -8),
                        QCoreApplication::translate("DrawingCanvas", "Área de análisis IA"),
                        QColor(255, 255, 255, 215), QColor(24, 116, 53));
    painter.restore();
}

void paintGnssLive(QPainter& painter, const CanvasViewTransform& view, const GnssLiveMarker& m)
{
    if (!m.visible)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor blue(0, 191, 255);
    if (m.trailEnabled && m.trail.size() > 1) {
        painter.setPen(cosmetic(withAlpha(blue, 130), 1.6));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(toScreen(QPolygonF(m.trail), view));
    }
    const QPointF centre = view.worldToScreen(m.position);
    if (const std::optional<double> r = gnssAccuracyRadiusPx(m.accuracy, view.scale())) {
        painter.setPen(cosmetic(withAlpha(blue, 130), 1));
        painter.setBrush(withAlpha(blue, 26));
        painter.drawEllipse(centre, *r, *r);
    }
    painter.setPen(cosmetic(QColor(8, 34, 46, 170), 1.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(centre, 8, 8);
    if (m.rtkFixed) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(blue);
        painter.drawEllipse(centre, 5.5, 5.5);
    } else {
        painter.setPen(cosmetic(blue, 2.4));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, 4.6, 4.6);
    }
    painter.restore();
}

} // namespace Corva
