#include "model/maps/pointcloudlayer.h"

#include "model/layers/backgroundlayerrules.h"

#include <cmath>

namespace Corva {

QRectF PointCloudLayer::bounds() const
{
    if (point_count <= 0 || !(max_x >= min_x && max_y >= min_y))
        return QRectF();
    return QRectF(QPointF(min_x, min_y), QPointF(max_x, max_y)).normalized();
}

PointCloudLayer PointCloudLayer::sanitizedForStorage() const
{
    PointCloudLayer r = *this;
    r.opacity = storedLayerOpacity(opacity);
    if (std::isnan(point_size) || point_size <= 0.5)
        r.point_size = 0.5;
    else if (point_size > 8.0)
        r.point_size = 8.0;
    return r;
}

} // namespace Corva
