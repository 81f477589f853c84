// Moving a whole project by one offset in east and north: the datum conversion between
// WGS 84 and PSAD 56 in the same UTM zone. Only coordinates move; elevations, rasters, point
// clouds, map layers and the recorded pre-conversion positions stay as they are.

#include "model/project/project.h"

#include "model/entities/dxfleader.h"
#include "model/file/layoutviewportshift.h"
#include "model/lot/annotation/lotannotationediting.h"
#include "model/entities/modelleader.h"

#include <QTransform>

#include <cmath>

namespace Corva {

namespace {

void shiftXY(Vec3& p, double dx, double dy)
{
    p.x += dx;
    p.y += dy;
}

void shiftPoints(QList<QPointF>& points, double dx, double dy)
{
    for (QPointF& p : points)
        p += QPointF(dx, dy);
}

} // namespace

WorldShiftResult Project::shiftAllWorldGeometry(double dx, double dy)
{
    WorldShiftResult result;
    if (!std::isfinite(dx) || !std::isfinite(dy)) {
        result.offsetRejected = true;
        return result;
    }
    const QTransform translation = QTransform::fromTranslate(dx, dy);
    const QPointF offset(dx, dy);

    // Every list is written through non-const access, which detaches it from undo snapshots
    // that share it: a snapshot taken before the shift keeps the old coordinates.
    for (qsizetype i = 0; i < poligonos_data.size(); ++i) {
        Lot& lot = poligonos_data[i];
        lot.metrics_dirty = true;
        QList<Vertex> ring = lot.vertices;
        for (Vertex& v : ring)
            shiftXY(v.pos, dx, dy);
        if (!LotAnnotationEditing::transform(lot, ring, translation)) {
            // Never leave a lot behind in the old position: take the moved ring and keep the
            // manual placements as they are, and tell the caller which lots these are.
            lot.setVertices(ring);
            result.lotsWithUnmovedPlacements.append(int(i));
        }
        const QHash<QString, DirectrixOverride> overrides = lot.directrix_overrides;
        for (auto it = overrides.cbegin(); it != overrides.cend(); ++it) {
            DirectrixOverride moved = it.value();
            if (moved.anchor_vertex_id.isEmpty())
                continue;
            moved.elbow += offset;
            moved.text_anchor += offset;
            lot.directrix_overrides.insert(moved.anchor_vertex_id, moved);
        }
    }

    for (SurveyPoint& p : puntos_topograficos)
        shiftXY(p.pos, dx, dy);

    for (LineData& line : lineas_data) {
        if (!line.leader.isEmpty())
            line.leader = DxfLeader::transformed(ModelLeader::data(line), translation);
        for (Vertex& v : line.vertices)
            shiftXY(v.pos, dx, dy);
    }

    for (PolylineData& polyline : polylines_data) {
        for (Vec3& p : polyline.points)
            shiftXY(p, dx, dy);
    }

    for (TextData& text : textos_cad_data)
        shiftXY(text.pos, dx, dy);

    for (DimensionData& d : cotas_data) {
        shiftXY(d.start, dx, dy);
        shiftXY(d.end, dx, dy);
        if (d.has_text_position)
            shiftXY(d.text_position, dx, dy);
    }

    for (RoadCrossSectionRecord& r : secciones_viales_data) {
        r.start += offset;
        r.end += offset;
    }

    for (SupportPointCallout& c : support_point_callouts_data) {
        shiftXY(c.point, dx, dy);
        shiftXY(c.label_pos, dx, dy);
    }

    for (Vec3& v : terrain_tin_surface.vertices)
        shiftXY(v, dx, dy);
    for (TerrainContourLine& line : terrain_contours.lines)
        shiftPoints(line.points, dx, dy);
    terrain_workflow_settings.contour_area.translate(dx, dy);
    shiftPoints(terrain_workflow_settings.contour_label_guide, dx, dy);

    lotizacion_dinamica.translate(dx, dy);

    for (LayoutEntry& entry : layout_designs)
        entry.data = layoutValueWithShiftedViewportWorldCenters(entry.data, dx, dy).toObject();
    return result;
}

} // namespace Corva
