#include "mainwindow/documents/canvassession.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corva {

namespace {

const char* const kCanvasOwnedKeys[] = {
    "selected_survey_point_indices", "selected_base_geometry_indices",
    "selected_polyline_indices",     "selected_project_text_indices",
    "selected_dimension_indices",    "selected_support_point_indices",
    "view_center",                   "view_zoom"};

QList<int> sortedUnique(QList<int> list)
{
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

int indexOr(const QJsonObject& session, const char* key, qsizetype count)
{
    const QJsonValue v = session.value(QLatin1String(key));
    if (!v.isDouble()) {
        return -1;
    }
    const double d = v.toDouble();
    if (!std::isfinite(d) || d != std::floor(d) || d < 0 || d >= double(count)) {
        return -1;
    }
    return int(d);
}

} // namespace

QJsonArray indicesToJsonArray(const QList<int>& indices)
{
    QJsonArray array;
    for (int i : sortedUnique(indices)) {
        array.append(i);
    }
    return array;
}

QList<int> parseIndexArray(const QJsonValue& value, qsizetype count)
{
    QList<int> result;
    for (const QJsonValue& v : value.toArray()) {
        if (!v.isDouble()) {
            continue;
        }
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && d >= 0 && d < double(count)) {
            result.append(int(d));
        }
    }
    return sortedUnique(result);
}

QJsonObject buildMainCanvasSessionState(const DocumentSlot& slot, const QJsonObject& stored)
{
    QJsonObject session;
    const QList<int> lots(slot.selectedLotIndices.cbegin(), slot.selectedLotIndices.cend());
    if (!lots.isEmpty()) {
        session.insert(QStringLiteral("selected_lot_indices"), indicesToJsonArray(lots));
    }
    if (slot.project.active_lot_index >= 0) {
        session.insert(QStringLiteral("active_lot_index"), slot.project.active_lot_index);
    }
    for (const char* key : kCanvasOwnedKeys) {
        const QJsonValue v = stored.value(QLatin1String(key));
        if (!v.isUndefined()) {
            session.insert(QLatin1String(key), v);
        }
    }
    const std::pair<const char*, int> active[] = {
        {"active_base_geometry_index", slot.activeBaseGeometryIndex},
        {"active_polyline_index", slot.activePolylineIndex},
        {"active_project_text_index", slot.activeProjectTextIndex},
        {"active_dimension_index", slot.activeDimensionIndex}};
    for (const auto& entry : active) {
        if (entry.second >= 0) {
            session.insert(QLatin1String(entry.first), entry.second);
        }
    }
    return session;
}

QJsonObject buildMainCanvasSessionStateWithCanvas(const DocumentSlot& slot, const CanvasSessionSelection& canvas)
{
    QJsonObject session = buildMainCanvasSessionState(slot, QJsonObject{});
    const std::pair<const char*, const QList<int>*> sets[] = {
        {"selected_survey_point_indices", &canvas.surveyPoints},
        {"selected_base_geometry_indices", &canvas.baseGeometries},
        {"selected_polyline_indices", &canvas.polylines},
        {"selected_project_text_indices", &canvas.projectTexts},
        {"selected_dimension_indices", &canvas.dimensions},
        {"selected_support_point_indices", &canvas.supportPoints}};
    for (const auto& entry : sets) {
        if (!entry.second->isEmpty()) {
            session.insert(QLatin1String(entry.first), indicesToJsonArray(*entry.second));
        }
    }
    if (canvas.viewValid) {
        session.insert(QStringLiteral("view_center"), QJsonArray{canvas.viewEast, canvas.viewNorth});
        session.insert(QStringLiteral("view_zoom"), canvas.viewZoom);
    }
    return session;
}

CanvasSessionSelection restoreCanvasSessionSelection(const DocumentSlot& slot, const QJsonObject& uiState)
{
    const QJsonObject session = uiState.value(QStringLiteral("main_canvas_session")).toObject();
    const Project& p = slot.project;
    CanvasSessionSelection canvas;
    const auto parse = [&session](const char* key, qsizetype count) {
        return parseIndexArray(session.value(QLatin1String(key)), count);
    };
    canvas.surveyPoints = parse("selected_survey_point_indices", p.puntos_topograficos.size());
    canvas.baseGeometries = parse("selected_base_geometry_indices", p.lineas_data.size());
    canvas.polylines = parse("selected_polyline_indices", p.polylines_data.size());
    canvas.projectTexts = parse("selected_project_text_indices", p.textos_cad_data.size());
    canvas.dimensions = parse("selected_dimension_indices", p.cotas_data.size());
    canvas.supportPoints = parse("selected_support_point_indices", p.support_point_callouts_data.size());
    const auto addActive = [](QList<int>& set, int index) {
        if (index >= 0 && !set.contains(index)) {
            set = sortedUnique(set << index);
        }
    };
    // restoreMainCanvasSession left at most one of these three active.
    addActive(canvas.baseGeometries, slot.activeBaseGeometryIndex);
    addActive(canvas.polylines, slot.activePolylineIndex);
    addActive(canvas.projectTexts, slot.activeProjectTextIndex);
    addActive(canvas.dimensions, slot.activeDimensionIndex);

    const QJsonValue zoomValue = session.value(QStringLiteral("view_zoom"));
    const double zoom = zoomValue.isDouble() ? zoomValue.toDouble() : -1.0;
    const QJsonArray center = session.value(QStringLiteral("view_center")).toArray();
    if (center.size() >= 2 && std::isfinite(zoom) && zoom > 0.0) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double east = center.at(0).isDouble() ? center.at(0).toDouble() : nan;
        const double north = center.at(1).isDouble() ? center.at(1).toDouble() : nan;
        if (std::isfinite(east) && std::isfinite(north)) {
            canvas.viewValid = true;
            canvas.viewEast = east;
            canvas.viewNorth = north;
            canvas.viewZoom = zoom;
        }
    }
    return canvas;
}

void restoreMainCanvasSession(DocumentSlot& slot, const QJsonObject& uiState)
{
    const QJsonObject session = uiState.value(QStringLiteral("main_canvas_session")).toObject();
    slot.recentLayers.clear();
    for (const QJsonValue& v : uiState.value(QStringLiteral("capas_recientes")).toArray()) {
        const QString name = v.toString().trimmed();
        if (!name.isEmpty()) {
            slot.recentLayers.append(name);
        }
    }
    const Project& p = slot.project;
    QList<int> lots =
        parseIndexArray(session.value(QStringLiteral("selected_lot_indices")), p.poligonos_data.size());
    int activeLot = indexOr(session, "active_lot_index", p.poligonos_data.size());
    if (activeLot < 0 && !lots.isEmpty()) {
        activeLot = lots.last();
    }
    if (activeLot >= 0 && !lots.contains(activeLot)) {
        lots.append(activeLot);
    }
    int base = indexOr(session, "active_base_geometry_index", p.lineas_data.size());
    int polyline = indexOr(session, "active_polyline_index", p.polylines_data.size());
    int text = indexOr(session, "active_project_text_index", p.textos_cad_data.size());
    const int dimension = indexOr(session, "active_dimension_index", p.cotas_data.size());
    if (activeLot >= 0) {
        base = polyline = text = -1;
    } else if (base >= 0) {
        polyline = text = -1;
    } else if (polyline >= 0) {
        text = -1;
    }
    lots = sortedUnique(lots);
    slot.selectedLotIndices = QSet<int>(lots.cbegin(), lots.cend());
    slot.project.active_lot_index = activeLot;
    slot.activeBaseGeometryIndex = base;
    slot.activePolylineIndex = polyline;
    slot.activeProjectTextIndex = text;
    slot.activeDimensionIndex = dimension;
}

} // namespace Corva
