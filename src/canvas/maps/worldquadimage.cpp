#include "canvas/maps/worldquadimage.h"

#include <QPainter>
#include <QTransform>

namespace Corva {

bool drawImageOnWorldQuad(QPainter& painter, const QImage& image, const QPolygonF& quad, double opacity,
                          const CanvasViewTransform& view)
{
    if (image.isNull() || quad.size() != 4)
        return false;
    QPolygonF screen;
    for (const QPointF& p : quad)
        screen << view.worldToScreen(p);
    const QPolygonF source({QPointF(0, 0), QPointF(image.width(), 0), QPointF(image.width(), image.height()),
                            QPointF(0, image.height())});
    QTransform t;
    if (!QTransform::quadToQuad(source, screen, t))
        return false;
    painter.save();
    painter.setOpacity(std::clamp(opacity, 0.0, 1.0));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(t, true);
    painter.drawImage(QPointF(0, 0), image);
    painter.restore();
    return true;
}

} // namespace Corva
