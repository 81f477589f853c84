#pragma once

#include "model/lot/segmentlengthfunction.h"

namespace Corva {

// The segment-length function an operation that reports lengths should use: `given` when it
// is set, else a copy of the function of the measure state in force for this thread, else an
// empty function (planar lengths). Take it once per operation so one table or lindero never
// mixes two measures.
SegmentLengthFunction resolveSegmentLengthFunction(const SegmentLengthFunction& given);

} // namespace Corva
