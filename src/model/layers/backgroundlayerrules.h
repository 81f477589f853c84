#pragma once

namespace Corva {

// Opacity as the project file stores it for background layers: above 1 gives 1; 0 or less,
// or NaN, gives 0 (+infinity counts as above 1).
double storedLayerOpacity(double opacity);

} // namespace Corva
