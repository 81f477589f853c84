#include "model/maps/terrain/terrainrasterlayer.h"

#include "model/layers/backgroundlayerrules.h"

#include <cmath>

namespace Corva {

namespace {

double clampedOr(double v, double low, double high, double fallback)
{
    if (!std::isfinite(v))
        return fallback;
    if (v > high)
        return high;
    if (v <= low)
        return low;
    return v;
}

double positiveOr(double v, double fallback)
{
    return (std::isfinite(v) && v > 0.0) ? v : fallback;
}

} // namespace

QRectF TerrainRasterLayer::bounds() const
{
    if (!(max_x > min_x && max_y > min_y))
        return QRectF();
    return QRectF(QPointF(min_x, min_y), QPointF(max_x, max_y)).normalized();
}

TerrainRasterLayer TerrainRasterLayer::sanitizedForStorage() const
{
    TerrainRasterLayer r = *this;
    r.opacity = storedLayerOpacity(opacity);
    r.hillshade_azimuth_deg = clampedOr(hillshade_azimuth_deg, 0.0, 360.0, 315.0);
    r.hillshade_altitude_deg = clampedOr(hillshade_altitude_deg, 0.0, 90.0, 45.0);
    r.hillshade_intensity = clampedOr(hillshade_intensity, 0.0, 1.0, 1.0);
    r.hillshade_z_factor = positiveOr(hillshade_z_factor, 1.0);
    r.classification_interval = positiveOr(classification_interval, 100.0);
    if (!std::isfinite(classification_origin))
        r.classification_origin = 0.0;
    return r;
}

} // namespace Corva
