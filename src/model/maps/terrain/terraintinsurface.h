#pragma once

#include "core/vec3.h"

#include <QList>

namespace Corva {

// Three indices into the surface's vertex list.
struct TerrainTinTriangle
{
    int a = 0;
    int b = 0;
    int c = 0;

    friend bool operator==(const TerrainTinTriangle&, const TerrainTinTriangle&) = default;
};

// The project's triangulated terrain surface (key "terrain_tin_surface"); stored only when it
// has both vertices and triangles.
struct TerrainTinSurface
{
    QList<Vec3> vertices;
    QList<TerrainTinTriangle> triangles;
    bool is_visible = true;
};

} // namespace Corva
