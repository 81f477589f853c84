#include "model/lot/measuredsegmentlength.h"

#include "geo/injectedmeasure.h"

namespace Corva {

SegmentLengthFunction resolveSegmentLengthFunction(const SegmentLengthFunction& given)
{
    if (given)
        return given;
    return InjectedMeasure::current()->segmentLength;
}

} // namespace Corva
