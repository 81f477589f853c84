// Lots turned back into plain drawing: each converted lot becomes a polygon base geometry with
// the same ring, name, layer and style, and the lot with all its lot data is removed.

#include "model/layers/layername.h"
#include "model/lot/lotconversionid.h"
#include "model/lot/lothatch.h"
#include "model/project/project.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace Corva {

namespace {

QString foldedId(const QString& id)
{
    return id.trimmed().toCaseFolded();
}

bool componentsWithin(std::initializer_list<int> components)
{
    return std::all_of(components.begin(), components.end(),
                       [](int c) { return c >= 0 && c <= 255; });
}

LineData baseGeometryFromLot(const Lot& lot, const QString& id)
{
    LineData line;
    line.id = id;
    line.vertices = lot.vertices;
    line.display_name = lot.display_name;
    line.layer = canonicalPhysicalLayerName(lot.nombre_capa);
    const QString sourceType = lot.source_type.trimmed();
    line.source_type = sourceType.isEmpty() ? QStringLiteral("manual_polygon") : sourceType;
    line.geometry_type = QStringLiteral("polygon");
    line.entity_type = QStringLiteral("LWPOLYLINE");
    line.is_visible = lot.is_visible;
    line.color_aci = -1;
    const auto& rgb = lot.color_rgb;
    if (componentsWithin({rgb[0], rgb[1], rgb[2]})) {
        line.color_r = rgb[0];
        line.color_g = rgb[1];
        line.color_b = rgb[2];
    } else if (rgb[0] < 0 || rgb[1] < 0 || rgb[2] < 0) {
        line.color_r = line.color_g = line.color_b = -1;
    } else {
        line.color_r = line.color_g = line.color_b = 0;
    }
    line.stroke_width = lot.stroke_width;
    line.linetype_override = lot.linetype_override;
    line.linetype_scale_override = lot.linetype_scale_override;
    line.has_fill = lot.solid_fill;
    const auto& fill = lot.fill_color;
    if (componentsWithin({fill[0], fill[1], fill[2], fill[3]})) {
        line.fill_r = fill[0];
        line.fill_g = fill[1];
        line.fill_b = fill[2];
        line.fill_alpha = fill[3];
    } else {
        line.fill_r = line.fill_g = line.fill_b = line.fill_alpha = 0;
    }
    if (!lot.fill_hatch_pattern.isEmpty()) {
        line.hatch = LotHatch::data(lot);
    }
    return line;
}

} // namespace

bool uniqueBaseGeometryIdForLotConversion(const QString& candidate, const QSet<QString>& taken)
{
    return taken.contains(foldedId(candidate));
}

Project::LotToBaseGeometryConversionResult
Project::convertLotsToBaseGeometries(const QList<int>& indices)
{
    LotToBaseGeometryConversionResult result;
    if (indices.isEmpty() || poligonos_data.isEmpty()) {
        return result;
    }
    const int count = static_cast<int>(poligonos_data.size());
    QList<int> requested;
    for (int index : indices) {
        if (index >= 0 && index < count) {
            requested.append(index);
        }
    }
    std::sort(requested.begin(), requested.end());
    requested.erase(std::unique(requested.begin(), requested.end()), requested.end());
    result.requested_lot_indices = requested;

    QList<int> toConvert;
    for (int index : requested) {
        if (poligonos_data.at(index).vertices.size() < 3) {
            ++result.skipped_invalid_count;
        } else {
            toConvert.append(index);
        }
    }
    if (toConvert.isEmpty()) {
        return result;
    }
    const bool activeConverted = toConvert.contains(active_lot_index);
    result.converted_lot_indices = toConvert;

    // Taken ids, all trimmed and case-folded: ids given earlier in this call, the handles of
    // all other lots (those still to be converted included) and the ids of the base
    // geometries. Counted once up front so that converting many lots stays linear.
    QHash<QString, int> handleCount;
    for (const Lot& lot : std::as_const(poligonos_data)) {
        const QString handle = foldedId(lot.handle);
        if (!handle.isEmpty()) {
            ++handleCount[handle];
        }
    }
    QSet<QString> lineIds;
    for (const LineData& line : std::as_const(lineas_data)) {
        const QString id = foldedId(line.id);
        if (!id.isEmpty()) {
            lineIds.insert(id);
        }
    }
    qsizetype givenCount = 0;
    for (int index : toConvert) {
        const Lot& lot = poligonos_data.at(index);
        const QString ownHandle = foldedId(lot.handle);
        const auto taken = [&](const QString& candidate) {
            const QString key = foldedId(candidate);
            const int others = handleCount.value(key) - (key == ownHandle ? 1 : 0);
            // Ids given in this call are base-geometry ids too, so one set holds both.
            return others > 0 || uniqueBaseGeometryIdForLotConversion(candidate, lineIds);
        };

        QString id = lot.handle.trimmed();
        if (id.isEmpty() || taken(id)) {
            // Generated numbers start past every id this call and the list already hold; the
            // loop ends because each step takes a new number and only finitely many are taken.
            qsizetype n = givenCount + lineas_data.size() + 1;
            id = QStringLiteral("BG_POLYGON_%1").arg(n);
            while (taken(id)) {
                id = QStringLiteral("BG_POLYGON_%1").arg(++n);
            }
        }
        ++givenCount;
        lineIds.insert(foldedId(id));
        result.created_base_geometry_indices.append(static_cast<int>(lineas_data.size()));
        lineas_data.append(baseGeometryFromLot(lot, id));
    }

    for (auto it = toConvert.crbegin(); it != toConvert.crend(); ++it) {
        removeLot(*it);
    }
    if (activeConverted) {
        active_lot_index = -1;
    }
    markChanged();
    return result;
}

} // namespace Corva
