#pragma once

#include <QList>
#include <QRectF>

#include <algorithm>
#include <cmath>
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

    // Positions in `tiles` of the grid tiles that meet the rectangle clipped to the bounds. The
    // grid is row-major, `columns` × `rows` equal tiles over `bounds`, row 0 at the smallest y.
    QList<int> tilesForRect(const QRectF& rect) const
    {
        QList<int> found;
        const QRectF r = rect.normalized().intersected(bounds);
        if (tiles.isEmpty() || columns <= 0 || rows <= 0 || r.isEmpty() || tiles.size() < qsizetype(columns) * rows)
            return found;
        const double cw = bounds.width() / columns, ch = bounds.height() / rows;
        const auto cell = [](double v, double origin, double size, int count) {
            const double c = std::floor((v - origin) / size);
            return static_cast<int>(std::clamp(c, 0.0, double(count - 1)));
        };
        const int c0 = cell(r.left(), bounds.left(), cw, columns), c1 = cell(r.right(), bounds.left(), cw, columns);
        const int r0 = cell(r.top(), bounds.top(), ch, rows), r1 = cell(r.bottom(), bounds.top(), ch, rows);
        for (int row = r0; row <= r1; ++row)
            for (int col = c0; col <= c1; ++col)
                found.append(row * columns + col);
        return found;
    }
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
