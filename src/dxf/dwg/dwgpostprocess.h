#pragma once

#include "dxf/dwg/dwgobjects.h"

namespace Corva {

// Finishes a walked drawing in plan view, in this order: 2D polyline vertices join their owners,
// paper-space records are dropped, 3D polylines become planar polylines, object coordinates
// become world coordinates, block references are expanded, block-definition records are removed
// and layer, linetype and text-style names are filled from their handles.
void finishDwgDrawing(DwgDrawingLists& lists, std::vector<LWPolyline>& result, const DwgReadLimits& limits = {});

} // namespace Corva
