#pragma once

#include <QColor>
#include <QString>

namespace Corva {

// Display state of one kind of lot annotation on one host layer ("capas_semanticas").
// Identity is (host_layer, key) compared ignoring letter case.
struct SemanticLayerState
{
    // Host-name form of the layer: canonical name, "Sin capa" for the default layer.
    QString host_layer;
    // Annotation kind, a key of semanticLayerKeys().
    QString key;
    // Invalid = none set.
    QColor color;
    bool visible = true;
    bool locked = false;
    int draw_order = 0;
};

} // namespace Corva
