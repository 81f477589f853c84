#include "mainwindow/handlers/surveypointhandlers.h"

#include "cad/edit/modeleditservice.h"

#include <cmath>
#include <utility>

namespace Corva {

QString surveyPointSelectionMessage(const SurveyPoint& point, int coordinateDecimals)
{
    const QString name = point.nombre.trimmed();
    QString text = QStringLiteral("Selección CSV: %1")
                       .arg(name.isEmpty() ? QStringLiteral("(sin nombre)") : name);
    const QString description = point.descripcion.trimmed();
    if (!description.isEmpty()) {
        text += QStringLiteral(" | %1").arg(description);
    }
    const int decimals = std::max(0, coordinateDecimals);
    text += QStringLiteral(" | Este: %1 | Norte: %2")
                .arg(point.pos.x, 0, 'f', decimals)
                .arg(point.pos.y, 0, 'f', decimals);
    return text;
}

void handleSurveyPointClicked(EditSession& session, int index, int coordinateDecimals)
{
    const Project& project = session.project();
    if (index < 0 || index >= project.puntos_topograficos.size()) {
        return;
    }
    session.canvas.dimensions.selected.clear();
    session.canvas.dimensions.active = -1;
    session.host().selectCsvAttributeRow(index);
    session.canvas.surveyPoints = {index};
    session.host().canvasSelectionChanged();
    session.status(surveyPointSelectionMessage(project.puntos_topograficos.at(index),
                                               coordinateDecimals),
                   5000);
}

void handleSurveyPointLabelOffsetEdited(EditSession& session, int index, const QPointF& offset)
{
    if (index < 0 || index >= session.project().puntos_topograficos.size() ||
        !std::isfinite(offset.x()) || !std::isfinite(offset.y())) {
        return;
    }
    session.pushUndoState();
    SurveyPoint& point = session.project().puntos_topograficos[index];
    point.has_label_offset = true;
    point.label_offset = offset;
    session.project().markDirty(ModelChange::All);
    session.host().refreshCanvasFromProject();
    session.host().updateWindowTitle();
}

void handleSurveyPointMoved(EditSession& session, int index, const Vec3& position)
{
    if (index < 0 || index >= session.project().puntos_topograficos.size() ||
        !std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) {
        return;
    }
    session.pushUndoState();
    Project& project = session.project();
    SurveyPoint& point = project.puntos_topograficos[index];
    point.pos = position;
    refreshMovedSurveyPoint(project, point);
    project.markDirty(ModelChange::All);
    session.host().refreshCanvasFromProject();
    session.host().syncCsvAttributeTable();
    session.host().updateWindowTitle();
}

void PendingLabelSlots::labelSlotsAssigned(const QList<QPair<QString, int>>& assigned)
{
    add(m_labelSlots, assigned);
}

void PendingLabelSlots::groupSlotsAssigned(const QList<QPair<QString, int>>& assigned)
{
    add(m_groupSlots, assigned);
}

void PendingLabelSlots::add(QHash<QString, int>& target, const QList<QPair<QString, int>>& assigned)
{
    if (assigned.isEmpty()) {
        return;
    }
    const std::int64_t instance = m_session.project().runtime_state.epoch;
    if (m_projectInstance != instance) {
        m_labelSlots.clear();
        m_groupSlots.clear();
        m_projectInstance = instance;
    }
    for (const auto& [uuid, slot] : assigned) {
        target.insert(uuid, slot);
    }
    if (m_scheduled) {
        return;
    }
    m_scheduled = true;
    // When the pending set is shared, the posted call shares it too, so it outlives the
    // handlers that filled it.
    std::shared_ptr<PendingLabelSlots> keepAlive = weak_from_this().lock();
    m_session.host().postDeferred([this, keepAlive] { apply(); });
}

int PendingLabelSlots::apply()
{
    m_scheduled = false;
    const QHash<QString, int> labels = std::exchange(m_labelSlots, {});
    const QHash<QString, int> groups = std::exchange(m_groupSlots, {});
    Project& project = m_session.project();
    if (m_projectInstance != project.runtime_state.epoch ||
        project.puntos_topograficos.isEmpty()) {
        return 0;
    }
    int changed = 0;
    for (SurveyPoint& point : project.puntos_topograficos) {
        bool pointChanged = false;
        const int slot = labels.value(point.uuid, -1);
        if (slot >= 0 && point.label_slot < 0 && !point.has_label_offset) {
            point.label_slot = slot;
            pointChanged = true;
        }
        const int groupSlot = groups.value(point.uuid, -1);
        if (groupSlot >= 0 && groupSlot != point.label_group_slot) {
            point.label_group_slot = groupSlot;
            pointChanged = true;
        }
        changed += pointChanged ? 1 : 0;
    }
    if (changed > 0) {
        // Display state: the caches that draw labels see a new revision, but the document is
        // not modified by it.
        ModelRuntimeState& state = project.runtime_state;
        ++state.revision;
        ++state.kind_revisions[ModelRuntimeState::GeometryKind];
        ++state.kind_revisions[ModelRuntimeState::StructureKind];
        m_session.host().invalidateLayoutViewportPresentation();
    }
    return changed;
}

} // namespace Corva
