#pragma once

#include "core/vertex.h"
#include "model/entities/basegeometrycallout.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Corva {

// One base geometry of the project (key "lineas_data"): a CAD line, polyline, polygon, arc,
// circle, ellipse, spline or point, imported or drawn. Known to the rest of the program as
// Corva::Project::LineData. Member names are the keys of the project file.
struct LineData
{
    // Unique among the project's base geometries, compared trimmed and ignoring case.
    QString id;
    // Points in drawing order with the bulge of the side to the next point; for a circle, arc
    // or ellipse the first vertex is the centre.
    QList<Vertex> vertices;
    QString display_name;
    QString layer;
    // Provenance tag; "street_projection" (exact) marks the projection of a street.
    QString source_type;
    // "point", "circle", "polygon" or "polyline"; empty counts as "polyline".
    QString geometry_type;
    // DXF entity kind in upper case: "LWPOLYLINE", "ARC", "CIRCLE", "ELLIPSE", "SPLINE", ...
    QString entity_type;
    bool is_visible = true;
    int color_aci = -1;
    int color_r = -1;
    int color_g = -1;
    int color_b = -1;
    // Own line weight in millimetres; 0 or less = none.
    double stroke_width = 0.15;
    // Width of a wide polyline in drawing units; 0 = none, never negative.
    double polyline_width = 0.0;
    // A CadLinetype value; -1 = the layer's linetype.
    int linetype_override = -1;
    // 0 or less = none.
    double linetype_scale_override = 0.0;
    bool has_fill = false;
    int fill_r = 200;
    int fill_g = 200;
    int fill_b = 200;
    int fill_alpha = 255;
    // Hatch entity in DxfHatch form; empty = no hatch.
    QJsonObject hatch;
    // Leader entity in DxfLeader form; empty = not a leader.
    QJsonObject leader;
    bool fill_uses_entity_color = false;
    double radius = 0.0;
    // Arc angles in degrees, counter-clockwise from east; the arc runs CCW from start to end.
    double start_angle = 0.0;
    double end_angle = 360.0;
    // End of the ellipse's major axis relative to its centre.
    double major_axis_x = 0.0;
    double major_axis_y = 0.0;
    double minor_ratio = 1.0;
    QString point_label;
    QString point_description;
    // "first" or "normal" for street projections.
    QString projection_category;
    QString projection_street_text;
    // GIS attributes from the source file; the two lists always have the same length.
    QStringList attr_names;
    QStringList attr_values;
    // An absent subtype and an empty one are different states: an empty one hides the layer's.
    std::optional<QString> subtipo;
    BaseGeometryCallout::Settings name_callout;
};

// Whether the geometry is a circle: entity type "CIRCLE" or geometry type "circle" (trimmed,
// ignoring case).
bool isCircleLineData(const LineData& line);

} // namespace Corva
