#pragma once

#include "model/entities/dimension/dimarrowkind.h"

#include <QList>
#include <QPointF>

namespace Corva {

// Which part of a dimension a drawing primitive belongs to; painters and writers style each
// part (dimension line colour, weight and linetype for the line halves and arrowheads,
// extension line settings for the extension lines).
enum class DimPart : int {
    DimLine1 = 0,
    DimLine2 = 1,
    ExtLine1 = 2,
    ExtLine2 = 3,
    Arrow1 = 4,
    Arrow2 = 5,
};

// One drawing primitive of a dimension.
struct DimPrimitive
{
    // 0 line, 1 open polyline, 2 closed polyline, 3 filled polygon, 4 circle, 5 filled circle,
    // 6 arc, 7 polyline with width.
    int kind = 0;
    DimPart part = DimPart::DimLine1;
    QList<QPointF> points;
    QPointF centre;
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
    double width = 0.0;
};

// The arrow kinds whose dimension line runs to the tip itself.
bool isThroughLineArrow(DimArrowKind kind);

// Appends the primitives of one arrowhead of `kind` with its tip at `tip`, pointing along
// `directionDegrees`, `size` long (negative counts as 0); nothing for "none" or a size of at
// most 1e-12. Returns where the dimension line meets the arrowhead: the tip for through-line
// kinds, the tip moved back by the size for the others.
QPointF appendDimArrowPrimitives(QList<DimPrimitive>& out, DimArrowKind kind, const QPointF& tip,
                                 double directionDegrees, double size, DimPart part);

} // namespace Corva
