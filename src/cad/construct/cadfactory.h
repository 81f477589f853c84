#pragma once

// Turning stored CAD geometry into polylines for snapping, picking and drawing.

#include <QList>
#include <QPointF>

namespace Corva::CadFactory {

// The spline of a spline entity, sampled from its control points as a uniform Catmull-Rom
// curve through all of them (the end points act as their own outer neighbours). With n points
// and k segments per span the result has (n − 1)·k + 1 points, every control point included
// once; two control points give the segment between them, fewer give nothing. Callers pass 16
// segments per span; a count below 1 is taken as 1.
QList<QPointF> splinePolylineFromControlPoints(const QList<QPointF>& controlPoints,
                                               int segmentsPerSpan);

} // namespace Corva::CadFactory
