#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

#include <cstdint>

namespace Corva {

// One point cloud of the project (key "point_cloud_layers"). Member names are the keys of
// the project file.
struct PointCloudLayer
{
    QString id;
    QString name;
    QString source_path;
    bool is_visible = true;
    double opacity = 0.85;
    // 0.5..8 when stored.
    double point_size = 1.4;
    QColor solid_color = QColor(82, 196, 255);
    // 0 "elevation", 1 "rgb", 2 "solid".
    int color_mode = 0;
    int draw_order = 0;
    std::int64_t point_count = 0;
    bool has_rgb = false;
    double min_x = 0.0;
    double min_y = 0.0;
    double max_x = 0.0;
    double max_y = 0.0;
    double z_min = 0.0;
    double z_max = 0.0;

    // The extent when the cloud has points and max >= min on both axes (a single point gives a
    // degenerate rectangle), else an empty rectangle.
    QRectF bounds() const;
    // A copy with opacity in 0..1 and point size in 0.5..8, as the project file stores them.
    PointCloudLayer sanitizedForStorage() const;
};

} // namespace Corva
