#pragma once

#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QString>

namespace Corva {

// Stored record of one orthomosaic or placed image, also a page of a PDF file (key
// "ortomosaicos_data"). Member names are the keys of the project file.
struct OrthomosaicLayer
{
    QString id;
    QString name;
    QString source_path;
    bool is_visible = true;
    double opacity = 1.0;
    int draw_order = 0;
    int raster_width = 0;
    int raster_height = 0;
    double min_x = 0.0;
    double min_y = 0.0;
    double max_x = 0.0;
    double max_y = 0.0;
    // Placed by hand rather than by its own georeference.
    bool manual_placement = false;
    // Page of a PDF source; 0 = not a PDF page.
    int pdf_page = 0;
    bool pdf_vectors_only = false;
    // Corners of a hand-placed image in the project grid.
    QPolygonF manual_world_quad;
    // Control points of a hand placement (stored together as "control_points").
    QList<QPointF> control_image_points;
    QList<QPointF> control_world_points;

    // Placed by hand with four finite corners that enclose an area (|2·area| > 1e-12) and
    // whose bounding rectangle has a positive width and height.
    bool hasManualWorldQuad() const;

    // --- JSON form in the project file (defined in model/file/rasterlayersjson.cpp) ---
    // The object of one image layer; "source_path" is written as held (the section writer
    // passes a copy whose path is already in stored form).
    QJsonObject toJson() const;
    // Never fails: defaults for missing keys, opacity clamped, corners and control points
    // checked; a usable hand-placed quadrilateral replaces the extent.
    static OrthomosaicLayer fromJson(const QJsonObject& object);
};

} // namespace Corva
