#include "mainwindow/documents/modelhistory.h"


#include <algorithm>
#include <limits>
#include <utility>

namespace Corva {

MainCanvasUndoState ModelHistory::capture(const DocumentSlot& slot, const QJsonObject& uiState)
{
    MainCanvasUndoState state;
    state.project = slot.project;
    state.project.setUiState(uiState);
    state.project.modified = slot.project.modified;
    state.project.detachEntityStorage();
    state.cadTextStyle = slot.defaultCadTextStyle;
    state.selectedLots = slot.selectedLotIndices;
    QList<int> order(slot.selectedLotIndices.cbegin(), slot.selectedLotIndices.cend());
    std::sort(order.begin(), order.end());
    state.selectedLotOrder = order;
    state.activeBaseGeometry = slot.activeBaseGeometryIndex;
    state.activePolyline = slot.activePolylineIndex;
    state.activeProjectText = slot.activeProjectTextIndex;
    state.activeDimension = slot.activeDimensionIndex;
    state.activeModelLayer = slot.activeModelLayer;
    return state;
}

std::uint64_t ModelHistory::takeToken()
{
    const std::uint64_t token = m_nextToken;
    m_nextToken = token == std::numeric_limits<std::uint64_t>::max() ? 1 : token + 1;
    return token;
}

std::uint64_t ModelHistory::append(DocumentSlot& slot, MainCanvasUndoState state, bool pending)
{
    if (state.modelHistoryToken == 0) {
        state.modelHistoryToken = takeToken();
    }
    const std::uint64_t token = state.modelHistoryToken;
    slot.undoHistory.append(std::move(state));
    slot.redoHistory.clear();
    std::uint64_t dropped = 0;
    while (slot.undoHistory.size() > kUndoLimit) {
        dropped = slot.undoHistory.first().modelHistoryToken;
        slot.undoHistory.removeFirst();
        // The saved state fell off the list: it can no longer be reached by undo.
        slot.historyCleanIndex = slot.historyCleanIndex <= 0 ? -1 : slot.historyCleanIndex - 1;
    }
    if (pending) {
        slot.pendingModelHistoryTokens.insert(token, dropped);
    } else {
        const QList<ModelHistoryObserver*> targets = observers;
        for (ModelHistoryObserver* observer : targets) {
            if (observer) {
                observer->hostModelHistoryCommitted(token, dropped);
            }
        }
    }
    return token;
}

void ModelHistory::commitPending(DocumentSlot& slot, std::uint64_t token)
{
    if (token == 0 || !slot.pendingModelHistoryTokens.contains(token)) {
        return;
    }
    const std::uint64_t dropped = slot.pendingModelHistoryTokens.take(token);
    for (ModelHistoryObserver* observer : std::as_const(observers)) {
        if (observer) {
            observer->hostModelHistoryCommitted(token, dropped);
        }
    }
}

void ModelHistory::cancelPending(DocumentSlot& slot, std::uint64_t token)
{
    if (token != 0) {
        slot.pendingModelHistoryTokens.remove(token);
    }
}

void ModelHistory::restore(DocumentSlot& slot, MainCanvasUndoState state)
{
    const QString path = slot.project.project_file_path;
    const QString savedVersion = slot.project.version_origen_guardado;
    slot.project = std::move(state.project);
    slot.project.project_file_path = path;
    slot.project.version_origen_guardado = savedVersion;
    slot.defaultCadTextStyle = state.cadTextStyle;
    slot.selectedLotIndices = state.selectedLots;
    slot.activeBaseGeometryIndex = state.activeBaseGeometry;
    slot.activePolylineIndex = state.activePolyline;
    slot.activeProjectTextIndex = state.activeProjectText;
    slot.activeDimensionIndex = state.activeDimension;
    slot.activeModelLayer = state.activeModelLayer;
}

bool ModelHistory::step(DocumentSlot& slot, const QJsonObject& currentUiState, bool back)
{
    QList<MainCanvasUndoState>& from = back ? slot.undoHistory : slot.redoHistory;
    QList<MainCanvasUndoState>& to = back ? slot.redoHistory : slot.undoHistory;
    if (from.isEmpty()) {
        return false;
    }
    MainCanvasUndoState target = from.takeLast();
    const std::uint64_t token = target.modelHistoryToken;
    MainCanvasUndoState current = capture(slot, currentUiState);
    current.modelHistoryToken = token;
    to.append(std::move(current));
    restore(slot, std::move(target));
    updateProjectDirtyFromUndoPosition(slot);
    for (ModelHistoryObserver* observer : std::as_const(observers)) {
        if (!observer) {
            continue;
        }
        if (back) {
            observer->hostModelHistoryUndone(token);
        } else {
            observer->hostModelHistoryRedone(token);
        }
    }
    return true;
}

bool ModelHistory::undo(DocumentSlot& slot, const QJsonObject& currentUiState)
{
    return step(slot, currentUiState, true);
}

bool ModelHistory::redo(DocumentSlot& slot, const QJsonObject& currentUiState)
{
    return step(slot, currentUiState, false);
}

void ModelHistory::clear(DocumentSlot& slot)
{
    slot.undoHistory.clear();
    slot.redoHistory.clear();
    slot.pendingModelHistoryTokens.clear();
    slot.historyCleanIndex = slot.project.modified ? -1 : 0;
    broadcastReset(slot);
}

void ModelHistory::markCleanAtCurrentState(DocumentSlot& slot)
{
    slot.historyCleanIndex = int(slot.undoHistory.size());
    slot.project.modified = false;
}

void ModelHistory::updateProjectDirtyFromUndoPosition(DocumentSlot& slot)
{
    const bool clean =
        slot.historyCleanIndex >= 0 && slot.historyCleanIndex == slot.undoHistory.size();
    if (clean) {
        slot.project.modified = false;
    } else {
        slot.project.markDirty(ModelChange::All);
    }
}

void ModelHistory::clearRedoHistoryAndNotify(DocumentSlot& slot)
{
    const QList<std::uint64_t> cleared = tokens(slot.redoHistory);
    slot.redoHistory.clear();
    if (cleared.isEmpty()) {
        return;
    }
    for (ModelHistoryObserver* observer : std::as_const(observers)) {
        if (observer) {
            observer->hostModelRedoHistoryCleared(cleared);
        }
    }
}

void ModelHistory::broadcastReset(const DocumentSlot& slot)
{
    const QList<std::uint64_t> undoTokens = tokens(slot.undoHistory);
    const QList<std::uint64_t> redoTokens = tokens(slot.redoHistory);
    for (ModelHistoryObserver* observer : std::as_const(observers)) {
        if (observer) {
            observer->hostModelHistoryReset(undoTokens, redoTokens);
        }
    }
}

QList<std::uint64_t> ModelHistory::tokens(const QList<MainCanvasUndoState>& history)
{
    QList<std::uint64_t> result;
    for (const MainCanvasUndoState& state : history) {
        if (state.modelHistoryToken != 0) {
            result.append(state.modelHistoryToken);
        }
    }
    return result;
}

} // namespace Corva
