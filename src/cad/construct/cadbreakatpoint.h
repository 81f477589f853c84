#pragma once

// The command kit's share of breaking a CAD line, arc or polyline at a point: the breakable
// curve of an entity, the projection of a point on it, finding the curve under the cursor and
// the preview polyline drawn while the user moves to the break point.

#include "core/vertex.h"
#include "model/entities/linedata.h"
#include "model/entities/polylinedata.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <cmath>

namespace Corva::CadBreakAtPoint {

// An open chain of vertices, each with the bulge of the side to the next.
struct Curve
{
    QList<Vertex> vertices;
};

struct Target
{
    enum Kind { NoTarget = 0, LineTarget = 1, PolylineTarget = 2 };

    Kind kind = NoTarget;
    int index = -1;
    QString id;
    Curve curve;
};

struct Projection
{
    int segment = -1;        // −1 for a non-finite point or a curve without a usable side
    double parameter = 0.0;  // 0 … 1 along that side (by angle on an arc side)
    double distance = 0.0;
    QPointF point;
};

// LINE, LWPOLYLINE, POLYLINE or no type: its vertices (a polygon opened by repeating its first
// vertex); ARC: start to end point with the bulge of its sweep; anything else (other types,
// points, hatches, leaders) an empty curve.
Curve curve(const LineData& line);
Curve curve(const PolylineData& polyline);

Projection project(const Curve& curve, const QPointF& point);

// The curve as world points: its vertices with the interior points of arc sides,
// ceil(32·|θ|) pieces per arc (at least 2).
QList<QPointF> previewPoints(const Curve& curve);

// The nearest visible, eligible entity within `tolerance` of the cursor; the later of two at
// the same distance wins, so a polyline wins a tie with a line. `lineCandidates` (indices from
// a spatial index, those outside the list skipped) replaces the scan of every line when given.
// `eligible` is called with the LineData or PolylineData (the canvas checks the layer there).
template <class Eligible>
Target pick(const QList<LineData>& lines, const QList<PolylineData>& polylines, const QPointF& cursor,
            double tolerance, const QList<int>* lineCandidates, Eligible&& eligible)
{
    Target best;
    double bestDistance = tolerance;
    const auto consider = [&](Target::Kind kind, int index, const QString& id, Curve&& c) {
        if (c.vertices.size() < 2)
            return;
        const Projection p = project(c, cursor);
        if (p.segment < 0 || !(p.distance <= bestDistance))
            return;
        bestDistance = p.distance;
        best = Target{kind, index, id, std::move(c)};
    };
    const auto considerLine = [&](int i) {
        const LineData& line = lines.at(i);
        if (line.is_visible && eligible(line))
            consider(Target::LineTarget, i, line.id, curve(line));
    };
    if (lineCandidates) {
        for (const int i : *lineCandidates) {
            if (i >= 0 && i < lines.size())
                considerLine(i);
        }
    } else {
        for (int i = 0; i < lines.size(); ++i)
            considerLine(i);
    }
    for (int i = 0; i < polylines.size(); ++i) {
        const PolylineData& polyline = polylines.at(i);
        if (polyline.is_visible && eligible(polyline))
            consider(Target::PolylineTarget, i, polyline.id, curve(polyline));
    }
    return best;
}

} // namespace Corva::CadBreakAtPoint
