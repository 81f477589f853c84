#pragma once

#include <QList>
#include <QRectF>

#include <cstdint>

namespace Corva {

// Loaded point-cloud data and the indexes the canvas, the 3D viewer and snapping build over
// it. The point-cloud subsystem fills them; the project model only holds and copies them, and
// each is empty when default-constructed.

struct PointCloudPoint
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t classification = 0;
};

struct PointCloudStats
{
    std::int64_t count = 0;
    QRectF extent;
    double z_min = 0.0;
    double z_max = 0.0;
    bool has_rgb = false;
};

// Tiles of point indices at decreasing density.
struct PointCloudLodIndex
{
    QList<QList<std::int32_t>> levels;
    bool isEmpty() const { return levels.isEmpty(); }
};

// Tiles of point indices for drawing a view rectangle.
struct PointCloudRenderIndex
{
    QRectF bounds;
    int columns = 0;
    int rows = 0;
    QList<QList<std::int32_t>> tiles;
    bool isEmpty() const { return tiles.isEmpty(); }
};

// Octree of the 3D viewer, stored flat: each node lists its point indices.
struct PointCloudViewOctree
{
    QList<QList<std::int32_t>> nodes;
    bool isEmpty() const { return nodes.isEmpty(); }
};

// Cell grid for snapping, built on the first snap query.
struct PointCloudSpatialIndex
{
    QRectF bounds;
    double cell_size = 0.0;
    int columns = 0;
    int rows = 0;
    QList<QList<std::int32_t>> cells;
    bool isEmpty() const { return cells.isEmpty(); }
};

} // namespace Corva
