#pragma once

#include "core/vec3.h"

#include <QJsonObject>
#include <QLineF>
#include <QList>
#include <QMetaType>
#include <QString>

namespace Corva {

// A bank fit made against a neighbouring block: the stretch of block edge facing the road and
// the bank line that replaces it, both in the axis frame of LotizacionRoadAxis::bankLine
// (first coordinate along the axis, second to its left).
struct LotizacionRoadBankFit
{
    QLineF sourceEdge;
    QLineF fittedEdge;
};

// The centre line of one road of an urban layout, in project grid metres.
//
// Bulges follow one convention across the urban-layout records: the bulge of the segment from
// A to B is tan(θ/4), θ the signed angle the arc sweeps about its centre; positive sweeps
// counter-clockwise (centre to the left of A→B), 0 is straight, ±1 a half circle. Plan
// computations use east and north only; elevations are carried along.
struct LotizacionRoadAxis
{
    QString id;
    QString name;
    QList<Vec3> points;
    double width = 6.0;
    // Width at each vertex; empty, or an index beyond the list, means `width`.
    QList<double> vertexWidths;
    QList<LotizacionRoadBankFit> bankFits;
    bool active = true;
    QString autoKey;
    QString originKey;
    // Bulge of segment i (vertex i to i + 1); empty or beyond the list means straight.
    QList<double> bulges;
    bool smooth = false;
    bool gridGuide = false;
    bool fixedStart = false;
    bool fixedEnd = false;

    // A spline through more than two points, or any bulge above 1e-9 in magnitude.
    bool isCurved() const;

    // Moves one vertex. Moving an end along a straight run of the axis drops the vertices the
    // end passes over; an end reaching the other end, or a move that would leave every point
    // at one place, is refused (the axis stays as it was) so an axis never collapses to a
    // single point. An index outside the points, or an axis of fewer than two points, changes
    // nothing.
    void moveVertex(int index, const Vec3& position);

    // Converts a line between plan coordinates and the axis frame (origin at the first point,
    // unit direction towards the last, second coordinate to the left): to plan when `toWorld`,
    // else to the frame. A degenerate axis gives a null line.
    QLineF bankLine(const QLineF& line, bool toWorld) const;

    QJsonObject toJson() const;
    static LotizacionRoadAxis fromJson(const QJsonObject& object);
};

// One road piece the engine generated: a closed outline with its width and owner.
struct LotizacionRoadPreview
{
    QString id;
    QString name;
    // Closed outline without a repeated closing point.
    QList<Vec3> polygon;
    // Bulge of edge i (point i to i + 1, the last back to 0); empty means all straight.
    QList<double> bulges;
    double width = 6.0;
    // For a chamfer piece ("ochavo"): index of its road piece in the session's road polygons.
    int ownerIndex = -1;

    QJsonObject toJson() const;
    static LotizacionRoadPreview fromJson(const QJsonObject& object);
};

} // namespace Corva

Q_DECLARE_METATYPE(Corva::LotizacionRoadBankFit)
