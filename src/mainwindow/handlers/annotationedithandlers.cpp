#include "mainwindow/handlers/annotationedithandlers.h"

#include "app/appconfig.h"
#include "cad/edit/entityids.h"
#include "geo/geodeticmeasure.h"
#include "mainwindow/documents/roadsectionentities.h"
#include "mainwindow/handlers/annotationcreation.h"

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

bool near(double a, double b)
{
    return std::abs(a - b) <= 1e-9;
}

bool samePoint(const Vec3& a, const Vec3& b)
{
    return near(a.x, b.x) && near(a.y, b.y) && near(a.z, b.z);
}

bool validText(const EditSession& session, int index)
{
    return index >= 0 && index < session.project().textos_cad_data.size();
}

// Refused (with the road-section message and a canvas refresh) for a text of a road section.
bool roadSectionTextRefused(EditSession& session, int index)
{
    if (!isRoadCrossSectionProjectTextIndex(session.project(), index)) {
        return false;
    }
    session.status(roadCrossSectionEditBlockedMessage(), 5000);
    session.host().refreshCanvasFromProject();
    return true;
}

void refreshAfterTextEdit(EditSession& session)
{
    session.project().markDirty(ModelChange::All);
    session.host().refreshCanvasFromProject();
    session.host().refreshEntityTree();
    session.host().updateWindowTitle();
}

} // namespace

void convertProjectTextToTopBox(TextData& text, const QString& content)
{
    text.content = content;
    const double anchor = projectTextVerticalAnchor(text);
    const double theta = text.rotation * M_PI / 180.0;
    // The top of the text box lies `anchor` heights above the insertion point, across the
    // baseline direction.
    text.pos.x -= anchor * text.height * std::sin(theta);
    text.pos.y += anchor * text.height * std::cos(theta);
    const int a = std::clamp(text.attachment_point, 1, 9);
    text.attachment_point = (a - 1) % 3 + 1;
    text.cad_text_data.insert(QStringLiteral("cad_vertical_anchor"), 0.0);
    text.cad_text_data.insert(QStringLiteral("cad_mtext"), true);
}

void handleDimensionEdited(EditSession& session, int index, const DimensionData& edited)
{
    Project& project = session.project();
    if (index < 0 || index >= project.cotas_data.size()) {
        return;
    }
    const DimensionData& stored = project.cotas_data.at(index);
    if (entityLayerLocked(project, stored.layer)) {
        session.status(QStringLiteral("La capa %1 está bloqueada. No se modificó la cota.")
                           .arg(normalizedEntityLayerName(stored.layer)),
                       4000);
        return;
    }
    const bool unchanged =
        samePoint(stored.start, edited.start) && samePoint(stored.end, edited.end) &&
        samePoint(stored.text_position, edited.text_position) && near(stored.offset, edited.offset) &&
        stored.has_text_position == edited.has_text_position &&
        stored.text_only == edited.text_only &&
        stored.suppress_extension_line_1 == edited.suppress_extension_line_1 &&
        stored.suppress_extension_line_2 == edited.suppress_extension_line_2 &&
        stored.suppress_dimension_line_1 == edited.suppress_dimension_line_1 &&
        stored.suppress_dimension_line_2 == edited.suppress_dimension_line_2;
    if (unchanged) {
        return;
    }
    session.pushUndoState();
    DimensionData merged = edited;
    const DimensionData& before = session.project().cotas_data.at(index);
    merged.id = before.id;
    if (merged.display_name.trimmed().isEmpty()) {
        merged.display_name = before.display_name;
    }
    if (merged.layer.trimmed().isEmpty()) {
        merged.layer = before.layer.trimmed().isEmpty() ? QStringLiteral("COTAS") : before.layer;
    }
    merged.is_visible = true;
    session.project().cotas_data[index] = merged;
    session.slot().activeDimensionIndex = index;
    session.project().markDirty(ModelChange::All);
    session.host().refreshCanvasFromProject();

    session.selectOnlyOnCanvas(EntityKind::Dimension, index);
    session.host().refreshEntityTree();
    session.host().refreshLayersTab();
    session.host().refreshPropertiesFromSelection();
    session.host().updateWindowTitle();

    const int decimals = std::max(0, AppConfig::instance()->formatConfig().decimales_distancia);
    const double length = GeodeticMeasure::roundToDecimals(
        std::hypot(merged.end.x - merged.start.x, merged.end.y - merged.start.y), decimals);
    session.status(QStringLiteral("Cota actualizada: L=%1, offset=%2")
                       .arg(length, 0, 'f', decimals)
                       .arg(merged.offset, 0, 'f', 3),
                   3000);
}

void handleProjectTextContentEdited(EditSession& session, int index, const QString& content,
                                    bool isNew, double width)
{
    if (!validText(session, index) || roadSectionTextRefused(session, index)) {
        return;
    }
    if (isNew && content.trimmed().isEmpty()) {
        if (!session.rollbackPendingTextCreation()) {
            // The placement's step is no longer the newest: remove the empty text itself.
            session.project().textos_cad_data.removeAt(index);
            session.slot().activeProjectTextIndex = -1;
            session.host().refreshCanvasFromProject();
            session.host().refreshEntityTree();
            session.host().updateWindowTitle();
        } else {
            session.host().syncUiFromProject();
        }
        session.host().updateMenuStates();
        session.status(QStringLiteral("Texto CAD cancelado"), 3000);
        return;
    }
    const TextData& stored = session.project().textos_cad_data.at(index);
    const double w = std::isfinite(width) ? std::max(width, 0.0) : 0.0;
    // A content edit may widen the paragraph frame, never narrow it.
    const bool widen = w > stored.width + 1e-9 && w > 1e-6;
    if (!isNew) {
        if (content == stored.content && !widen) {
            return;
        }
        session.pushUndoState();
    }
    TextData& text = session.project().textos_cad_data[index];
    text.content = content;
    if (widen) {
        text.width = w;
    }
    text.is_visible = true;
    if (text.id.trimmed().isEmpty()) {
        text.id = EntityIds::uniqueNumberedId(session.project().textos_cad_data,
                                              QStringLiteral("CAD_TEXT_%1"), index + 1, index);
    }
    if (isNew || session.slot().activeProjectTextIndex == index) {
        session.slot().activeProjectTextIndex = index;
    }
    refreshAfterTextEdit(session);
    if (isNew) {
        session.commitPendingTextCreation();
        session.status(QStringLiteral("Texto CAD creado"), 3000);
    } else {
        session.status(QStringLiteral("Texto CAD actualizado"), 3000);
    }
}

void handleProjectTextDeleteRequested(EditSession& session, int index)
{
    if (!validText(session, index)) {
        return;
    }
    session.pushUndoState();
    Project& project = session.project();
    const QString section = roadCrossSectionIdForProjectTextIndex(project, index);
    if (!section.isEmpty()) {
        // A road-section label goes with its whole section.
        removeRoadCrossSectionById(project, section);
        session.slot().activeBaseGeometryIndex = -1;
    } else {
        project.textos_cad_data.removeAt(index);
    }
    session.slot().activeProjectTextIndex = -1;
    refreshAfterTextEdit(session);
    session.host().updateMenuStates();
    session.status(QStringLiteral("Texto CAD eliminado"), 3000);
}

void handleProjectTextMoved(EditSession& session, int index, const Vec3& position)
{
    if (!validText(session, index) || roadSectionTextRefused(session, index)) {
        return;
    }
    if (samePoint(session.project().textos_cad_data.at(index).pos, position)) {
        return;
    }
    session.pushUndoState();
    TextData& text = session.project().textos_cad_data[index];
    text.pos = position;
    text.is_visible = true;
    session.slot().activeProjectTextIndex = index;
    refreshAfterTextEdit(session);
    session.status(QStringLiteral("Texto CAD movido a E=%1 N=%2")
                       .arg(position.x, 0, 'f', 3)
                       .arg(position.y, 0, 'f', 3),
                   3000);
}

void handleProjectTextWidthChanged(EditSession& session, int index, double width,
                                   const QString& content)
{
    if (!validText(session, index) || roadSectionTextRefused(session, index)) {
        return;
    }
    const double w = std::isfinite(width) ? std::max(width, 0.0) : 0.0;
    if (near(w, session.project().textos_cad_data.at(index).width)) {
        return;
    }
    session.pushUndoState();
    TextData& text = session.project().textos_cad_data[index];
    convertProjectTextToTopBox(text, content);
    text.width = w;
    text.is_visible = true;
    session.slot().activeProjectTextIndex = index;
    refreshAfterTextEdit(session);
    session.status(QStringLiteral("Ancho útil del texto CAD: %1 m").arg(w, 0, 'f', 3), 3000);
}

} // namespace Corva
