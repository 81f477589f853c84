#include "geo/injectedmeasure.h"

#include "geo/geodeticmeasure.h"
#include "geo/reportedmeasure.h"

#include <atomic>
#include <cmath>

namespace Corva::InjectedMeasure {

namespace {

std::atomic<std::shared_ptr<const State>>& slot()
{
    static std::atomic<std::shared_ptr<const State>> s{std::make_shared<const State>()};
    return s;
}

thread_local const std::shared_ptr<const State>* t_pinned = nullptr;

} // namespace

void set(const SegmentLengthFn& segmentLength, const RingAreaFn& ringArea)
{
    slot().store(std::make_shared<const State>(State{segmentLength, ringArea}));
}

std::shared_ptr<const State> current()
{
    if (t_pinned)
        return *t_pinned;
    return slot().load();
}

double segmentLength(const Vertex& a, const Vertex& b)
{
    const auto state = current();
    if (state->segmentLength)
        return state->segmentLength(a, b);
    return PlanarMeasure::segmentLength(a, b);
}

double lengthScale(const Vertex& a, const Vertex& b)
{
    const double plane = PlanarMeasure::segmentLength(a, b);
    if (!std::isfinite(plane) || plane <= 1e-9)
        return 1.0;
    const double factor = segmentLength(a, b) / plane;
    return (std::isfinite(factor) && factor >= 0.9 && factor <= 1.1) ? factor : 1.0;
}

double roundedPerimeter(const QList<Vertex>& ring, int decimals)
{
    const qsizetype n = ring.size();
    if (n < 2)
        return 0.0;
    const auto state = current();
    double total = 0.0;
    for (qsizetype i = 0; i < n; ++i) {
        const Vertex& a = ring.at(i);
        const Vertex& b = ring.at((i + 1) % n);
        const double len =
            state->segmentLength ? state->segmentLength(a, b) : PlanarMeasure::segmentLength(a, b);
        total += GeodeticMeasure::roundToDecimals(len, decimals);
    }
    return total;
}

double ringArea(const QList<Vertex>& ring)
{
    const auto state = current();
    if (state->ringArea)
        return state->ringArea(ring);
    return PlanarMeasure::ringAreaFromTwoVertices(ring);
}

ScopedPin::ScopedPin() : m_state(current()), m_previous(t_pinned)
{
    t_pinned = &m_state;
}

ScopedPin::~ScopedPin()
{
    t_pinned = m_previous;
}

} // namespace Corva::InjectedMeasure
