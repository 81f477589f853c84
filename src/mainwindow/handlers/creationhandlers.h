#pragma once

// Each finished drawing gesture of the canvas becomes one new project record inside one undo
// step: a base geometry (circle, polygon, polyline, leader, arc, spline, ellipse) or a survey
// point. The new base geometry becomes the active one, the project is marked modified, the
// window follows, and the status bar says what was made.

#include "core/vec3.h"
#include "mainwindow/handlers/editsession.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>

namespace Corva {

// The hatch tool's current choice, used by polygons drawn with the hatch tool.
struct HatchToolSettings
{
    QString pattern = QStringLiteral("SOLID");
    double angle = 45.0;
    double scale = 1.0;
    QColor color{200, 200, 200};
    bool byLayer = false;
};

// DrawingCanvas::ToolMode values that choose the kind of a created polygon or polyline.
namespace CreationToolMode {
inline constexpr int Select = 0;
inline constexpr int BaseLine = 7;
inline constexpr int BasePolygon = 8;
inline constexpr int BasePolyline = 9;
inline constexpr int CircleRadius = 10;
inline constexpr int CircleDiameter = 11;
inline constexpr int Square = 12;
inline constexpr int Rectangle = 13;
inline constexpr int Point = 15;
inline constexpr int Hatch = 25;
inline constexpr int Leader = 41;
inline constexpr int SquareCenterRadius = 47;
} // namespace CreationToolMode

// A circle by centre and radius; nothing for a radius of zero or less.
bool createCircle(EditSession& session, const Vec3& centre, double radius, bool byDiameter);
// A closed ring of at least three corners; its kind (circle, square, rectangle, hatch,
// polygon) follows the tool mode. Points that are not finite are refused by every handler.
bool createPolygon(EditSession& session, const QList<Vec3>& points, int toolMode, const HatchToolSettings& hatch);
// An open line, polyline or leader; nothing for fewer than two points. A trace mode that is
// armed (`trace` returns true after taking the points) receives them instead.
bool createPolyline(EditSession& session, const QList<Vec3>& points, int toolMode,
                    const std::function<bool(const QList<Vec3>&)>& trace = {});
// A survey point when `captureLayer` is given (survey-point capture), else a CAD point.
bool createPoint(EditSession& session, const Vec3& position, const QString* captureLayer);
// An arc through the first three points; nothing for collinear points.
bool createArc(EditSession& session, const QList<Vec3>& points);
// A spline through its control points; nothing for fewer than three.
bool createSpline(EditSession& session, const QList<Vec3>& points);
// An ellipse stored as a ring of 64 points; nothing for a semi-axis of 1e-9 or less.
bool createEllipse(EditSession& session, const Vec3& centre, double radiusX, double radiusY, double rotation);

} // namespace Corva
