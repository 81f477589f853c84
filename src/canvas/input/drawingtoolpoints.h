#pragma once

// The points a drawing tool has collected and what one more point does: append it, or complete
// the shape and hand out its creation request (the canvas emits it as a signal; the main
// window makes the entity). Lists are emptied when their shape is handed out or dropped.
//
// Degenerate shapes are dropped with their points: circles whose radius (or half diameter) is
// at most 1e-9, squares whose diagonal gives no polygon, and ellipses with an axis of at most
// 1e-9 (a flat or point-like ellipse has no outline; it is treated as a degenerate circle is).

#include "canvas/input/canvastoolmode.h"
#include "core/vec3.h"

#include <QList>
#include <QPointF>

namespace Corva {

struct ToolCreation
{
    enum Kind { Polyline, Polygon, Circle, Arc, Ellipse, Point, TempPoint, Spline, Trace };
    Kind kind = Polyline;
    QList<Vec3> points;     // Polyline, Polygon, Arc, Spline, Trace; Point/TempPoint: one
    Vec3 centre;            // Circle, Ellipse
    double radius = 0.0;    // Circle; Ellipse: first semi-axis
    double radius2 = 0.0;   // Ellipse: second semi-axis
    double rotationDeg = 0.0;
    bool byDiameter = false;
    CanvasToolMode tool = CanvasToolMode::Select;
};

class DrawingToolPoints
{
public:
    QList<QPointF> points;     // the running tool's plane points
    QList<Vec3> vertices;      // with elevation (line, polygon, polyline, leader)

    void clear()
    {
        points.clear();
        vertices.clear();
    }
    bool isEmpty() const { return points.isEmpty(); }

    // Places point `p` (with elevation `v`) in `tool`; returns what it completed, if anything.
    QList<ToolCreation> place(CanvasToolMode tool, const QPointF& p, const Vec3& v);

    // Return/Enter (and Escape for a polyline of two points or more): finishes an open shape.
    // Polyline and leader from 2 points, spline from 3, hatch boundary from 3 (as a polygon),
    // traces from 2; nothing (and the list stays) below that.
    QList<ToolCreation> finish(CanvasToolMode tool);

    // The vertices when they pair with the points, else the points at elevation 0.
    QList<Vec3> verticesOrFlat() const;
};

} // namespace Corva
