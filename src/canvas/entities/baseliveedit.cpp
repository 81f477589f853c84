#include "canvas/entities/baseliveedit.h"

#include "model/entities/dxfhatch.h"
#include "model/entities/dxfleader.h"
#include "model/entities/linedata.h"

#include <QTransform>

namespace Corva {

LineData liveEditedBaseGeometry(const LineData& line, const BaseLiveEdit& edit)
{
    LineData copy = line;
    if (!edit.vertices.isEmpty()) {
        const bool isHatch = line.entity_type.trimmed().compare(QLatin1String("HATCH"), Qt::CaseInsensitive) == 0;
        if (isHatch && !line.vertices.isEmpty()) {
            const QTransform shift = QTransform::fromTranslate(edit.vertices.first().pos.x - line.vertices.first().pos.x,
                                                               edit.vertices.first().pos.y - line.vertices.first().pos.y);
            if (!shift.isIdentity()) {
                if (!copy.hatch.isEmpty())
                    copy.hatch = DxfHatch::transformed(copy.hatch, shift);
                if (!copy.leader.isEmpty())
                    copy.leader = DxfLeader::transformed(copy.leader, shift);
            }
        }
        copy.vertices = edit.vertices;
    }
    if (edit.arcEdit && !copy.vertices.isEmpty()) {
        copy.vertices.first().pos.x = edit.arcCentre.x();
        copy.vertices.first().pos.y = edit.arcCentre.y();
        copy.radius = edit.arcRadius;
        copy.start_angle = edit.arcStart;
        copy.end_angle = edit.arcEnd;
    }
    if (edit.circleRadius > 0.0)
        copy.radius = edit.circleRadius;
    return copy;
}

bool paintLiveEditBaseGeometry(const BaseEntityPaintContext& ctx, QPainter& painter, int index,
                               const BaseLiveEdit& edit, const QRectF& visible, double margin, bool hideGrips)
{
    if (!ctx.lines || index < 0 || index >= ctx.lines->size())
        return false;
    const LineData& stored = ctx.lines->at(index);
    const QList<LineData> one{liveEditedBaseGeometry(stored, edit)};
    const LineData& line = one.first();
    if (!line.is_visible || line.vertices.isEmpty())
        return false;
    const BaseGeometryRenderCacheEntry entry = baseGeometryRenderCacheEntry(line, ctx.surveyPointRadius);
    if (!entry.prepared || !entry.bounds.adjusted(-margin, -margin, margin, margin).intersects(visible))
        return false;
    // The copy stands alone at index 0; its selection follows the stored geometry's.
    BaseEntityPaintContext local = ctx;
    local.lines = &one;
    local.activeIndex = ctx.isHighlighted(index) ? 0 : -1;
    local.selected.clear();
    const PreparedBaseEntity prepared = prepareBaseEntity(local, 0, &entry, nullptr);
    paintPreparedBaseEntity(local, painter, prepared, canvasWorldToScreen(local.view), true, hideGrips);
    return true;
}

} // namespace Corva
