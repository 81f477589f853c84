#include "mainwindow/handlers/linearvertexhandlers.h"

#include "cad/edit/bulgesplit.h"
#include "mainwindow/documents/roadsectionentities.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

bool validPolyline(const EditSession& session, int index)
{
    return index >= 0 && index < session.project().polylines_data.size();
}

void finishPolylineEdit(EditSession& session, int polylineIndex, const QString& message)
{
    session.slot().activeBaseGeometryIndex = -1;
    session.slot().activePolylineIndex = polylineIndex;
    session.project().markDirty(ModelChange::All);
    session.host().syncUiFromProject();
    if (!message.isEmpty()) {
        session.status(message, 3000);
    }
}

} // namespace

bool baseGeometryIsClosedForVertexEdit(const LineData& line)
{
    const QString type = line.geometry_type.trimmed().toLower();
    if (type == QLatin1String("polygon")) {
        return true;
    }
    if ((type == QLatin1String("polyline") || type.isEmpty()) && line.vertices.size() >= 4) {
        const Vec3& a = line.vertices.constFirst().pos;
        const Vec3& b = line.vertices.constLast().pos;
        return std::hypot(a.x - b.x, a.y - b.y) <= 1e-9;
    }
    return false;
}

void handleBaseGeometryVertexInserted(EditSession& session, int geometryIndex, int index,
                                      const Vec3& position)
{
    Project& project = session.project();
    if (geometryIndex < 0 || geometryIndex >= project.lineas_data.size() ||
        project.lineas_data.at(geometryIndex).vertices.size() < 2) {
        return;
    }
    if (isRoadCrossSectionBaseGeometryIndex(project, geometryIndex)) {
        session.status(roadCrossSectionEditBlockedMessage(), 5000);
        return;
    }
    session.pushUndoState();
    LineData& line = session.project().lineas_data[geometryIndex];
    const int n = int(line.vertices.size());
    const bool closed = baseGeometryIsClosedForVertexEdit(line);
    const int k = std::clamp(index, 0, n);
    const int c = closed && index <= 0 ? n : k;
    const int m = closed && c == n ? 0 : c;
    Vertex vertex;
    vertex.pos = position;
    if (c > 0 && m < n) {
        const BulgeSplit split = splitBulgeSegmentAtClosestPoint(
            line.vertices.at(c - 1).pos, line.vertices.at(m).pos, line.vertices.at(c - 1).bulge,
            position);
        if (split.valid) {
            line.vertices[c - 1].bulge = split.firstBulge;
            vertex.pos = split.point;
            vertex.bulge = split.secondBulge;
        }
    }
    line.vertices.insert(k, vertex);
    for (qsizetype i = 0; i < line.vertices.size(); ++i) {
        line.vertices[i].id = QStringLiteral("P%1").arg(i + 1);
    }
    session.slot().activeBaseGeometryIndex = geometryIndex;
    session.project().markDirty(ModelChange::All);
    session.host().syncUiFromProject();
    session.status(QStringLiteral("Vértice insertado en geometría base"), 3000);
}

void handlePolylineVertexMoved(EditSession& session, int polylineIndex, int index,
                               const Vec3& position)
{
    if (!validPolyline(session, polylineIndex)) {
        return;
    }
    const PolylineData& before = session.project().polylines_data.at(polylineIndex);
    if (index < 0 || index >= before.points.size()) {
        return;
    }
    const Vec3& current = before.points.at(index);
    if (std::hypot(current.x - position.x, current.y - position.y) <= 1e-7) {
        return;
    }
    session.pushUndoState();
    session.project().polylines_data[polylineIndex].points[index] = position;
    finishPolylineEdit(session, polylineIndex, QStringLiteral("Vértice movido en entidad lineal"));
}

void handlePolylineLabelOffsetEdited(EditSession& session, int polylineIndex, const QString& key,
                                     const QPointF& offset)
{
    if (!validPolyline(session, polylineIndex) || key.isEmpty() || !std::isfinite(offset.x()) ||
        !std::isfinite(offset.y())) {
        return;
    }
    session.pushUndoState();
    session.project().polylines_data[polylineIndex].label_offsets.insert(
        key, QJsonArray{offset.x(), offset.y()});
    session.project().markDirty(ModelChange::All);
    session.host().refreshCanvasFromProject();
    session.host().updateWindowTitle();
    session.host().refreshAllLayoutDesignersNow();
}

void handlePolylineVertexInserted(EditSession& session, int polylineIndex, int index,
                                  const Vec3& position)
{
    if (!validPolyline(session, polylineIndex)) {
        return;
    }
    const PolylineData& before = session.project().polylines_data.at(polylineIndex);
    const int n = int(before.points.size());
    if (n < 2 || index <= 0 || index >= n) {
        return;
    }
    session.pushUndoState();
    PolylineData& polyline = session.project().polylines_data[polylineIndex];
    const double b = polyline.bulges.size() == n ? polyline.bulges.at(index - 1) : 0.0;
    Vec3 point = position;
    double arriving = 0.0;
    double leaving = 0.0;
    if (std::abs(b) >= 1e-10) {
        // The point goes onto the arc at the place nearest the click, and each half keeps the
        // arc's circle; a point left off the arc would change the polyline's shape.
        const BulgeSplit split = splitBulgeSegmentAtClosestPoint(
            polyline.points.at(index - 1), polyline.points.at(index), b, position);
        if (split.valid) {
            point = split.point;
            arriving = split.firstBulge;
            leaving = split.secondBulge;
        }
    }
    polyline.insertPoint(index, point, arriving, leaving);
    polyline.label_offsets = QJsonObject();
    finishPolylineEdit(session, polylineIndex,
                       QStringLiteral("Vértice insertado en entidad lineal"));
}

void handlePolylineVertexDeleted(EditSession& session, int polylineIndex, int index)
{
    if (!validPolyline(session, polylineIndex)) {
        return;
    }
    const PolylineData& before = session.project().polylines_data.at(polylineIndex);
    if (index < 0 || index >= before.points.size()) {
        return;
    }
    if (before.points.size() <= 2) {
        session.status(QStringLiteral("La entidad lineal necesita al menos 2 vértices"), 3000);
        return;
    }
    session.pushUndoState();
    PolylineData& polyline = session.project().polylines_data[polylineIndex];
    polyline.removePoint(index);
    polyline.label_offsets = QJsonObject();
    finishPolylineEdit(session, polylineIndex,
                       QStringLiteral("Vértice eliminado en entidad lineal"));
}

void handlePolylineDirectionInverted(EditSession& session, int polylineIndex)
{
    if (!validPolyline(session, polylineIndex) ||
        session.project().polylines_data.at(polylineIndex).points.size() < 2) {
        return;
    }
    session.pushUndoState();
    PolylineData& polyline = session.project().polylines_data[polylineIndex];
    polyline.reversePoints();
    polyline.label_offsets = QJsonObject();
    finishPolylineEdit(session, polylineIndex,
                       QStringLiteral("Sentido invertido en entidad lineal"));
}

} // namespace Corva
