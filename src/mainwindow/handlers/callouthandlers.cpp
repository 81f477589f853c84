#include "mainwindow/handlers/callouthandlers.h"

#include "mainwindow/handlers/annotationcreation.h"

#include <QUuid>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Corva {

namespace {

bool samePoint(const Vec3& a, const Vec3& b)
{
    return std::abs(a.x - b.x) <= 1e-9 && std::abs(a.y - b.y) <= 1e-9 &&
           std::abs(a.z - b.z) <= 1e-9;
}

} // namespace

SupportPointCalloutHandlers::SupportPointCalloutHandlers(EditSession& session, Dialog dialog)
    : m_session(session), m_dialog(std::move(dialog))
{
}

bool SupportPointCalloutHandlers::handleCalloutRequested(SupportPointCallout callout)
{
    const bool fromRecorded = std::exchange(placementFromSupportPoint, false);
    const int originIndex = std::exchange(placementOriginIndex, -1);
    Project& project = m_session.project();
    bool resolvedFromPoint = false;
    const QList<GeodeticSupportPointData>& supports =
        project.project_data.geodetic_support_points;
    if (fromRecorded && originIndex >= 0 && originIndex < supports.size() &&
        supports.at(originIndex).isUsableForCanvasPoint()) {
        const GeodeticSupportPointData& support = supports.at(originIndex);
        Vec3 resolved;
        QString error;
        if (!project.resolveGeodeticSupportPointForCanvas(support, &resolved, &error)) {
            m_session.status(error.isEmpty()
                                 ? QStringLiteral("No se pudo ubicar el punto de apoyo en el "
                                                  "sistema de coordenadas del proyecto.")
                                 : error,
                             5000);
            return false;
        }
        resolvedFromPoint = true;
        callout.point.x = resolved.x;
        callout.point.y = resolved.y;
        callout.has_orthometric_height = support.has_orthometric_height;
        callout.orthometric_height = support.orthometric_height;
        callout.has_ellipsoidal_height = support.has_ellipsoidal_height;
        callout.ellipsoidal_height = support.ellipsoidal_height;
        double z = resolved.z;
        if (support.has_ellipsoidal_height) {
            callout.elevation_mode = QStringLiteral("ellipsoidal");
            z = support.ellipsoidal_height;
        } else if (support.has_orthometric_height) {
            callout.elevation_mode = QStringLiteral("orthometric");
            z = support.orthometric_height;
        } else {
            callout.elevation_mode = QStringLiteral("manual");
        }
        callout.point.z = z;
        callout.label_pos.z = z;
        callout.name = support.displayCode().trimmed();
        callout.symbol_style = QStringLiteral("geodesico");
        callout.show_coordinates = false;
        callout.show_elevation = true;
    }
    const QString name = callout.name.trimmed();
    if (name.isEmpty() || callout.name == QLatin1String("PA")) {
        callout.name = QStringLiteral("PA-%1").arg(project.support_point_callouts_data.size() + 1,
                                                   3, 10, QLatin1Char('0'));
    }
    if (callout.id.trimmed().isEmpty()) {
        callout.id = QStringLiteral("SP_%1").arg(
            QUuid::createUuid().toString(QUuid::WithoutBraces));
    }
    callout.layer = QStringLiteral("Puntos de apoyo");
    callout.is_visible = true;
    callout.font_family = QStringLiteral("Arial");
    callout.text_height = std::max(styleVertexTextSize.value_or(0.7), 0.05);
    callout.symbol_size = std::max(callout.text_height, 0.05) * 1.45;
    callout.scale = 1.0;

    const bool offerOrigin = !fromRecorded && !resolvedFromPoint;
    if (!m_dialog || !m_dialog(callout, offerOrigin)) {
        m_session.status(QStringLiteral("Punto de apoyo cancelado"), 2500);
        return false;
    }
    const LayerDef* layer = m_session.project().layerByName(callout.layer);
    if (layer && layer->locked) {
        m_session.status(QStringLiteral("La capa %1 está bloqueada. No se creó el punto de apoyo.")
                             .arg(callout.layer),
                         4000);
        return false;
    }
    m_session.pushUndoState();
    Project& edited = m_session.project();
    edited.addLayer(callout.layer, QColor(0, 0, 0));
    edited.support_point_callouts_data.append(callout);
    const int index = int(edited.support_point_callouts_data.size()) - 1;
    DocumentSlot& slot = m_session.slot();
    slot.selectedLotIndices.clear();
    edited.active_lot_index = -1;
    slot.activeBaseGeometryIndex = -1;
    slot.activePolylineIndex = -1;
    slot.activeProjectTextIndex = -1;
    edited.markDirty(ModelChange::All);
    m_session.host().refreshCanvasFromProject();

    m_session.selectOnlyOnCanvas(EntityKind::SupportPointCallout, index, false);
    m_session.host().setToolMode(HandlerToolMode::Select);
    m_session.host().refreshEntityTree();
    m_session.host().refreshLayersTab();
    m_session.host().updateWindowTitle();
    m_session.status(QStringLiteral("Punto de apoyo %1 creado en E=%2 N=%3 Z=%4")
                         .arg(callout.name)
                         .arg(callout.point.x, 0, 'f', 3)
                         .arg(callout.point.y, 0, 'f', 3)
                         .arg(callout.point.z, 0, 'f', 3),
                     4500);
    return true;
}

void SupportPointCalloutHandlers::moveCallout(int index, const Vec3& position, bool anchor)
{
    Project& project = m_session.project();
    if (index < 0 || index >= project.support_point_callouts_data.size()) {
        return;
    }
    const SupportPointCallout& stored = project.support_point_callouts_data.at(index);
    if (entityLayerLocked(project, stored.layer)) {
        const QString refusal =
            anchor ? QStringLiteral("La capa %1 está bloqueada. No se reancló el punto de apoyo.")
                   : QStringLiteral("La capa %1 está bloqueada. No se movió la etiqueta.");
        m_session.status(refusal.arg(normalizedEntityLayerName(stored.layer)), 4000);
        return;
    }
    if (samePoint(anchor ? stored.point : stored.label_pos, position)) {
        return;
    }
    m_session.pushUndoState();
    SupportPointCallout& callout = m_session.project().support_point_callouts_data[index];
    if (anchor) {
        // The label follows the anchor's elevation but keeps its place on the drawing.
        callout.point = position;
        callout.label_pos.z = position.z;
    } else {
        callout.label_pos = position;
    }
    callout.is_visible = true;
    m_session.project().markDirty(ModelChange::All);
    m_session.host().refreshCanvasFromProject();
    m_session.canvas.supportPointCallouts = {index};
    m_session.host().canvasSelectionChanged();
    m_session.host().refreshEntityTree();
    m_session.host().refreshLayersTab();
    m_session.host().refreshPropertiesFromSelection();
    m_session.host().updateWindowTitle();
    if (anchor) {
        m_session.status(QStringLiteral("Punto de apoyo reanclado en E=%1 N=%2 Z=%3")
                             .arg(position.x, 0, 'f', 4)
                             .arg(position.y, 0, 'f', 4)
                             .arg(position.z, 0, 'f', 3),
                         4000);
    } else {
        m_session.status(QStringLiteral("Etiqueta del punto de apoyo movida a E=%1 N=%2")
                             .arg(position.x, 0, 'f', 4)
                             .arg(position.y, 0, 'f', 4),
                         3000);
    }
}

void SupportPointCalloutHandlers::handleAnchorMoved(int index, const Vec3& position)
{
    moveCallout(index, position, true);
}

void SupportPointCalloutHandlers::handleLabelMoved(int index, const Vec3& position)
{
    moveCallout(index, position, false);
}

} // namespace Corva
