#pragma once

// Turning stored CAD geometry into polylines for snapping, picking and drawing.

#include "core/vec3.h"

#include <QList>
#include <QPointF>

namespace Corva {
struct LineData;
}

namespace Corva::CadFactory {

// A circular arc by centre, radius and counter-clockwise angles in degrees.
struct ArcParams
{
    bool valid = false;
    QPointF center;
    double radius = 0.0;
    double startAngle = 0.0;  // 0 … 360
    double endAngle = 0.0;    // start plus the counter-clockwise sweep
};

// The arc from p1 through p2 to p3 (stored counter-clockwise: from p1 when p2 lies on the
// counter-clockwise sweep from p1 to p3, else from p3 to p1). Invalid for (nearly) collinear
// points, a radius of 1e-9 or less, or a p2 on neither sweep.
ArcParams arcParamsFromThreePoints(const QPointF& p1, const QPointF& p2, const QPointF& p3);
// Makes `record` that arc: geometry "polyline", entity "ARC", one centre vertex labelled "C".
void initArcLineData(LineData& record, const ArcParams& params);
// Makes `record` a spline through its control points labelled "P1", "P2", …
void initSplineLineData(LineData& record, const QList<QPointF>& points);

// The spline of a spline entity, sampled from its control points as a uniform Catmull-Rom
// curve through all of them (the end points act as their own outer neighbours). With n points
// and k segments per span the result has (n − 1)·k + 1 points, every control point included
// once; two control points give the segment between them, fewer give nothing. Callers pass 16
// segments per span; a count below 1 is taken as 1.
QList<QPointF> splinePolylineFromControlPoints(const QList<QPointF>& controlPoints,
                                               int segmentsPerSpan);

} // namespace Corva::CadFactory
