#include "model/maps/terrain/terrainbuilder.h"

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

// max(v, low), with NaN taken as `low`.
double atLeast(double v, double low)
{
    return (v >= low) ? v : low;
}

} // namespace

TerrainWorkflowSettings TerrainBuilder::defaultWorkflowSettings()
{
    return TerrainWorkflowSettings();
}

TerrainContourStyle TerrainBuilder::defaultContourStyle()
{
    return TerrainContourStyle();
}

TerrainWorkflowSettings TerrainBuilder::sanitizedWorkflowSettings(const TerrainWorkflowSettings& in)
{
    TerrainWorkflowSettings s = in;
    s.interval = atLeast(in.interval, 0.01);
    s.index_interval = atLeast(in.index_interval, s.interval);
    s.smooth_iterations = std::clamp(in.smooth_iterations, 0, 8);
    s.min_points = std::max(in.min_points, 2);
    s.min_length = atLeast(in.min_length, 0.0);
    const QString method = in.filter_method.trimmed().toLower();
    static const QStringList known = {QStringLiteral("gaussian"), QStringLiteral("median"),
                                      QStringLiteral("combined"), QStringLiteral("gaussiano"),
                                      QStringLiteral("mediana"),  QStringLiteral("combinado")};
    s.filter_method = known.contains(method) ? method : QStringLiteral("gaussian");
    s.filter_strength = atLeast(in.filter_strength, 0.1);
    s.max_labels_per_contour = std::clamp(in.max_labels_per_contour, 1, 8);
    s.tin_raster_cell_size = atLeast(in.tin_raster_cell_size, 0.0);
    s.interpolation_cell_size = atLeast(in.interpolation_cell_size, 0.1);
    s.interpolation_power = std::clamp(in.interpolation_power, 1, 8);
    s.tin_max_edge_length = atLeast(in.tin_max_edge_length, 0.0);
    // An infinite interval would make the level loop unbounded; fall back to the default.
    if (!std::isfinite(s.interval))
        s.interval = 1.0;
    if (!std::isfinite(s.index_interval))
        s.index_interval = std::max(5.0, s.interval);
    return s;
}

} // namespace Corva
