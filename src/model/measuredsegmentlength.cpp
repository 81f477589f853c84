#include "model/measuredsegmentlength.h"

namespace Corva {

SegmentLengthFunction resolveSegmentLengthFunction(const SegmentLengthFunction& given)
{
    if (given)
        return given;
    return {};
}

} // namespace Corva
