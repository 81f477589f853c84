#pragma once

#include "cad/kit/callout/lotcentralcallout.h"
#include "core/vertex.h"
#include "model/entities/basegeometrycallout.h"

#include <QStringList>

namespace Corva::BaseGeometryCallout {

enum class Node : int { None = 0, Target = 1, Elbow = 2 };

// The leader node under `point` within a square of `tolerance` (world units); the elbow wins
// ties.
Node nodeAt(const LotCentralCallout::Plan& plan, const QPointF& point, double tolerance);
// The settings after dragging `node` to `position`: the elbow is stored relative to the shape
// anchor, the target as the nearest segment and fraction of the callout ring.
Settings withNodeMovedTo(Settings settings, const QList<Vertex>& vertices, const QString& kind, Node node,
                         const QPointF& position, double radius);
// "Solo etiqueta", "Etiqueta con recuadro", "Con recuadro y flecha", "Sin recuadro, con flecha".
QStringList kindLabels();
// "Nombre", "Nombre de la capa".
QStringList textLabels();

} // namespace Corva::BaseGeometryCallout
