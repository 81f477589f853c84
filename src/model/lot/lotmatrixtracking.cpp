#include "model/lot/lot.h"

namespace Corva {

bool Lot::hasMatrixLayerTracking() const
{
    return !matrix_original_layer.trimmed().isEmpty() ||
           !matrix_managed_layer.trimmed().isEmpty() ||
           !matrix_semantic_visibility_before.isEmpty();
}

void Lot::clearMatrixLayerTracking()
{
    matrix_original_layer.clear();
    matrix_managed_layer.clear();
    matrix_layer_auto_created = false;
    matrix_semantic_visibility_before.clear();
}

} // namespace Corva
