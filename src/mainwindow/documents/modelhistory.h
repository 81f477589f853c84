#pragma once

#include "mainwindow/documents/documentslot.h"

#include <QList>

#include <cstdint>

namespace Corva {

// A window that follows the model history by token (a layout designer window).
class ModelHistoryObserver
{
public:
    virtual ~ModelHistoryObserver() = default;
    virtual void hostModelHistoryCommitted(std::uint64_t token, std::uint64_t dropped) = 0;
    virtual void hostModelHistoryUndone(std::uint64_t token) = 0;
    virtual void hostModelHistoryRedone(std::uint64_t token) = 0;
    virtual void hostModelRedoHistoryCleared(const QList<std::uint64_t>& tokens) = 0;
    virtual void hostModelHistoryReset(const QList<std::uint64_t>& undoTokens,
                                       const QList<std::uint64_t>& redoTokens) = 0;
};

// The model canvas history of a document: whole-project snapshots with tokens, at most 50
// undo states, the saved position and the announcements to the observers. Works on the slot
// it is handed, so parked documents keep their own history.
class ModelHistory
{
public:
    static constexpr int kUndoLimit = 50;

    QList<ModelHistoryObserver*> observers;

    // Snapshot of the slot as it is now: the project (entity lists detached) with uiState
    // stored in it, and the window state of the slot.
    static MainCanvasUndoState capture(const DocumentSlot& slot, const QJsonObject& uiState);

    // Appends a state (it gets a token when it has none), empties the redo history and keeps
    // at most 50 states, moving the clean index with a dropped state. Not pending: announces
    // the commit at once. Returns the state's token.
    std::uint64_t append(DocumentSlot& slot, MainCanvasUndoState state, bool pending);
    void commitPending(DocumentSlot& slot, std::uint64_t token);
    void cancelPending(DocumentSlot& slot, std::uint64_t token);

    // Moves one step back or forward; currentUiState is stored into the snapshot of the state
    // being left. The project keeps its file path and the saved version (a Save As after the
    // snapshot must not be undone). False when there is nothing to move.
    bool undo(DocumentSlot& slot, const QJsonObject& currentUiState);
    bool redo(DocumentSlot& slot, const QJsonObject& currentUiState);

    // Empties both histories and the pending tokens (no announcement); the clean index is -1
    // for a modified project, else 0; then announces a reset.
    void clear(DocumentSlot& slot);
    void markCleanAtCurrentState(DocumentSlot& slot);
    // modified = the undo position differs from the clean index (always for -1).
    static void updateProjectDirtyFromUndoPosition(DocumentSlot& slot);
    void clearRedoHistoryAndNotify(DocumentSlot& slot);
    void broadcastReset(const DocumentSlot& slot);

    static QList<std::uint64_t> tokens(const QList<MainCanvasUndoState>& history);
    // Puts the snapshot's project and window state into the slot; the project keeps its file
    // path and saved version.
    static void restore(DocumentSlot& slot, MainCanvasUndoState state);
    std::uint64_t nextToken() const { return m_nextToken; }

private:
    std::uint64_t takeToken();
    bool step(DocumentSlot& slot, const QJsonObject& currentUiState, bool back);

    std::uint64_t m_nextToken = 1;
};

} // namespace Corva
