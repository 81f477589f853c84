#pragma once

#include "core/vertex.h"
#include "geo/measurecontext.h"
#include "geo/measurefunctions.h"

#include <QList>

namespace Corva::ActiveMeasure {

// The process-wide published measure context. The window that owns the project publishes it
// whenever the project, its coordinate system or its measurement mode changes; any thread reads
// it. Before the first publication everything measures in the plane.

// Replaces the published context with a copy, then installs its measuring functions
// (empty for a planar or unusable context) as the injected state.
void publish(const MeasureContext& context);
MeasureContext context();
SegmentLengthFn segmentLengthFn();
RingAreaFn ringAreaFn();
double segmentLength(const Vertex& a, const Vertex& b);
double roundedPerimeter(const QList<Vertex>& ring, int decimals);
double ringArea(const QList<Vertex>& ring);

} // namespace Corva::ActiveMeasure
