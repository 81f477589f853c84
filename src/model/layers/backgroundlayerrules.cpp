#include "model/layers/backgroundlayerrules.h"

#include <cmath>

namespace Corva {

double storedLayerOpacity(double opacity)
{
    if (std::isnan(opacity) || opacity <= 0.0)
        return 0.0;
    if (opacity > 1.0)
        return 1.0;
    return opacity;
}

} // namespace Corva
