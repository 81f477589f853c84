#pragma once

// The operands and texts of the fillet and chamfer engine: one CAD object as the engine sees
// it (line, arc, circle or polyline), the settings shared by both operations, a pick, the
// outcome codes with their Spanish messages, and the conversions from the project's base
// geometries. The command state machine and the canvas previews use these.

#include "core/vertex.h"
#include "model/entities/linedata.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <limits>

namespace Corva::CadFillet {

enum Operation { Fillet = 0, Chamfer = 1 };

enum ChamferMethod { ByDistance = 0, ByAngle = 1 };

// One operand, a plain value. A line or an arc has two vertices (an arc's first bulge gives its
// sweep); a polyline two or more; a circle none (centre, radius and elevation instead).
struct Object
{
    enum Kind { Invalid = 0, Line = 1, Arc = 2, Circle = 3, Polyline = 4 };

    int kind = Invalid;
    QList<Vertex> vertices;
    bool closed = false;
    QPointF center;
    double radius = 0.0;
    double elevation = 0.0;

    bool valid() const;
    int segmentCount() const;
};

struct Settings
{
    double radius = 0.0;
    bool trim = true;
    double distance1 = 0.0;
    double distance2 = 0.0;
    double length = 0.0;
    double angle = 0.0;  // degrees
    ChamferMethod method = ByDistance;
};

struct Pick
{
    Object object;
    QString identity;  // which model entity the object came from; empty for none
    int segment = 0;
    QPointF point;
};

struct ModelPick
{
    int lineIndex = -1;
    Pick pick;
};

enum Status {
    Ok = 0,
    InvalidObject = 1,
    SameObject = 2,
    ParallelLines = 3,
    NoIntersection = 4,
    RadiusTooLarge = 5,
    DistanceTooLarge = 6,
    SegmentsNotAdjacent = 7,
    ClosedPolyline = 8,
    NotFreeEnd = 9,
    ArcSegmentChamfer = 10,
    ObjectTooShort = 11,
};

struct SegmentHit
{
    int index = -1;
    double distance = std::numeric_limits<double>::infinity();
    QPointF point;
};

// "EMPALME" or "CHAFLAN".
QString commandName(Operation operation);
// The current parameters as the command line reports them.
QString settingsLine(Operation operation, const Settings& settings);
// The user's message for an outcome; a null string for success.
QString statusMessage(Operation operation, Status status, const Settings& settings);

// The outline drawn for an operand: a circle as 97 points, arc sides sampled.
QList<QPointF> previewPoints(const Object& object);
// The operand's segment nearest to `point` (first on ties); index −1 for an invalid operand.
SegmentHit nearestSegment(const Object& object, const QPointF& point);

// An arc operand as centre, radius and counter-clockwise start and end angles in degrees.
bool arcToCenterAngles(const Object& object, QPointF* center, double* radius, double* startAngle,
                       double* endAngle);
// An arc operand from centre, radius and angles in degrees; Invalid for no radius or no span.
Object arcFromCenterAngles(const QPointF& center, double radius, double startAngle, double endAngle,
                           double elevation);

// "<id>#<index>": the identity of a model pick.
QString lineIdentity(const LineData& line, int index);
// The operand of a base geometry; Invalid for points, hatches, leaders and other kinds.
Object objectFromLine(const LineData& line);

} // namespace Corva::CadFillet
