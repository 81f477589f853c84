#include "mainwindow/handlers/pickcommandhandlers.h"

#include "cad/construct/cadbreakapply.h"
#include "mainwindow/documents/roadsectionentities.h"

namespace Corva {

namespace {

void clearLinearSelection(EditSession& session)
{
    session.canvas.baseGeometries.selected.clear();
    session.canvas.baseGeometries.active = -1;
    session.canvas.polylines.selected.clear();
    session.canvas.polylines.active = -1;
    session.slot().activeBaseGeometryIndex = -1;
    session.slot().activePolylineIndex = -1;
    session.host().canvasSelectionChanged();
}

void refreshAfterLinearEdit(EditSession& session)
{
    session.project().markDirty(ModelChange::All);
    session.host().refreshCanvasFromProject();
    session.host().refreshEntityTree();
    session.host().refreshLayersTab();
    session.host().updateWindowTitle();
}

} // namespace

bool layerLockedOrHiddenExact(const Project& project, const QString& layer)
{
    for (const LayerDef& def : project.capas) {
        if (def.name == layer) {
            return def.locked || !def.visible;
        }
    }
    return false;
}

void handleBreakAtPoint(EditSession& session, const CadBreakAtPoint::Target& target,
                        const QPointF& point)
{
    Project& project = session.project();
    if (!CadBreakAtPoint::current(project.lineas_data, project.polylines_data, target)) {
        session.status(QStringLiteral("La entidad cambió. Vuelva a seleccionarla para partirla."),
                       4000);
        return;
    }
    const bool isLine = target.kind == CadBreakAtPoint::Target::LineTarget;
    if (isLine && isRoadCrossSectionBaseGeometryIndex(project, target.index)) {
        session.status(roadCrossSectionEditBlockedMessage(), 5000);
        return;
    }
    const bool visible = isLine ? project.lineas_data.at(target.index).is_visible
                                : project.polylines_data.at(target.index).is_visible;
    if (!visible) {
        return;
    }
    const QString layer = isLine ? project.lineas_data.at(target.index).layer
                                 : project.polylines_data.at(target.index).layer;
    if (layerLockedOrHiddenExact(project, layer)) {
        session.status(QStringLiteral("La capa está bloqueada u oculta."), 3500);
        return;
    }
    UndoTransactionScope transaction(session);
    Project& edited = session.project();
    if (!CadBreakAtPoint::apply(edited.lineas_data, edited.polylines_data, target, point)) {
        transaction.rollback();
        session.status(QStringLiteral("El punto debe estar en el interior de la entidad; no se "
                                      "puede partir por un extremo."),
                       4000);
        return;
    }
    clearLinearSelection(session);
    refreshAfterLinearEdit(session);
    session.status(QStringLiteral("Entidad partida en dos, sin eliminar ningún tramo."), 4000);
}

bool filletTargetEditable(const EditSession& session, int index, QString* message)
{
    const Project& project = session.project();
    QString reason;
    if (index < 0 || index >= project.lineas_data.size()) {
        reason = QStringLiteral("La entidad ya no existe.");
    } else if (isRoadCrossSectionBaseGeometryIndex(project, index)) {
        reason = QStringLiteral("Las secciones viales no se editan con EMPALME/CHAFLAN.");
    } else if (layerLockedOrHiddenExact(project, project.lineas_data.at(index).layer)) {
        reason = QStringLiteral("El objeto está en una capa bloqueada u oculta.");
    }
    if (message) {
        *message = reason;
    }
    return reason.isEmpty();
}

FilletStepOutcome FilletChamferSession::apply(FilletChamferRequest& request)
{
    Project& project = m_session.project();
    if (!request.picksCurrent(project.lineas_data)) {
        return {false, QStringLiteral("La entidad cambió. Vuelva a designarla.")};
    }
    QString reason;
    if (!filletTargetEditable(m_session, request.firstLineIndex(), &reason) ||
        !filletTargetEditable(m_session, request.secondLineIndex(), &reason)) {
        return {false, reason};
    }
    const int status = request.compute();
    if (status != 0) {
        return {false, request.statusMessage(status)};
    }
    // Nothing to change: no undo step, so the command's undo cannot reach past it.
    if (request.resultChangesNothing()) {
        return {true, QString()};
    }
    UndoTransactionScope transaction(m_session);
    const std::uint64_t token = m_session.undoTransactionToken();
    if (!request.applyTo(m_session.project().lineas_data, m_session.slot().activeModelLayer)) {
        transaction.rollback();
        return {false, request.statusMessage(1)};
    }
    if (token != 0) {
        m_tokens.append(token);
    }
    clearLinearSelection(m_session);
    refreshAfterLinearEdit(m_session);
    return {true, QString()};
}

bool FilletChamferSession::undoLastStep()
{
    const DocumentSlot& slot = m_session.slot();
    const bool ownStepOnTop = !m_tokens.isEmpty() && !slot.undoHistory.isEmpty() &&
                              slot.undoHistory.constLast().modelHistoryToken == m_tokens.constLast();
    if (!ownStepOnTop) {
        m_tokens.clear();
        m_session.status(QStringLiteral("No hay empalmes de este comando que deshacer."), 3000);
        return false;
    }
    m_tokens.removeLast();
    return m_session.undo();
}

} // namespace Corva
