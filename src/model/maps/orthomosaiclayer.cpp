#include "model/maps/orthomosaiclayer.h"

#include <cmath>

namespace Corva {

bool OrthomosaicLayer::hasManualWorldQuad() const
{
    if (!manual_placement || manual_world_quad.size() != 4)
        return false;
    for (const QPointF& p : manual_world_quad) {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return false;
    }
    double twiceArea = 0.0;
    for (int i = 0; i < 4; ++i) {
        const QPointF& a = manual_world_quad.at(i);
        const QPointF& b = manual_world_quad.at((i + 1) % 4);
        twiceArea += a.x() * b.y() - b.x() * a.y();
    }
    if (!(std::abs(twiceArea) > 1e-12))
        return false;
    const QRectF box = manual_world_quad.boundingRect();
    return box.width() > 0.0 && box.height() > 0.0;
}

} // namespace Corva
