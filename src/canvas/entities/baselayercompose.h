#pragma once

// Parallel base-geometry painting: contiguous ranges of prepared geometries are painted on the
// canvas paint pool, each into a transparent layer image of its own, and the layers are then
// laid over the scene image in range order. Because ranges are contiguous and composed in order
// the stacking equals one painter's. Composition blends premultiplied pixels directly (copying
// opaque ones, skipping transparent ones) in horizontal bands of at least 64 rows on the pool,
// and only inside the dirty rectangles of an incremental update.

#include <QImage>
#include <QList>
#include <QPair>

#include <vector>

class QPainter;

namespace Corva {

// Source-over of one premultiplied pixel onto another.
quint32 blendPremultipliedOver(quint32 src, quint32 dst);

// True when composed straight into the scene image (or there was nothing to compose); false when
// the fast path does not apply (another device, format, opacity, mode, transform, layer size or
// a clip off whole pixels): the caller then draws each non-null layer image at the origin.
bool composeBaseLayersOnSceneImage(QPainter& painter, const std::vector<QImage>& layers, int maxBands);

// Strategy of one base pass.
struct BasePassStrategyInputs
{
    int candidates = 0;
    qint64 totalVertices = 0;
    double coverage = 0.0; // device pixels of stroke, see baseStrokeCoverage
    bool interactive = false;
    bool hairline = false;
};
bool basePassManyVertices(const BasePassStrategyInputs& in);
bool basePassHeavy(const BasePassStrategyInputs& in);
bool basePassParallel(const BasePassStrategyInputs& in);

// Chunk boundaries over n candidates with the running cost prefix sums (one per candidate):
// c + 1 ascending boundaries from 0 to n, balanced by cost.
QList<int> baseChunkBoundaries(const QList<double>& prefix, int chunks);
// Chunks for a total cost and thread count: min(threads, floor(total / 8000) + 1), at least 1.
int baseChunkCount(double totalCost, int threads);

} // namespace Corva
