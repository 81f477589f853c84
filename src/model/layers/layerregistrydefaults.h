#pragma once

#include "model/layers/layerdef.h"

#include <QColor>
#include <QString>

namespace Corva {

// Whether `name` (trimmed, any letter case) is the index contour layer "CURVAS_INDICE" or the
// normal contour layer "CURVAS_NORMALES".
bool isContourIndexLayerName(const QString& name);
bool isContourNormalLayerName(const QString& name);

// Default colour of a new registry layer: opaque #FFEB3B for "CURVAS_INDICE", opaque #4CAF50
// for "CURVAS_NORMALES" (trimmed, any letter case), the fallback for every other name.
QColor defaultLayerRegistryColor(const QString& name, const QColor& fallback);

// Gives the two contour layers a usable look: "CURVAS_INDICE" gets #FFEB3B when its colour is
// invalid and 0.4 mm when its stroke width is 0.01 or less, "CURVAS_NORMALES" #4CAF50 and
// 0.15 mm. Other layers are left as they are.
void seedContourLayerStyle(LayerDef& layer);

} // namespace Corva
