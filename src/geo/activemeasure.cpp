#include "geo/activemeasure.h"

#include "geo/injectedmeasure.h"
#include "geo/reportedmeasure.h"

#include <atomic>
#include <memory>

namespace Corva::ActiveMeasure {

namespace {

std::atomic<std::shared_ptr<const MeasureContext>>& slot()
{
    static std::atomic<std::shared_ptr<const MeasureContext>> s{
        std::make_shared<const MeasureContext>()};
    return s;
}

} // namespace

void publish(const MeasureContext& ctx)
{
    // Two separate stores: a reader in between sees the new context with the previous
    // functions; both are complete objects.
    slot().store(std::make_shared<const MeasureContext>(ctx));
    InjectedMeasure::set(ReportedMeasure::segmentLengthFunction(ctx),
                         ReportedMeasure::ringAreaFunction(ctx));
}

MeasureContext context()
{
    return *slot().load();
}

SegmentLengthFn segmentLengthFn()
{
    return InjectedMeasure::current()->segmentLength;
}

RingAreaFn ringAreaFn()
{
    return InjectedMeasure::current()->ringArea;
}

double segmentLength(const Vertex& a, const Vertex& b)
{
    return InjectedMeasure::segmentLength(a, b);
}

double roundedPerimeter(const QList<Vertex>& ring, int decimals)
{
    return InjectedMeasure::roundedPerimeter(ring, decimals);
}

double ringArea(const QList<Vertex>& ring)
{
    return InjectedMeasure::ringArea(ring);
}

} // namespace Corva::ActiveMeasure
