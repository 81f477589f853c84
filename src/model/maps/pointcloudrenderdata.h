#pragma once

#include "model/maps/pointclouddata.h"
#include "model/maps/pointcloudlayer.h"

#include <QList>
#include <QString>

namespace Corva {

// What the canvas draws of a point cloud: the stored record plus the loaded points and their
// indexes (never stored). The lists are implicitly shared between copies.
struct PointCloudRenderData : PointCloudLayer
{
    QList<PointCloudPoint> points;
    PointCloudStats stats;
    PointCloudLodIndex lod_index;
    PointCloudRenderIndex render_index;
    PointCloudViewOctree view_octree;
    PointCloudSpatialIndex spatial_index;
    QString load_error;
};

} // namespace Corva
