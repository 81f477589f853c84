#pragma once

// One base-geometry pass of the scene: prepares the candidate geometries on the calling (GUI)
// thread and paints them serially, or, for large or heavy frames, in cost-balanced contiguous
// chunks on the canvas paint pool, each into a layer image composed in chunk order; selected
// geometries are painted last, on the scene painter, with their highlight. The calling thread
// waits for every chunk without processing events, so nothing it prepared changes meanwhile.

#include "canvas/entities/baseentitypaint.h"
#include "canvas/entities/baseliveedit.h"

#include <QList>
#include <QRectF>

#include <functional>

class QPainter;

namespace Corva {

struct BasePassInputs
{
    BaseEntityPaintContext ctx;
    const BaseGeometryRenderCache* cache = nullptr;
    QList<int> candidates; // ascending geometry indices (the draw order), already filtered
    QRectF query;          // grown visible world rectangle
    QSizeF widgetSize;
    bool interactive = false;
    bool hairline = false;
    bool hideGrips = false; // many geometries selected
    bool parallelLayerCompose = true;
    int threads = 2;
    // Forces the parallel path regardless of the thresholds (tests and benchmarks).
    bool forceParallel = false;
    bool forceSerial = false;
    // The preview of a geometry under a live edit, or null; any such geometry makes the pass
    // serial and is painted from its preview.
    std::function<const BaseLiveEdit*(int)> liveEdit;
    double cullMargin = 1.0;
};

struct BasePassReport
{
    bool parallel = false;
    int chunks = 0;
    int prepared = 0;
    int selected = 0;
    bool composed = false;
};

BasePassReport paintBaseGeometryPass(QPainter& painter, const BasePassInputs& in);

// Culling margin in world units: the largest of 2 px, the survey point radius + 1 and 1.
double baseCullMargin(double scale, double surveyPointRadius);

} // namespace Corva
