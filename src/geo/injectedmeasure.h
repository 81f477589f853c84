#pragma once

#include "core/vertex.h"
#include "geo/measurefunctions.h"

#include <QList>

#include <memory>

namespace Corva::InjectedMeasure {

// The process-wide measuring functions that report code uses without knowing the project.
// Either function may be empty: the measurement then falls back to the plane. A state never
// changes once published.
struct State
{
    SegmentLengthFn segmentLength;
    RingAreaFn ringArea;
};

// Publishes a new state holding copies of both functions (only ActiveMeasure::publish calls it).
void set(const SegmentLengthFn& segmentLength, const RingAreaFn& ringArea);
// The calling thread's pinned state when one is pinned, else the published state; never null.
std::shared_ptr<const State> current();

// The state's function, else the planar side length.
double segmentLength(const Vertex& a, const Vertex& b);
// The factor from the plane length of a-b to its measured length (geodesic and the like); 1
// when the segment is degenerate or the factor is not finite or outside 0.9..1.1.
double lengthScale(const Vertex& a, const Vertex& b);
// 0 for fewer than 2 vertices; else every side's length rounded, then added.
double roundedPerimeter(const QList<Vertex>& ring, int decimals);
// The state's function (its result unchanged), else the planar area in which a two-vertex ring
// counts (two half circles make a full circle).
double ringArea(const QList<Vertex>& ring);

// Freezes `current()` for the calling thread until destroyed, so that one export measures with
// one state even if the GUI thread publishes meanwhile. Pins nest; each must be destroyed on
// the thread that made it, in reverse order.
class ScopedPin
{
public:
    ScopedPin();
    ~ScopedPin();
    ScopedPin(const ScopedPin&) = delete;
    ScopedPin& operator=(const ScopedPin&) = delete;

private:
    std::shared_ptr<const State> m_state;
    const std::shared_ptr<const State>* m_previous = nullptr;
};

} // namespace Corva::InjectedMeasure
