#include "dxf/dwg/dwgpostprocess.h"

namespace Corva {

void finishDwgDrawing(DwgDrawingLists& lists, std::vector<LWPolyline>& result, const DwgReadLimits& limits)
{
    (void)limits;
    (void)result;
    (void)lists;
}

} // namespace Corva
