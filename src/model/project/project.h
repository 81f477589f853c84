#pragma once

#include "geo/coordsystemparams.h"
#include "geo/datumdelta.h"
#include "geo/datumpivot.h"
#include "geo/localsitecalibration.h"
#include "model/maps/basemapsettings.h"
#include "model/entities/dimension/dimensiondata.h"
#include "model/entities/dimension/dimensionstyledata.h"
#include "model/maps/externalmaplayer.h"
#include "model/file/projectfilewrite.h"
#include "model/file/restorableproject.h"
#include "model/project/gnsssession.h"
#include "model/layers/layerdef.h"
#include "model/layers/layernameindex.h"
#include "model/layout/layoutentry.h"
#include "model/entities/linedata.h"
#include "model/lot/lot.h"
#include "model/project/lotizacionsession.h"
#include "model/lot/lotlabelfonts.h"
#include "model/project/modelchange.h"
#include "model/project/modelruntimestate.h"
#include "model/maps/orthomosaiclayer.h"
#include "model/maps/pointcloudlayer.h"
#include "model/entities/polylinedata.h"
#include "model/project/projectdatastore.h"
#include "model/entities/roadcrosssectionrecord.h"
#include "model/layers/semanticlayerstate.h"
#include "model/entities/supportpointcallout.h"
#include "model/entities/surveycsvschema.h"
#include "model/entities/surveypoint.h"
#include "model/maps/terrain/terraincontourset.h"
#include "model/maps/terrain/terraincontourstyle.h"
#include "model/maps/terrain/terrainrasterlayer.h"
#include "model/maps/terrain/terraintinsurface.h"
#include "model/maps/terrain/terrainworkflowsettings.h"
#include "model/entities/textdata.h"
#include "model/project/worldshiftresult.h"

#include <QColor>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace Corva {

// Kind of work a project is for; selects lot naming and labelling policies.
enum class ProjectOperationMode : int {
    Perimetrico = 0,
    Lotizacion = 1,
    Subdivision = 2,
};

// The copyable document data of a project: every entity list, setting and record that a copy
// of the project carries. Member names are the keys of the project file. Every list is an
// implicitly shared container, so copying a document costs reference-count increments and a
// copy detaches only the lists that are later written.
//
// Add new document members HERE (not to Project), so that Project's copy and move stay right
// without further edits.
struct ProjectDocument
{
    // --- Entities ---
    QList<Lot> poligonos_data;
    // Uuid of a replaced lot -> uuid of the lot that replaced it (trimmed, case-folded).
    QHash<QString, QString> lot_replacement_uuid_aliases;
    QList<LineData> lineas_data;
    QList<SurveyPoint> puntos_topograficos;
    SurveyCsvSchema puntos_csv_schema;
    QMap<QString, SurveyCsvSchema> puntos_csv_schemas_by_layer;
    QList<PolylineData> polylines_data;
    QList<TextData> textos_cad_data;
    QList<DimensionData> cotas_data;
    QList<DimensionStyleData> cotas_styles;
    LotLabelFonts lot_label_fonts;
    QString cotas_default_style_id;
    QList<RoadCrossSectionRecord> secciones_viales_data;
    QList<SupportPointCallout> support_point_callouts_data;
    // Case-file fields, report template, geodetic support points, attachments.
    ProjectDataStore project_data;
    QList<GnssSession> gnss_sessions;
    QList<OrthomosaicLayer> ortomosaicos_data;
    QList<TerrainRasterLayer> terrain_rasters;
    QList<PointCloudLayer> point_cloud_layers;
    TerrainTinSurface terrain_tin_surface;
    TerrainContourSet terrain_contours;

    // --- Terrain settings, urban layout and layers ---
    TerrainWorkflowSettings terrain_workflow_settings;
    TerrainContourStyle terrain_contour_style;
    LotizacionSession lotizacion_dinamica;
    QList<LayerDef> capas;
    QList<SemanticLayerState> capas_semanticas;

    // --- Coordinate system and document settings ---
    CoordSystemParams coordinate_system_params;
    // 0 planar, 1 geodesic measurement of lengths and areas.
    int measurement_mode = 0;
    LocalSiteCalibration local_site_calibration;
    ProjectOperationMode modo_operacion = ProjectOperationMode::Perimetrico;
    QString ruta_dxf_original;
    // Saved-format version of the file the project was loaded from.
    QString version_origen_guardado;
    QString project_file_path;
    bool modified = false;
    // -1 or any index outside the lot list: no active lot.
    int active_lot_index = -1;
    QJsonObject datos_lote_matriz;
    QList<LayoutEntry> layout_designs;
    bool subdivision_auto_layouts = true;
    QStringList subdivision_auto_layouts_dismissed;
    QJsonObject ui_state;
    QList<QJsonObject> annotation_profiles;
    QString active_annotation_profile_id;
    BasemapSettings basemap_settings;

    // --- Public web viewer and datum shift ---
    bool doziziro_mostrar_estados = false;
    QString proyecto_uuid;
    QString token_publico;
    bool exponer_todo = true;
    QStringList lotes_excluidos;
    QList<ExternalMapLayer> external_map_layers;
    double datum_delta_e = 0.0;
    double datum_delta_n = 0.0;
    // Manual datum pivot; empty when none was set.
    std::optional<DatumPivot> datum_pivot;
};

// The in-memory project document. A plain value: the main window owns the open project, undo
// snapshots, parked documents and background saves hold further copies. Copies are cheap and
// independent; each instance has its own runtime state (epoch, revision counters, render
// cache) and its own layer-name index, which are never copied.
//
// The project belongs to the GUI thread. Const lookups of layers may run on several threads
// at once on a project that no thread changes meanwhile.
class Project : public ProjectDocument
{
public:
    using LineData = Corva::LineData;
    using LayoutEntry = Corva::LayoutEntry;
    using BasemapSettings = Corva::BasemapSettings;
    using ExternalMapLayer = Corva::ExternalMapLayer;
    using LayerNameIndex = Corva::LayerNameIndex;
    using OperationMode = ProjectOperationMode;

    ModelRuntimeState runtime_state;
    // Rebuilt lazily inside const lookups, under its own lock.
    mutable LayerNameIndex layer_name_index;

    Project();
    // Copies the document; the copy gets a new epoch, zero counters, no prepared cache and an
    // empty layer-name index.
    Project(const Project& other);
    // Unless self-assignment: new epoch, zero counters, no prepared cache; then the document is
    // assigned and the layer-name index reset under its write lock.
    Project& operator=(const Project& other);
    // Both the target and the moved-from project get new epochs and no prepared cache.
    Project(Project&& other) noexcept;
    Project& operator=(Project&& other) noexcept;
    ~Project() = default;

    // --- Document ---

    // Back to the state of a new project (new epoch, default styles, empty lists); also forgets
    // the public-viewer identity and its token and exposure settings.
    void clear();
    // Extent of everything visible: minimum east, maximum east, minimum north, maximum north;
    // four zeros when nothing contributes.
    std::array<double, 4> totalBBox() const;
    // The project's render cache of prepared base geometries, created empty on first call. Not
    // thread-safe on the first call.
    std::shared_ptr<PreparedBaseRenderCache> preparedGeometry() const;
    // Private storage for every entity list, so that a snapshot shares nothing that either
    // side writes later.
    void detachEntityStorage();
    // Creates the public-viewer identity when missing (and marks the project modified).
    QString ensureProjectUuid();

    // --- Change bookkeeping and main-window services ---

    // Sets `modified`; with at least one kind advances the revision counters.
    void markDirty(ModelChanges changes);
    // The lot at active_lot_index (the lot list detached first), or null.
    Lot* activeLot();
    void setUiState(const QJsonObject& state);
    // Records that the document now matches the program's saved-format version.
    void acknowledgeSavedAtCurrentVersion();

    // --- Layer registry ---

    LayerDef* layerByName(const QString& name);
    const LayerDef* layerByName(const QString& name) const;
    // Position in `capas` of the layer with this canonical name (ignoring case), or -1.
    qsizetype layerPositionByCanonicalName(const QString& canonicalName) const;
    // The existing layer of that name, or a new one (colour: the given one unless invalid or
    // opaque white, else the layer's default colour).
    LayerDef* addLayer(const QString& name, const QColor& color = QColor());
    // Layer names that entities use (canonical, first-seen order and case).
    QStringList collectLayerNames() const;
    void rebuildLayerRegistry();
    void ensureLayerRegistryCoversEntities();
    // Moves the layer's entities to `targetName` ("0" when empty) and removes the layer. A name
    // that no layer, entity or sub-layer bears changes and marks nothing. The layer edits below
    // mark the project only when they change something.
    void removeLayer(const QString& name, const QString& targetName);
    void renameLayer(const QString& oldName, const QString& newName);
    void setLayerVisible(const QString& name, bool visible);
    void hideLayers(const QStringList& names);
    void setLayerStrokeWidth(const QString& name, double widthMm);
    void setLayerLocked(const QString& name, bool locked);
    void setLayerColor(const QString& name, const QColor& color);
    void setLayerLinetype(const QString& name, CadLinetype linetype);
    void setLayerLinetypeScale(const QString& name, double scale);
    void reorderLayer(const QString& name, int drawOrder);
    QString effectiveSubtype(const LineData& line) const;
    QStringList subtypeValuesInUse() const;
    // kind: "lot", "line", "text", "survey", "polyline", "dimension" or "support_point".
    void moveEntityToLayer(const QString& kind, int index, const QString& layerName);

    // --- Semantic sub-layers ---

    SemanticLayerState* semanticLayer(const QString& host, const QString& key);
    const SemanticLayerState* semanticLayer(const QString& host, const QString& key) const;
    // Null for a key outside the annotation catalogue.
    SemanticLayerState* ensureSemanticLayer(const QString& host, const QString& key);
    void setSemanticLayerVisible(const QString& host, const QString& key, bool visible);
    void setSemanticLayerLocked(const QString& host, const QString& key, bool locked);
    void setSemanticLayerColor(const QString& host, const QString& key, const QColor& color);
    void removeSemanticLayersForHost(const QString& host);
    void renameSemanticLayerHost(const QString& oldHost, const QString& newHost);
    QStringList collectSemanticHostLayerNames() const;
    void rebuildSemanticLayerRegistry();

    // --- Dimension styles ---

    void ensureDefaultDimensionStyles();
    void setDefaultDimensionStyleId(const QString& id);
    DimensionStyleData defaultDimensionStyle() const;
    const DimensionStyleData* dimensionStyleById(const QString& id) const;
    int dimensionStyleUsageCount(const QString& id) const;
    static void applyDimensionStyleTo(DimensionData& dimension, const DimensionStyleData& style,
                                      bool keepOwnLayer);
    static QStringList dimensionStyleOverrideKeys(const DimensionData& dimension,
                                                  const DimensionStyleData& style);
    bool clearDimensionStyleOverrides(DimensionData& dimension) const;
    int propagateDimensionStyleChange(const DimensionStyleData& before,
                                      const DimensionStyleData& after);
    DimensionData dimensionPrototypeFromDefaultStyle(const QString& layerName) const;

    // --- Project file (defined in src/model/file/) ---

    // The whole document for the file at `path` (relative paths and the autosave rule use it).
    QJsonObject serializeToJsonObject(const QString& path) const;
    // serializeToJsonObject as indented UTF-8 JSON.
    QByteArray serializeToJsonBytes(const QString& path) const;
    // serializeToJsonBytes with the snapshot sequence taken just before, on the thread that
    // owns the project; the snapshot may then be written from any thread, and a later snapshot
    // of the same file always wins.
    ProjectFileSnapshot fileSnapshot(const QString& path) const;
    // Takes a snapshot now and writes it atomically with a backup; result, when given,
    // receives the outcome with its Spanish message.
    bool saveToJson(const QString& path, ProjectFileWriteResult* result = nullptr) const;
    // Writes a snapshot made earlier (fileSnapshot) atomically with a backup; refused as
    // superseded when a newer snapshot of the file was already written.
    static bool writeJsonBytesAtomic(const QString& path, const ProjectFileSnapshot& snapshot,
                                     ProjectFileWriteResult* result = nullptr);
    // Replaces the content with the document at `path`, falling back to its backup. False
    // leaves the project untouched. report, when given, tells a fallback to the backup (and
    // where the damaged file went) or the reason of a failure, for the user.
    bool loadFromJson(const QString& path, ProjectFileOpenResult* report = nullptr);
    // Replaces the content with a document's root object as openProjectFile gives it; path is
    // the file it came from. Lot records that carry no ring are counted in report (when given).
    void loadFromJsonObject(const QJsonObject& root, const QString& path,
                            ProjectFileOpenResult* report = nullptr);
    QJsonObject lotToJson(const Lot& lot) const;
    Lot lotFromJson(const QJsonObject& record) const;
    static QString currentSavedVersion();
    static bool savedVersionIsNewer(const QString& a, const QString& b);
    bool loadedFileIsNewerThanApp() const;
    static bool constJsonLoadEnabled();
    // Annotation profiles as the file stores them.
    bool hasAnnotationProfile(const QString& id) const;
    QJsonObject annotationStyleJson(const Lot& lot) const;
    QJsonObject annotationProfileSnapshot(const QString& id) const;
    QJsonArray annotationProfiles() const;

    // --- Layout entries and annotation profiles (src/model/file/) ---
    // Layout-entry operations leave the modified mark to their callers; profile operations set
    // it themselves.
    int addLayoutEntry(const LayoutEntry& entry);
    int duplicateLayoutEntry(int index, const QString& name);
    void removeLayoutEntry(int index);
    void setLayoutEntryData(int index, const QJsonObject& design);
    void setLayoutEntryName(int index, const QString& name);
    void setLayoutDesignData(const QJsonObject& design);
    void setLayoutDesignPath(const QString& path);
    void syncLayoutProjectCrsSnapshots();
    QString annotationProfileName(const QString& id) const;
    QJsonObject annotationProfileStyles(const QString& id) const;
    void setAnnotationProfileStyles(const QString& id, const QJsonObject& styles);
    void ensureAnnotationProfiles(const QJsonObject& styles);
    QString createAnnotationProfile(const QString& name, const QString& sourceId);
    bool renameAnnotationProfile(const QString& id, const QString& name);
    bool removeAnnotationProfile(const QString& id);
    bool setActiveAnnotationProfile(const QString& id);
    Lot lotForAnnotationProfile(int index, const QString& id) const;
    QList<Lot> lotsForAnnotationProfile(const QString& id) const;
    void setLotAnnotationStyle(const QString& id, int index, const Lot& lot);
    void editLotInAnnotationProfile(const QString& id, int index,
                                    const std::function<void(Lot&)>& edit);
    void restoreAnnotationProfileSnapshot(const QJsonObject& snapshot);

    // --- Lot list and lot references, subdivision roles, lots to base geometry, coordinate
    //     system and survey CSV schemas (projectlotlist.cpp, projectsubdivision.cpp,
    //     projectlotconversion.cpp, projectcoordsystem.cpp, projectsurveycsv.cpp) ---

    // What convertLotsToBaseGeometries did.
    struct LotToBaseGeometryConversionResult
    {
        QList<int> requested_lot_indices;         // indices naming a lot, once each, ascending
        QList<int> converted_lot_indices;         // by index before the conversion, ascending
        QList<int> created_base_geometry_indices; // in lineas_data, in conversion order
        int skipped_invalid_count = 0;            // rings with fewer than 3 vertices
    };

    // Lot-list operations: each rewrites every lot reference held in the project (layout
    // designs and their target lots, ui_state, datos_lote_matriz, the lots' parent references)
    // and active_lot_index in the same call. Invalid indices change nothing; insert positions
    // and move destinations are clamped.
    int addLot(const Lot& lot);
    int insertLot(int index, const Lot& lot);
    // An empty list removes the lot; references to the replaced lot follow the first new one.
    void replaceLotWithLots(int index, const QList<Lot>& lots);
    void removeLot(int index);
    void moveLot(int from, int to);
    void moveBaseGeometry(int from, int to);
    // The listed old indices first (invalid and repeated ones skipped), then the rest in order.
    void reorderLots(const QList<int>& order);
    void rememberLotReplacementUuidAlias(const QString& oldUuid, const QString& newUuid);
    QString replacementLotUuidFor(const QString& uuid) const;
    QString replacementParentUuidFor(const QString& uuid) const;
    // "H:<handle>", else "ID:<id_lote>", else "UUID:<uuid>", else "OBJ:<index>"; empty for an
    // index out of range.
    QString stableLotRef(int index) const;
    // The first lot any of whose references ("H:", "ID:", "UUID:", "OBJ:", "IDX:", "INDEX:")
    // equals `ref` ignoring case, or -1.
    int findLotIndexByStableRef(const QString& ref) const;

    // Subdivision roles (subdivision_role 1 matrix lot, 3 remainder) and the matrix lot's
    // managed layer.
    void normalizeSubdivisionRoles();
    int assignMatrixByRef(const QString& ref);
    void clearMatrixRole();
    int matrixLotIndex() const;
    void detachMatrixLotToManagedLayer(int index);
    void restoreMatrixLotLayer(int index);
    void propagateMatrixRename(int index);
    void addSubdivisionAutoLayoutsDismissedRole(const QString& role);

    // Replaces each listed lot by a polygon base geometry with its ring, name, layer and style.
    LotToBaseGeometryConversionResult convertLotsToBaseGeometries(const QList<int>& indices);

    // Replaces the coordinate system; the stored datum shift is forgotten unless the new
    // system is the same system (the datum label may be written differently).
    void setCoordSystem(const CoordSystemParams& params);
    // East and north shift from the project's datum to the other datum of the WGS 84 / PSAD 56
    // pair, from the stored conversion, the datum pivot or the Helmert shift at the lots.
    DatumDelta resolveDatumDelta() const;
    // Project-grid position of a documented support point given in the project's datum, or in
    // the other datum of the WGS 84 / PSAD 56 pair of the same zone and hemisphere. False with
    // a Spanish message in `error` when it cannot be placed.
    bool resolveGeodeticSupportPointForCanvas(const GeodeticSupportPointData& point,
                                              Vec3* position, QString* error = nullptr,
                                              bool* deltaApplied = nullptr) const;

    // Survey-point CSV column layout per layer (layer names canonical, compared ignoring case).
    SurveyCsvSchema surveyCsvSchemaForLayer(const QString& layerName) const;
    void setSurveyCsvSchemaForLayer(const QString& layerName, const SurveyCsvSchema& schema);
    void clearSurveyCsvSchemaForLayer(const QString& layerName);

    // --- World shift (src/model/file/projectworldshift.cpp) ---
    // Moves every vector world position of the project by (dx, dy) metres: lots (with their
    // directrix overrides), survey points, base geometries (and their leaders), polylines,
    // CAD texts, dimensions, road cross sections, support point callouts, the TIN, contours,
    // the contour area and label guide, and the viewport centres of layout designs.
    // Elevations, rasters, point clouds, map layers and pre-conversion positions stay. Marks
    // nothing modified (the caller does). The result names what could not be carried along.
    WorldShiftResult shiftAllWorldGeometry(double dx, double dy);

private:
    void markChanged() { markDirty(ModelChange::All); }
    // Modified flag, overall revision and the style counter only.
    void markRestyled() { markDirty(ModelChange::Style); }
};

} // namespace Corva
