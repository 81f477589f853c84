#pragma once

#include "model/entities/cadlinetype.h"

#include <QColor>
#include <QString>

namespace Corva {

// One model layer of the registry ("capas"). Member names are the keys of the project file.
struct LayerDef
{
    // Canonical form (canonicalPhysicalLayerName).
    QString name;
    QColor color = QColor(0, 0, 0);
    bool visible = true;
    bool locked = false;
    bool cad_frozen = false;
    CadLinetype linetype = CadLinetype::Continuous;
    // 0.05..100, set through the project's setters.
    double linetype_scale = 1.0;
    // Millimetres; 0 = none set.
    double stroke_width = 0.0;
    int draw_order = 0;
    // Free classification text that base geometries inherit.
    QString subtipo;
    // Stays visible in sheet viewports.
    bool viewport_always_visible = false;
};

} // namespace Corva
