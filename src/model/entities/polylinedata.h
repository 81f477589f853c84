#pragma once

#include "core/vec3.h"
#include "core/vertex.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace Corva {

// One 3D polyline of the project (key "polylines_data"). Member names are the keys of the
// project file.
struct PolylineData
{
    QString id;
    QString display_name;
    // "polyline", "offset_interior", "offset_exterior", "street_projection",
    // "street_projection_first".
    QString type;
    QString source_type;
    QString layer;
    bool is_visible = true;
    bool has_fill = false;
    int fill_r = 200;
    int fill_g = 200;
    int fill_b = 200;
    int fill_alpha = 255;
    int color_r = -1;
    int color_g = -1;
    int color_b = -1;
    QList<Vec3> points;
    // Own line weight in millimetres; 0 or less = none.
    double stroke_width = 0.0;
    // A CadLinetype value; -1 = the layer's.
    int linetype_override = -1;
    double linetype_scale_override = 0.0;
    QString projection_category;
    QString projection_street_text;
    // Manual offsets of the annotation labels; the edit handlers empty it on point edits.
    QJsonObject label_offsets;
    // Either empty (every side straight) or one entry per point: entry i is the bulge of the
    // side from point i to point i + 1 (DXF convention); the last entry belongs to no side.
    QList<double> bulges;

    // One vertex per point, with a fresh identity each call; the last vertex has bulge 0.
    QList<Vertex> vertexChain() const;
    // Source "street_projection" or type "street_projection"/"street_projection_first"
    // (exact, case-sensitive).
    bool isStreetProjection() const;
    bool isFirstCategoryProjection() const;
    // The own colour (alpha 255) when all three components are 0 or more; otherwise an
    // invalid colour meaning "no override". A component above 255 gives an invalid colour.
    QColor colorOverride() const;

    // Inserts `point` at `index` (clamped into 0..n). With a consistent bulge list, `after`
    // becomes the bulge of the side leaving the new point and `before` that of the side
    // arriving at it; a straight polyline stays straight.
    void insertPoint(int index, const Vec3& point, double before, double after);
    // Removes down to an empty list; the side that now joins the neighbours is straight.
    void removePoint(int index);
    // Reverses the points; every side keeps its curve with the bulge's sign flipped.
    void reversePoints();
    // Sets the bulge of side `index`; ignored for the last point, out-of-range indices and
    // non-finite bulges.
    void setBulgeAt(int index, double bulge);

    // Empties the bulge list when its length differs from the points or when every side is
    // straight (|b| <= 1e-10). Keeps the storage when it is not shared.
    void normalizeBulges();
};

} // namespace Corva
