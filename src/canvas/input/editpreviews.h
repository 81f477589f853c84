#pragma once

// Live edits of the active entity's outline (a lot ring or a base geometry's vertex chain):
// dragging one vertex, dragging one side (both its ends move together), and bending a side
// into an arc. Each preview starts from a grip, follows the cursor, and on commit hands out the
// edit the main window applies; nothing here touches the project.
//
// Moved vertices keep their own elevations: a side dragged across the plan moves in x and y
// only, so the heights of the two vertices it carries are handed on unchanged.

#include "core/vertex.h"

#include <QList>
#include <QPointF>

#include <optional>

namespace Corva {

// Grip finders over a vertex chain (world units). Vertex and midpoint grips: within
// `tolerance`, the later of equally near grips wins. -1 when none.
int findVertexGrip(const QList<Vertex>& chain, const QPointF& p, double tolerance);
int findMidpointGrip(const QList<Vertex>& chain, bool closed, const QPointF& p, double tolerance);
// Closest vertex (ties keep the earlier one); -1 and 1e18 without vertices.
int findClosestVertex(const QList<Vertex>& chain, const QPointF& p, double* distance);

struct VertexMoveEdit
{
    int target = -1;
    int vertex = -1;
    Vec3 position;
};

class VertexMovePreview
{
public:
    bool active = false;
    int target = -1;
    int vertex = -1;
    Vec3 start;
    QPointF preview;

    void begin(int targetIndex, int vertexIndex, const Vec3& startPosition);
    // p already snapped; `orthoLock` locks it to the start's axes.
    void update(const QPointF& p, bool orthoLock);
    // The edit when committing a move of more than 1e-9 in x or y; always ends the preview.
    std::optional<VertexMoveEdit> finish(bool commit);
};

struct SegmentMoveEdit
{
    int target = -1;
    int segment = -1;
    Vec3 start;
    Vec3 end;
};

class SegmentMovePreview
{
public:
    bool active = false;
    int target = -1;
    int segment = -1;
    Vec3 startA;
    Vec3 startB;
    QPointF newA;
    QPointF newB;
    QPointF grab;

    // Needs segment < the side count of the chain (closed chains wrap to the first vertex).
    bool begin(int targetIndex, const QList<Vertex>& chain, bool closed, int segmentIndex);
    void update(const QPointF& p, bool orthoLock);
    // Commits when an end moved by more than 1e-9; the ends keep their elevations.
    std::optional<SegmentMoveEdit> finish(bool commit);
};

// The bulge that makes the cursor's signed distance from chord a→b the arc's sagitta
// (positive to the right of a→b); 0 on the chord, for a degenerate chord or a non-finite
// result; clamped to ±1e6.
double bulgeThroughPoint(const QPointF& a, const QPointF& b, const QPointF& p);

} // namespace Corva
