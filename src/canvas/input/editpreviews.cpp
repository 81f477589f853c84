#include "canvas/input/editpreviews.h"

#include "canvas/canvasgeometry.h"
#include "canvas/canvasviewtransform.h"

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

QPointF xy(const Vec3& v)
{
    return {v.x, v.y};
}

double dist(const QPointF& a, const QPointF& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

} // namespace

int findVertexGrip(const QList<Vertex>& chain, const QPointF& p, double tolerance)
{
    int hit = -1;
    double limit = tolerance;
    for (qsizetype i = 0; i < chain.size(); ++i) {
        const double d = dist(xy(chain[i].pos), p);
        if (d <= limit) {
            hit = int(i);
            limit = d;
        }
    }
    return hit;
}

int findMidpointGrip(const QList<Vertex>& chain, bool closed, const QPointF& p, double tolerance)
{
    if (chain.size() < 2)
        return -1;
    int hit = -1;
    double limit = tolerance;
    const qsizetype sides = closed ? chain.size() : chain.size() - 1;
    for (qsizetype i = 0; i < sides; ++i) {
        bool arc = false;
        const QPointF m = midpointForViewportSegment(chain[i], chain[(i + 1) % chain.size()], &arc);
        const double d = dist(m, p);
        if (d <= limit) {
            hit = int(i);
            limit = d;
        }
    }
    return hit;
}

int findClosestVertex(const QList<Vertex>& chain, const QPointF& p, double* distance)
{
    int best = -1;
    double bestSq = 1e36;
    for (qsizetype i = 0; i < chain.size(); ++i) {
        const double dx = chain[i].pos.x - p.x(), dy = chain[i].pos.y - p.y();
        const double sq = dx * dx + dy * dy;
        if (sq < bestSq) {
            bestSq = sq;
            best = int(i);
        }
    }
    if (distance)
        *distance = best < 0 ? 1e18 : std::sqrt(bestSq);
    return best;
}

void VertexMovePreview::begin(int targetIndex, int vertexIndex, const Vec3& startPosition)
{
    active = true;
    target = targetIndex;
    vertex = vertexIndex;
    start = startPosition;
    preview = xy(startPosition);
}

void VertexMovePreview::update(const QPointF& p, bool orthoLock)
{
    if (active)
        preview = orthoLock ? applyOrthoConstraint(p, xy(start)) : p;
}

std::optional<VertexMoveEdit> VertexMovePreview::finish(bool commit)
{
    std::optional<VertexMoveEdit> out;
    const bool moved = std::abs(preview.x() - start.x) > 1e-9 || std::abs(preview.y() - start.y) > 1e-9;
    if (active && commit && target >= 0 && vertex >= 0 && moved)
        out = VertexMoveEdit{target, vertex, Vec3{preview.x(), preview.y(), start.z}};
    *this = VertexMovePreview{};
    return out;
}

bool SegmentMovePreview::begin(int targetIndex, const QList<Vertex>& chain, bool closed, int segmentIndex)
{
    const qsizetype n = chain.size();
    const qsizetype sides = closed ? n : n - 1;
    if (segmentIndex < 0 || n < 2 || segmentIndex >= sides)
        return false;
    const Vertex& a = chain[segmentIndex];
    const Vertex& b = chain[(segmentIndex + 1) % n];
    active = true;
    target = targetIndex;
    segment = segmentIndex;
    startA = a.pos;
    startB = b.pos;
    newA = xy(a.pos);
    newB = xy(b.pos);
    bool arc = false;
    grab = midpointForViewportSegment(a, b, &arc);
    return true;
}

void SegmentMovePreview::update(const QPointF& p, bool orthoLock)
{
    if (!active)
        return;
    const QPointF q = orthoLock ? applyOrthoConstraint(p, grab) : p;
    const QPointF d = q - grab;
    newA = xy(startA) + d;
    newB = xy(startB) + d;
}

std::optional<SegmentMoveEdit> SegmentMovePreview::finish(bool commit)
{
    std::optional<SegmentMoveEdit> out;
    const bool moved = std::abs(newA.x() - startA.x) > 1e-9 || std::abs(newA.y() - startA.y) > 1e-9
                       || std::abs(newB.x() - startB.x) > 1e-9 || std::abs(newB.y() - startB.y) > 1e-9;
    if (active && commit && segment >= 0 && moved)
        out = SegmentMoveEdit{target, segment, Vec3{newA.x(), newA.y(), startA.z}, Vec3{newB.x(), newB.y(), startB.z}};
    *this = SegmentMovePreview{};
    return out;
}

double bulgeThroughPoint(const QPointF& a, const QPointF& b, const QPointF& p)
{
    const QPointF d = b - a;
    const QPointF m = (a + b) / 2.0;
    const double l2 = d.x() * d.x() + d.y() * d.y();
    if (!(l2 > 1e-18))
        return 0.0;
    double bulge = -2.0 * (d.x() * (p.y() - m.y()) - (p.x() - m.x()) * d.y()) / l2;
    if (!std::isfinite(bulge))
        return 0.0;
    bulge = std::clamp(bulge, -1e6, 1e6);
    return std::abs(bulge) <= 1e-10 ? 0.0 : bulge;
}

} // namespace Corva
