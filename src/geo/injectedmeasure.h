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
// How much longer the state's measure makes the straight line between two points than the
// plane: its length over the planar distance when a function is installed, the distance
// exceeds 1e-9, the length is positive and finite and the ratio lies strictly within 0.9..1.1;
// otherwise 1.
double lengthScale(double x1, double y1, double x2, double y2);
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
