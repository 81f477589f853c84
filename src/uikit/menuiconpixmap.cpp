#include "uikit/menuiconpixmap.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstring>

namespace Corva::MenuIconDetail {

namespace {

// Icons are drawn on a 24 x 24 unit grid.
QPainterPath iconPath(const char* name)
{
    QPainterPath path;
    if (!name)
        return path;
    if (std::strcmp(name, "pregunta") == 0) {
        path.addEllipse(QRectF(3, 3, 18, 18));
        path.moveTo(9.5, 9.5);
        path.cubicTo(9.5, 6.5, 14.5, 6.5, 14.5, 9.5);
        path.cubicTo(14.5, 11.5, 12, 11.5, 12, 13.5);
        path.moveTo(12, 16.8);
        path.lineTo(12, 17);
    } else if (std::strcmp(name, "informacion") == 0) {
        path.addEllipse(QRectF(3, 3, 18, 18));
        path.moveTo(12, 11);
        path.lineTo(12, 16.5);
        path.moveTo(12, 7.8);
        path.lineTo(12, 8);
    } else if (std::strcmp(name, "advertencia") == 0) {
        path.moveTo(12, 3.5);
        path.lineTo(21, 19.5);
        path.lineTo(3, 19.5);
        path.closeSubpath();
        path.moveTo(12, 9.5);
        path.lineTo(12, 14);
        path.moveTo(12, 16.8);
        path.lineTo(12, 17);
    } else if (std::strcmp(name, "peligro") == 0) {
        path.moveTo(8.3, 3);
        path.lineTo(15.7, 3);
        path.lineTo(21, 8.3);
        path.lineTo(21, 15.7);
        path.lineTo(15.7, 21);
        path.lineTo(8.3, 21);
        path.lineTo(3, 15.7);
        path.lineTo(3, 8.3);
        path.closeSubpath();
        path.moveTo(9, 9);
        path.lineTo(15, 15);
        path.moveTo(15, 9);
        path.lineTo(9, 15);
    } else if (std::strcmp(name, "props") == 0) {
        for (double y : {7.0, 12.0, 17.0}) {
            path.moveTo(4, y);
            path.lineTo(20, y);
        }
        path.addEllipse(QRectF(13, 5, 4, 4));
        path.addEllipse(QRectF(7, 10, 4, 4));
        path.addEllipse(QRectF(14, 15, 4, 4));
    }
    return path;
}

} // namespace

QPixmap menuIconPixmap(const char* name, const QColor& colour, int size, double ratio)
{
    if (!(ratio > 0.0))
        ratio = 1.0;
    const int side = std::max(1, int(std::lround(double(std::max(size, 1)) * ratio)));
    QPixmap pixmap(side, side);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    const QPainterPath path = iconPath(name);
    if (path.isEmpty() || size <= 0)
        return pixmap;
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const double scale = double(size) / 24.0;
    painter.scale(scale, scale);
    QPen pen(colour, (double(size) * 1.8 / 24.0) / scale, Qt::SolidLine, Qt::RoundCap,
             Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    return pixmap;
}

} // namespace Corva::MenuIconDetail
