#include "model/lot/lot.h"

#include "core/fastrandomuuid.h"

#include <QUuid>
#include <QtGlobal>

namespace Corva {

Lot::Lot() : uuid(QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

void Lot::setVertices(const QList<Vertex>& newVertices)
{
    vertices = newVertices;
    metrics_dirty = true;
}

void Lot::moveVertex(int index, const Vec3& pos)
{
    // Callers check the index; a wrong one is a programming error that must not crash the
    // user's session, so it is logged and ignored.
    if (index < 0 || index >= vertices.size()) {
        qWarning("Lot::moveVertex: índice %d fuera de rango (%lld vértices)", index,
                 static_cast<long long>(vertices.size()));
        return;
    }
    Vertex& v = vertices[index]; // detaches a shared list
    v.pos = pos;
    v.pos_pre_conversion.reset();
    metrics_dirty = true;
}

void Lot::insertVertex(int index, const Vertex& vertex)
{
    if (index < 0 || index > vertices.size()) {
        qWarning("Lot::insertVertex: índice %d fuera de rango (%lld vértices)", index,
                 static_cast<long long>(vertices.size()));
        return;
    }
    Vertex copy = vertex;
    copy.qa_vertex_id = QUuid::createUuid();
    vertices.insert(index, copy);
    metrics_dirty = true;
}

std::array<double, 4> Lot::bbox() const
{
    ensureMetrics();
    return bbox_cache;
}

QColor Lot::fillColor() const
{
    for (int c : fill_color) {
        if (c < 0 || c > 255)
            return {};
    }
    return QColor(fill_color[0], fill_color[1], fill_color[2], fill_color[3]);
}

void Lot::setFillColor(const QColor& color)
{
    fill_color = {color.red(), color.green(), color.blue(), color.alpha()};
}

QColor Lot::colorOverride() const
{
    for (int c : color_rgb) {
        if (c < 0 || c > 255)
            return {};
    }
    return QColor(color_rgb[0], color_rgb[1], color_rgb[2]);
}

void Lot::setColorOverride(const QColor& color)
{
    if (!color.isValid()) {
        color_rgb = {-1, -1, -1};
        return;
    }
    color_rgb = {color.red(), color.green(), color.blue()};
}

#define CORVA_LOT_OVERRIDE_PAIR(Name, member)                                                      \
    bool Lot::has##Name##Override() const                                                          \
    {                                                                                              \
        return member.has_value();                                                                 \
    }                                                                                              \
    void Lot::clear##Name##Override()                                                              \
    {                                                                                              \
        member.reset();                                                                            \
    }

CORVA_LOT_OVERRIDE_PAIR(CentralLabelOwnerTextHeight, central_label_owner_text_height)
CORVA_LOT_OVERRIDE_PAIR(CentralLabelNameTextHeight, central_label_name_text_height)
CORVA_LOT_OVERRIDE_PAIR(CentralLabelAreaPerimeterTextHeight,
                        central_label_area_perimeter_text_height)
CORVA_LOT_OVERRIDE_PAIR(CentroidTextHeight, centroid_text_height)
CORVA_LOT_OVERRIDE_PAIR(VertexLabelTextHeight, vertex_label_text_height)
CORVA_LOT_OVERRIDE_PAIR(SegmentDistanceTextHeight, segment_distance_text_height)
CORVA_LOT_OVERRIDE_PAIR(VertexLabelDistance, vertex_label_distance)
CORVA_LOT_OVERRIDE_PAIR(VertexCircleRadius, vertex_circle_radius)
CORVA_LOT_OVERRIDE_PAIR(SegmentDistanceLabelDistance, segment_distance_label_distance)
CORVA_LOT_OVERRIDE_PAIR(BearingTextHeight, bearing_text_height)
CORVA_LOT_OVERRIDE_PAIR(BearingLabelDistance, bearing_label_distance)
CORVA_LOT_OVERRIDE_PAIR(AngleTextHeight, angle_text_height)
CORVA_LOT_OVERRIDE_PAIR(AngleArcRadius, angle_arc_radius)
CORVA_LOT_OVERRIDE_PAIR(AngleArrowSize, angle_arrow_size)
CORVA_LOT_OVERRIDE_PAIR(AngleLeaderLength, angle_leader_length)
CORVA_LOT_OVERRIDE_PAIR(DirectricesThreshold, directrices_threshold)
CORVA_LOT_OVERRIDE_PAIR(DirectrixLength, directrix_length)

#undef CORVA_LOT_OVERRIDE_PAIR

void Lot::setGisAttributes(const QStringList& names, const QStringList& values)
{
    if (names.size() == values.size()) {
        gis_attr_names = names;
        gis_attr_values = values;
    } else {
        gis_attr_names.clear();
        gis_attr_values.clear();
    }
}

void Lot::copyAnnotationStyleFrom(const Lot& other)
{
    labels_hidden = other.labels_hidden;
    central_label_outside = other.central_label_outside;
    central_label_offset = other.central_label_offset;
    central_callout_gap_factor = other.central_callout_gap_factor;
    central_callout_arrow_factor = other.central_callout_arrow_factor;
    central_callout_segment = other.central_callout_segment;
    central_callout_style = other.central_callout_style;
    central_label_rotation_deg = other.central_label_rotation_deg;
    central_label_owner_text_height = other.central_label_owner_text_height;
    central_label_name_text_height = other.central_label_name_text_height;
    central_label_area_perimeter_text_height = other.central_label_area_perimeter_text_height;
    central_label_show_owner = other.central_label_show_owner;
    central_label_show_name = other.central_label_show_name;
    central_label_show_area = other.central_label_show_area;
    central_label_show_perimeter = other.central_label_show_perimeter;
    show_vertices = other.show_vertices;
    vertex_label_text_height = other.vertex_label_text_height;
    segment_distance_text_height = other.segment_distance_text_height;
    vertex_label_distance = other.vertex_label_distance;
    vertex_circle_radius = other.vertex_circle_radius;
    vertex_circle_fill = other.vertex_circle_fill;
    segment_distance_label_distance = other.segment_distance_label_distance;
    centroid_text_height = other.centroid_text_height;
    bearing_text_height = other.bearing_text_height;
    bearing_label_distance = other.bearing_label_distance;
    angle_text_height = other.angle_text_height;
    angle_arc_radius = other.angle_arc_radius;
    angle_arrow_size = other.angle_arrow_size;
    angle_leader_length = other.angle_leader_length;
    show_angles = other.show_angles;
    angle_leader = other.angle_leader;
    use_directrices = other.use_directrices;
    directrices_threshold = other.directrices_threshold;
    directrix_length = other.directrix_length;
    directrix_overrides = other.directrix_overrides;
}

} // namespace Corva
