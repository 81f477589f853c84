#include "mainwindow/handlers/editsession.h"

#include <QUuid>

#include <limits>
#include <utility>

namespace Corva {

namespace {

// 2^53 − 1: the live revision is published as a JSON number and must stay exact.
constexpr std::int64_t kMaxLiveRevision = (std::int64_t(1) << 53) - 1;

} // namespace

EditSession::EditSession(DocumentSlot& slot, ModelHistory& history, EditHost& host)
    : m_slot(slot), m_history(history), m_host(host)
{
}

void EditSession::status(const QString& text, int timeoutMs)
{
    if (m_host.hasStatusBar()) {
        m_host.showStatusMessage(text, timeoutMs);
    }
}

void EditSession::advanceLiveRevision()
{
    if (liveProjectIdentity.isEmpty()) {
        liveProjectIdentity = QUuid::createUuid().toString(QUuid::WithoutBraces);
    }
    if (liveDocumentRevision < kMaxLiveRevision) {
        ++liveDocumentRevision;
    }
    cachedLiveState = QJsonObject();
}

QSet<int>& EditSession::canvasSelection(EntityKind kind)
{
    if (KindSelection* selection = canvasKind(kind)) {
        return selection->selected;
    }
    return kind == EntityKind::SurveyPoint ? canvas.surveyPoints : canvas.supportPointCallouts;
}

KindSelection* EditSession::canvasKind(EntityKind kind)
{
    switch (kind) {
    case EntityKind::Lot:
        return &canvas.lots;
    case EntityKind::BaseGeometry:
        return &canvas.baseGeometries;
    case EntityKind::Polyline:
        return &canvas.polylines;
    case EntityKind::Text:
        return &canvas.projectTexts;
    case EntityKind::Dimension:
        return &canvas.dimensions;
    case EntityKind::SurveyPoint:
    case EntityKind::SupportPointCallout:
        break;
    }
    return nullptr;
}

void EditSession::selectOnlyOnCanvas(EntityKind kind, int index, bool clearDimensions)
{
    for (int k = 0; k < kEntityKindCount; ++k) {
        const EntityKind other = EntityKind(k);
        if (other != kind && (other != EntityKind::Dimension || clearDimensions)) {
            canvasSelection(other).clear();
        }
    }
    canvasSelection(kind) = {index};
    if (KindSelection* holder = canvasKind(kind)) {
        holder->active = index;
    }
    m_host.canvasSelectionChanged();
}

std::uint64_t EditSession::pushUndoState(bool deferBroadcast)
{
    if (m_batchDepth > 0) {
        m_batchChanged = true;
        return 0;
    }
    prepareForModelHistoryBoundary();
    MainCanvasUndoState state = ModelHistory::capture(m_slot, m_host.currentUiState());
    const std::uint64_t token = m_history.append(m_slot, std::move(state), deferBroadcast);
    advanceLiveRevision();
    m_host.updateMenuStates();
    return token;
}

void EditSession::beginUndoBatch()
{
    if (m_batchDepth == 0) {
        // The batch's one step holds the state before its first edit; it is given back when
        // nothing in the batch changed the project.
        prepareForModelHistoryBoundary();
        m_batchSaved = captureHistoryPosition();
        MainCanvasUndoState state = ModelHistory::capture(m_slot, m_host.currentUiState());
        m_batchToken = m_history.append(m_slot, std::move(state), true);
        m_batchChanged = false;
    }
    ++m_batchDepth;
}

bool EditSession::endUndoBatch()
{
    if (m_batchDepth == 0) {
        return false;
    }
    if (--m_batchDepth > 0) {
        return m_batchChanged;
    }
    const bool changed = std::exchange(m_batchChanged, false);
    const std::uint64_t token = std::exchange(m_batchToken, 0);
    if (changed) {
        m_history.commitPending(m_slot, token);
        advanceLiveRevision();
    } else {
        restoreHistoryPosition(m_batchSaved);
        m_history.cancelPending(m_slot, token);
    }
    m_batchSaved = SavedHistoryPosition();
    m_host.updateMenuStates();
    return changed;
}

SavedHistoryPosition EditSession::captureHistoryPosition() const
{
    SavedHistoryPosition saved;
    saved.undoHistory = m_slot.undoHistory;
    saved.redoHistory = m_slot.redoHistory;
    saved.historyCleanIndex = m_slot.historyCleanIndex;
    saved.modified = m_slot.project.modified;
    return saved;
}

void EditSession::restoreHistoryPosition(const SavedHistoryPosition& saved)
{
    m_slot.undoHistory = saved.undoHistory;
    m_slot.redoHistory = saved.redoHistory;
    m_slot.historyCleanIndex = saved.historyCleanIndex;
    m_slot.project.modified = saved.modified;
}

void EditSession::beginUndoHistoryTransaction()
{
    m_transactionRolledBack = false;
    m_transactionToken = 0;
    m_transactionOpen = true;
    if (m_batchDepth > 0) {
        m_batchChanged = true;
        return;
    }
    prepareForModelHistoryBoundary();
    m_transactionSaved = captureHistoryPosition();
    MainCanvasUndoState state = ModelHistory::capture(m_slot, m_host.currentUiState());
    m_transactionToken = m_history.append(m_slot, std::move(state), true);
}

void EditSession::rollbackUndoHistoryTransaction()
{
    if (!m_transactionOpen || m_transactionRolledBack) {
        return;
    }
    m_transactionRolledBack = true;
    if (m_transactionToken == 0) {
        return;
    }
    restoreHistoryPosition(m_transactionSaved);
    m_history.cancelPending(m_slot, m_transactionToken);
    m_transactionSaved = SavedHistoryPosition();
    m_transactionToken = 0;
}

void EditSession::endUndoHistoryTransaction()
{
    if (!m_transactionOpen) {
        return;
    }
    m_transactionOpen = false;
    if (!m_transactionRolledBack && m_transactionToken != 0) {
        m_history.commitPending(m_slot, m_transactionToken);
        advanceLiveRevision();
        m_host.updateMenuStates();
    }
    m_transactionToken = 0;
    m_transactionSaved = SavedHistoryPosition();
}

bool EditSession::undo()
{
    prepareForModelHistoryBoundary();
    if (!m_history.undo(m_slot, m_host.currentUiState())) {
        return false;
    }
    m_host.syncUiFromProject();
    m_host.updateMenuStates();
    return true;
}

namespace {

// Puts back the project held by the undo state of `token` (the state before the step) and
// the history as it was before the step; false when that state is gone.
bool restoreBeforeStep(DocumentSlot& slot, std::uint64_t token, const SavedHistoryPosition& saved)
{
    if (token == 0 || slot.undoHistory.isEmpty() ||
        slot.undoHistory.constLast().modelHistoryToken != token) {
        return false;
    }
    ModelHistory::restore(slot, slot.undoHistory.constLast());
    slot.undoHistory = saved.undoHistory;
    slot.redoHistory = saved.redoHistory;
    slot.historyCleanIndex = saved.historyCleanIndex;
    slot.project.modified = saved.modified;
    return true;
}

} // namespace

void EditSession::beginPendingTextCreation()
{
    prepareForModelHistoryBoundary();
    const SavedHistoryPosition saved = captureHistoryPosition();
    const std::uint64_t token = pushUndoState(true);
    pendingText.active = true;
    pendingText.token = token;
    pendingText.saved = saved;
}

void EditSession::commitPendingTextCreation()
{
    if (!pendingText.active) {
        return;
    }
    m_history.commitPending(m_slot, pendingText.token);
    pendingText = PendingTextCreation();
}

bool EditSession::rollbackPendingTextCreation()
{
    if (!pendingText.active) {
        return false;
    }
    const PendingTextCreation pending = std::exchange(pendingText, PendingTextCreation());
    const bool restored = restoreBeforeStep(m_slot, pending.token, pending.saved);
    m_history.cancelPending(m_slot, pending.token);
    return restored;
}

void EditSession::finishPastePlacement()
{
    if (!pendingPaste.active) {
        return;
    }
    m_history.commitPending(m_slot, pendingPaste.token);
    pendingPaste = PendingPastePlacement();
}

void EditSession::cancelPendingPastePlacement()
{
    if (!pendingPaste.active) {
        return;
    }
    const PendingPastePlacement pending = std::exchange(pendingPaste, PendingPastePlacement());
    if (restoreBeforeStep(m_slot, pending.token, pending.saved)) {
        m_history.cancelPending(m_slot, pending.token);
        m_host.syncUiFromProject();
    }
    status(QStringLiteral("Pegado cancelado"), 3000);
}

void EditSession::prepareForModelHistoryBoundary()
{
    // A text still being typed keeps its placement step: the boundary ends the typing.
    commitPendingTextCreation();
    cancelPendingPastePlacement();
}

UndoTransactionScope::UndoTransactionScope(EditSession& session, bool open)
    : m_session(session), m_opened(open)
{
    if (m_opened) {
        m_session.beginUndoHistoryTransaction();
    }
}

UndoTransactionScope::~UndoTransactionScope()
{
    if (m_opened) {
        m_session.endUndoHistoryTransaction();
    }
}

void UndoTransactionScope::rollback()
{
    if (m_opened) {
        m_session.rollbackUndoHistoryTransaction();
    }
}

} // namespace Corva
