#include "model/project/project.h"

#include "model/file/savedversion.h"
#include "model/maps/terrain/terrainbuilder.h"

#include <QUuid>

#include <cmath>
#include <utility>

namespace Corva {

Project::Project()
{
    terrain_workflow_settings = TerrainBuilder::defaultWorkflowSettings();
    terrain_contour_style = TerrainBuilder::defaultContourStyle();
    ensureDefaultDimensionStyles();
}

Project::Project(const Project& other) : ProjectDocument(other) {}

Project& Project::operator=(const Project& other)
{
    if (this == &other)
        return *this;
    runtime_state.reset();
    ProjectDocument::operator=(other);
    layer_name_index.reset();
    return *this;
}

Project::Project(Project&& other) noexcept : ProjectDocument(std::move(other))
{
    other.runtime_state.reset();
    other.layer_name_index.reset();
}

Project& Project::operator=(Project&& other) noexcept
{
    if (this == &other)
        return *this;
    runtime_state.reset();
    ProjectDocument::operator=(std::move(other));
    layer_name_index.reset();
    other.runtime_state.reset();
    other.layer_name_index.reset();
    return *this;
}

void Project::clear()
{
    // Assigning a fresh document resets every list and settings record at once, including the
    // public-viewer token and exposure settings: a cleared document must never inherit the
    // previous project's public identity.
    static_cast<ProjectDocument&>(*this) = ProjectDocument();
    terrain_workflow_settings = TerrainBuilder::defaultWorkflowSettings();
    terrain_contour_style = TerrainBuilder::defaultContourStyle();
    runtime_state.reset();
    ensureDefaultDimensionStyles();
}

namespace {

// Grows one east/north box; the first point sets it. A point with a non-finite coordinate
// (a damaged record) is skipped wherever it comes: taken first it would make every later
// comparison false and leave the box NaN.
class BoxAccumulator
{
public:
    void add(double x, double y)
    {
        if (!std::isfinite(x) || !std::isfinite(y))
            return;
        if (!m_any) {
            m_minX = m_maxX = x;
            m_minY = m_maxY = y;
            m_any = true;
            return;
        }
        m_minX = std::min(m_minX, x);
        m_maxX = std::max(m_maxX, x);
        m_minY = std::min(m_minY, y);
        m_maxY = std::max(m_maxY, y);
    }
    void add(const Vec3& p) { add(p.x, p.y); }
    void add(const QPointF& p) { add(p.x(), p.y()); }
    void addRect(double minX, double minY, double maxX, double maxY)
    {
        add(minX, minY);
        add(maxX, maxY);
    }

    std::array<double, 4> result() const
    {
        if (!m_any)
            return {0.0, 0.0, 0.0, 0.0};
        return {m_minX, m_maxX, m_minY, m_maxY};
    }

private:
    bool m_any = false;
    double m_minX = 0.0;
    double m_maxX = 0.0;
    double m_minY = 0.0;
    double m_maxY = 0.0;
};

} // namespace

std::array<double, 4> Project::totalBBox() const
{
    const bool tinEmpty =
        terrain_tin_surface.vertices.isEmpty() || terrain_tin_surface.triangles.isEmpty();
    if (poligonos_data.isEmpty() && puntos_topograficos.isEmpty() && lineas_data.isEmpty() &&
        polylines_data.isEmpty() && textos_cad_data.isEmpty() && cotas_data.isEmpty() &&
        secciones_viales_data.isEmpty() && support_point_callouts_data.isEmpty() &&
        ortomosaicos_data.isEmpty() && terrain_rasters.isEmpty() && point_cloud_layers.isEmpty() &&
        terrain_contours.lines.isEmpty() && tinEmpty)
        return {0.0, 0.0, 0.0, 0.0};

    BoxAccumulator box;
    for (const Lot& lot : poligonos_data) {
        if (!lot.is_visible)
            continue;
        for (const Vertex& v : lot.vertices)
            box.add(v.pos);
    }
    for (const SurveyPoint& p : puntos_topograficos)
        box.add(p.pos);
    for (const LineData& line : lineas_data) {
        if (!line.is_visible)
            continue;
        for (const Vertex& v : line.vertices)
            box.add(v.pos);
    }
    for (const PolylineData& pl : polylines_data) {
        if (!pl.is_visible)
            continue;
        for (const Vec3& p : pl.points)
            box.add(p);
    }
    for (const TextData& t : textos_cad_data) {
        if (t.is_visible)
            box.add(t.pos);
    }
    for (const DimensionData& d : cotas_data) {
        if (!d.is_visible)
            continue;
        box.add(d.start);
        box.add(d.end);
        const double dx = d.end.x - d.start.x;
        const double dy = d.end.y - d.start.y;
        const double len = std::hypot(dx, dy);
        if (len > 1e-9) {
            const double nx = -dy / len;
            const double ny = dx / len;
            box.add(d.start.x + nx * d.offset, d.start.y + ny * d.offset);
            box.add(d.end.x + nx * d.offset, d.end.y + ny * d.offset);
        }
        if (d.has_text_position)
            box.add(d.text_position);
    }
    for (const RoadCrossSectionRecord& r : secciones_viales_data) {
        box.add(r.start);
        box.add(r.end);
    }
    for (const SupportPointCallout& c : support_point_callouts_data) {
        if (!c.is_visible)
            continue;
        box.add(c.point);
        box.add(c.label_pos);
    }
    for (const OrthomosaicLayer& o : ortomosaicos_data) {
        if (o.is_visible && o.max_x > o.min_x && o.max_y > o.min_y)
            box.addRect(o.min_x, o.min_y, o.max_x, o.max_y);
    }
    for (const TerrainRasterLayer& r : terrain_rasters) {
        if (r.is_visible && r.max_x > r.min_x && r.max_y > r.min_y)
            box.addRect(r.min_x, r.min_y, r.max_x, r.max_y);
    }
    for (const PointCloudLayer& c : point_cloud_layers) {
        if (c.is_visible && c.max_x >= c.min_x && c.max_y >= c.min_y && c.point_count >= 1)
            box.addRect(c.min_x, c.min_y, c.max_x, c.max_y);
    }
    if (terrain_tin_surface.is_visible) {
        for (const Vec3& p : terrain_tin_surface.vertices)
            box.add(p);
    }
    if (terrain_contours.is_visible) {
        for (const TerrainContourLine& line : terrain_contours.lines) {
            const bool visible =
                line.major ? terrain_contours.major_visible : terrain_contours.minor_visible;
            if (!visible)
                continue;
            for (const QPointF& p : line.points)
                box.add(p);
        }
    }
    return box.result();
}

std::shared_ptr<PreparedBaseRenderCache> Project::preparedGeometry() const
{
    auto& cache = runtime_state.prepared_geometry;
    if (!cache)
        cache = std::make_shared<PreparedBaseRenderCache>();
    return cache;
}

void Project::detachEntityStorage()
{
    poligonos_data.detach();
    lineas_data.detach();
    polylines_data.detach();
    textos_cad_data.detach();
    cotas_data.detach();
    cotas_styles.detach();
    secciones_viales_data.detach();
    puntos_topograficos.detach();
    // detach() on a map that never held anything creates its (empty) private data.
    puntos_csv_schemas_by_layer.detach();
    support_point_callouts_data.detach();
    capas.detach();
    lotizacion_dinamica.roadAxes.detach();
}

QString Project::ensureProjectUuid()
{
    if (proyecto_uuid.isEmpty()) {
        proyecto_uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        modified = true;
    }
    return proyecto_uuid;
}

void Project::markDirty(ModelChanges changes)
{
    modified = true;
    runtime_state.advance(changes);
}

Lot* Project::activeLot()
{
    if (active_lot_index < 0 || active_lot_index >= poligonos_data.size())
        return nullptr;
    return &poligonos_data[active_lot_index];
}

void Project::setUiState(const QJsonObject& state)
{
    ui_state = state;
}

void Project::acknowledgeSavedAtCurrentVersion()
{
    version_origen_guardado = currentProjectFileVersion();
}

} // namespace Corva
