#pragma once

#include "core/vec3.h"
#include "core/vertex.h"
#include "model/lot/directrixoverride.h"
#include "model/lot/linderoinfo.h"
#include "model/lot/annotation/lotannotationdocument.h"
#include "model/entities/reportdata.h"
#include "model/lot/segmentlengthfunction.h"
#include "model/lot/subtramoinfo.h"
#include "model/lot/vertexcirclefill.h"

#include <QColor>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

namespace Corva {

// One parcel of land: a closed ring of vertices (sides may be arcs) and everything kept about
// it. A plain value: copies share their containers until written, keep the uuid, every
// vertex's identity, the metric cache and both annotation documents. Member names are the
// project file's keys.
//
// The metric cache (`metrics_dirty` … `is_ccw`) is refreshed lazily by its first reader, also
// through a const reference, and without a lock: refresh a lot on the owning thread before
// handing it to other threads.
class Lot
{
public:
    // One row of the technical data table, already rounded and formatted.
    struct CDTRow
    {
        QString vertex;   // id of vertex i
        QString side;     // "%1 - %2": ids of vertex i and the next vertex
        QString east;     // x of vertex i
        QString north;    // y of vertex i
        QString distance; // side length; "⌒%1" for an arc side
        QString angle;    // internal angle in DMS, or the arc cell of an arc side
        QString bearing;  // quadrant bearing, empty when not asked for
        QString altEast;  // east in the alternative datum (filled by the datum code)
        QString altNorth; // north in the alternative datum (filled by the datum code)
    };

    Lot();

    // --- Identity, geometry and cached metrics ---
    std::shared_ptr<const LotAnnotationDocument> annotation_document;
    // Written by LotAnnotationEditing::current, also through a const lot (GUI thread only).
    mutable std::shared_ptr<const LotAnnotationDocument> annotation_document_cache;
    QString uuid; // without braces
    QString display_name;
    QString nombre_capa;
    QString id_lote;
    QString handle;
    QList<Vertex> vertices;

    mutable bool metrics_dirty = true;
    mutable double perimetro = 0.0;
    mutable double area = 0.0;
    // Minimum east, maximum east, minimum north, maximum north of the vertex positions. Read
    // it through bbox(), which refreshes a stale cache.
    mutable std::array<double, 4> bbox_cache{0.0, 0.0, 0.0, 0.0};
    mutable Vec3 centro;
    mutable bool is_ccw = false;

    // --- Boundary, attributes and subdivision ---
    QMap<QString, LinderoInfo> linderos;
    QStringList gis_attr_names;
    QStringList gis_attr_values;
    QMap<QString, QStringList> colindantes_por_tramo; // keyed "%1-%2" by the side's vertex ids
    ReportData report_data;
    QString frente_hacia = QStringLiteral("Norte");
    int subdivision_role = 0;
    // 0 none, 1 "matriz_afectada", 2 "area_afectada", 3 "area_remanente"
    int affectation_role = 0;
    QString source_type = QStringLiteral("dxf");
    QString datum_pre_conversion;

    // --- Display flags and outline style ---
    bool is_visible = true;
    bool archived = false;
    bool es_servidumbre = false;
    bool es_calle = false;
    bool labels_hidden = false;
    std::array<int, 3> color_rgb{-1, -1, -1}; // any negative component: no override
    double stroke_width = 0.0;                // 0 = none
    int linetype_override = -1;               // CAD linetype value; -1 = none
    double linetype_scale_override = 0.0;     // 0 = none

    // --- Matrix layer tracking ---
    QString matrix_original_layer;
    QString matrix_managed_layer;
    bool matrix_layer_auto_created = false;
    QMap<QString, bool> matrix_semantic_visibility_before;

    // --- Annotation settings and overrides (empty: the project's style applies) ---
    std::optional<bool> central_label_outside;
    QPointF central_label_offset{0.0, 0.0};
    std::optional<double> central_callout_gap_factor;
    std::optional<double> central_callout_arrow_factor;
    std::optional<int> central_callout_segment;
    std::optional<int> central_callout_style; // 1 = "leader", any other value = "frame"
    std::optional<double> central_label_rotation_deg;
    std::optional<double> central_label_owner_text_height;
    std::optional<double> central_label_name_text_height;
    std::optional<double> central_label_area_perimeter_text_height;
    std::optional<bool> central_label_show_owner;
    std::optional<bool> central_label_show_name;
    std::optional<bool> central_label_show_area;
    std::optional<bool> central_label_show_perimeter;
    std::optional<bool> show_vertices;
    std::optional<double> vertex_label_text_height;
    std::optional<double> segment_distance_text_height;
    std::optional<double> vertex_label_distance;
    std::optional<double> vertex_circle_radius;
    std::optional<VertexCircleFill> vertex_circle_fill;
    std::optional<double> segment_distance_label_distance;
    std::optional<double> centroid_text_height;
    std::optional<double> bearing_text_height;
    std::optional<double> bearing_label_distance;
    std::optional<double> angle_text_height;
    std::optional<double> angle_arc_radius;
    std::optional<double> angle_arrow_size;
    std::optional<double> angle_leader_length;
    std::optional<bool> show_angles;
    std::optional<bool> angle_leader;
    std::optional<bool> use_directrices;
    std::optional<double> directrices_threshold;
    std::optional<double> directrix_length;

    // --- Fill and the rest ---
    bool _sent_to_background = false;
    QJsonObject fill_hatch_pattern; // empty = no hatch
    bool solid_fill = false;
    std::array<int, 4> fill_color{200, 200, 200, 255};
    QHash<QString, DirectrixOverride> directrix_overrides; // keyed by anchor_vertex_id

    // --- Geometry ---
    // Replaces the ring; sides, overrides and pre-conversion data stay as they are.
    void setVertices(const QList<Vertex>& newVertices);
    // Index 0..n-1, not checked. Clears that corner's pre-conversion position.
    void moveVertex(int index, const Vec3& pos);
    // Index 0..n, not checked. The inserted corner gets a new identity.
    void insertVertex(int index, const Vertex& vertex);
    // Minimum east, maximum east, minimum north, maximum north; refreshes a stale cache.
    std::array<double, 4> bbox() const;
    // Refreshes every cached metric in one pass and clears `metrics_dirty`.
    void recalcMetrics() const;
    // Refreshes the cache only when it is stale.
    void ensureMetrics() const
    {
        if (metrics_dirty)
            recalcMetrics();
    }
    // Quadrant bearing text of the side from `from` to `to` (language "en" writes W).
    static QString calcBearing(const Vec3& from, const Vec3& to, const QString& language);

    // --- Colours ---
    QColor fillColor() const;
    void setFillColor(const QColor& color);
    QColor colorOverride() const;
    void setColorOverride(const QColor& color);

    // --- Annotation override accessors ---
    bool hasCentralLabelOwnerTextHeightOverride() const;
    void clearCentralLabelOwnerTextHeightOverride();
    bool hasCentralLabelNameTextHeightOverride() const;
    void clearCentralLabelNameTextHeightOverride();
    bool hasCentralLabelAreaPerimeterTextHeightOverride() const;
    void clearCentralLabelAreaPerimeterTextHeightOverride();
    bool hasCentroidTextHeightOverride() const;
    void clearCentroidTextHeightOverride();
    bool hasVertexLabelTextHeightOverride() const;
    void clearVertexLabelTextHeightOverride();
    bool hasSegmentDistanceTextHeightOverride() const;
    void clearSegmentDistanceTextHeightOverride();
    bool hasVertexLabelDistanceOverride() const;
    void clearVertexLabelDistanceOverride();
    bool hasVertexCircleRadiusOverride() const;
    void clearVertexCircleRadiusOverride();
    bool hasSegmentDistanceLabelDistanceOverride() const;
    void clearSegmentDistanceLabelDistanceOverride();
    bool hasBearingTextHeightOverride() const;
    void clearBearingTextHeightOverride();
    bool hasBearingLabelDistanceOverride() const;
    void clearBearingLabelDistanceOverride();
    bool hasAngleTextHeightOverride() const;
    void clearAngleTextHeightOverride();
    bool hasAngleArcRadiusOverride() const;
    void clearAngleArcRadiusOverride();
    bool hasAngleArrowSizeOverride() const;
    void clearAngleArrowSizeOverride();
    bool hasAngleLeaderLengthOverride() const;
    void clearAngleLeaderLengthOverride();
    bool hasDirectricesThresholdOverride() const;
    void clearDirectricesThresholdOverride();
    bool hasDirectrixLengthOverride() const;
    void clearDirectrixLengthOverride();

    // --- Other operations ---
    // Unequal lengths leave the lot without GIS attributes.
    void setGisAttributes(const QStringList& names, const QStringList& values);
    // Copies labels_hidden, the annotation settings and overrides and directrix_overrides.
    void copyAnnotationStyleFrom(const Lot& other);

    // --- Technical data table ---
    QList<CDTRow> generateCDTData(int coordDecimals, int distanceDecimals, int angleDecimals,
                                  bool includeBearing, const QString& bearingLanguage,
                                  bool plainArcCell,
                                  const SegmentLengthFunction& segmentLength = {}) const;

    // --- Boundary sides (linderos), sub-sections and neighbours ---
    // Ids are trimmed and then matched exactly; with repeated ids the last vertex wins.
    QStringList computePathIds(const QString& startId, const QString& endId) const;
    QStringList computePathIdsFollowingRing(const QString& startId, const QString& endId) const;
    QStringList computeLinderoPathIds(const QString& linderoKey) const;
    std::optional<LinderoInfo>
    buildLinderoInfo(const QString& startId, const QString& endId, const QString& colindante,
                     int decimals, const SegmentLengthFunction& segmentLength = {}) const;
    QList<SubtramoInfo> normalizeSubtramosList(const QStringList& path,
                                               const QList<SubtramoInfo>& subtramos,
                                               const QString& defaultColindante) const;
    QList<SubtramoInfo> linderoSubtramos(const QString& linderoKey) const;
    bool setLinderoSubtramos(const QString& linderoKey, const QList<SubtramoInfo>& subtramos,
                             bool rewriteColindante);
    bool assignWholeLinderoColindante(const QString& linderoKey, const QString& colindante,
                                      qint64 timestampMs, bool* discardedSubtramos = nullptr);

    // --- Matrix layer tracking (defined in lotmatrixtracking.cpp) ---
    // The original or managed layer (trimmed) is set, or sub-layer visibilities were recorded.
    bool hasMatrixLayerTracking() const;
    void clearMatrixLayerTracking();
};

} // namespace Corva
