#include "canvas/input/selectionmarks.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>

namespace Corva {

namespace {

QPen gripPen(const QColor& c, double width)
{
    QPen pen(c, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setCosmetic(true);
    return pen;
}

QPainterPath polylinePath(const QList<QPointF>& pts, bool closed)
{
    QPainterPath path;
    if (pts.isEmpty())
        return path;
    path.moveTo(pts.first());
    for (qsizetype i = 1; i < pts.size(); ++i)
        path.lineTo(pts[i]);
    if (closed)
        path.closeSubpath();
    return path;
}

} // namespace

void drawCanvasSelectionGrip(QPainter& painter, const QPointF& centre, bool hot)
{
    const double side = hot ? 10.5 : 7.5;
    painter.save();
    painter.setPen(gripPen(hot ? QColor(232, 245, 233) : QColor(220, 235, 255), hot ? 1.4 : 1.0));
    painter.setBrush(hot ? QColor(0, 166, 81) : QColor(30, 144, 255));
    painter.drawRect(QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side));
    painter.restore();
}

void drawAlignedMidpointGrip(QPainter& painter, const QPointF& start, const QPointF& end, const QColor& fill,
                             const QColor& outline, bool hot)
{
    const double w = hot ? 10.5 : 8.5;
    const double h = hot ? 4.5 : 3.5;
    painter.save();
    painter.translate((start + end) / 2.0);
    painter.rotate(std::atan2(end.y() - start.y(), end.x() - start.x()) * 180.0 / 3.14159265358979323846);
    painter.setPen(gripPen(outline, 1.0));
    painter.setBrush(fill);
    painter.drawRect(QRectF(-w / 2, -h / 2, w, h));
    painter.restore();
}

void paintInputOverlay(QPainter& painter, const InputOverlay& o)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (o.hoverOutline.size() > 1) {
        QPen halo(QColor(255, 170, 0, 200), 4.0);
        halo.setCosmetic(true);
        painter.setPen(halo);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(polylinePath(o.hoverOutline, o.hoverClosed));
    }
    if (!o.activeOutline.isEmpty()) {
        QPen edge(QColor(30, 144, 255), 1.5, Qt::DashLine);
        edge.setCosmetic(true);
        painter.setPen(edge);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(polylinePath(o.activeOutline, o.activeClosed));
        const qsizetype n = o.activeOutline.size();
        if (o.showMidpointGrips && n > 1) {
            const qsizetype sides = o.activeClosed ? n : n - 1;
            for (qsizetype i = 0; i < sides; ++i)
                drawAlignedMidpointGrip(painter, o.activeOutline[i], o.activeOutline[(i + 1) % n],
                                        QColor(30, 144, 255), QColor(220, 235, 255), i == o.hotSegment);
        }
        for (qsizetype i = 0; i < n; ++i)
            drawCanvasSelectionGrip(painter, o.activeOutline[i], i == o.hotVertex);
    }
    if (o.boxActive) {
        // Window selection is blue and solid, crossing green and dashed, as CAD users know them.
        const QColor c = o.boxCrossing ? QColor(0, 166, 81) : QColor(30, 144, 255);
        QPen pen(c, 1.0, o.boxCrossing ? Qt::DashLine : Qt::SolidLine);
        pen.setCosmetic(true);
        painter.setPen(pen);
        QColor fill = c;
        fill.setAlpha(40);
        painter.setBrush(fill);
        painter.drawRect(o.box.normalized());
    }
    if (o.snapShown) {
        QPen pen(o.darkTheme ? QColor(255, 220, 0) : QColor(200, 120, 0), 2.0);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(o.snapPoint.x() - 5, o.snapPoint.y() - 5, 10, 10));
    }
    painter.restore();
}

} // namespace Corva
