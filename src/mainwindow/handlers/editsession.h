#pragma once

#include "cad/edit/entitykinds.h"
#include "canvas/canvasselection.h"
#include "mainwindow/documents/documentslot.h"
#include "mainwindow/documents/modelhistory.h"
#include "mainwindow/handlers/edithost.h"

#include <QList>
#include <QSet>

#include <array>
#include <cstdint>
#include <functional>

namespace Corva {

// A snapshot of the history taken before an undo step, to give the step back.
struct SavedHistoryPosition
{
    QList<MainCanvasUndoState> undoHistory;
    QList<MainCanvasUndoState> redoHistory;
    int historyCleanIndex = 0;
    bool modified = false;
};

// The state the drawing and editing handlers share with the main window: the active document,
// its model history, the canvas selection the handlers hand back, and the pending work that
// spans several events (a text being typed, a paste being placed, an undo batch, an open
// undo transaction). GUI thread only.
class EditSession
{
public:
    EditSession(DocumentSlot& slot, ModelHistory& history, EditHost& host);

    DocumentSlot& slot() { return m_slot; }
    Project& project() { return m_slot.project; }
    const Project& project() const { return m_slot.project; }
    ModelHistory& history() { return m_history; }
    EditHost& host() { return m_host; }

    // Shows a status message when the window has a status bar.
    void status(const QString& text, int timeoutMs);

    // --- Canvas-side state the handlers read and write ---
    CanvasSelectionState canvas;
    // The canvas's copy-source sets, in CopySourceKind order.
    std::array<QSet<int>, kEntityKindCount> copySource;
    // Window state not kept in the document slot.
    bool threeDViewActive = false;
    bool nudgeInProgress = false;
    bool nudgeBurst = false;
    bool batchCopyIds = true;
    QString liveProjectIdentity;
    std::int64_t liveDocumentRevision = 1;
    QJsonObject cachedLiveState;
    bool parallelRoadSidePickPending = false;
    bool parallelRoadEdgePickPending = false;
    // Detects the neighbours of lot `index` and rebuilds its boundary descriptions (the lot's
    // `linderos` are already cleared); empty until the neighbour detector is wired.
    std::function<void(Project&, int)> refreshLotNeighbours;

    // The canvas selection set of a kind, and its active index holder (null for survey points
    // and callouts, which have none).
    QSet<int>& canvasSelection(EntityKind kind);
    KindSelection* canvasKind(EntityKind kind);
    // Selects exactly one entity on the canvas (and makes it the kind's active one); the other
    // kinds are deselected, dimensions only when `clearDimensions`. Pushes the selection.
    void selectOnlyOnCanvas(EntityKind kind, int index, bool clearDimensions = true);

    // --- Undo ---
    // One undo step (pushUndoState): inside an open batch only marks the batch changed and
    // returns 0; otherwise ends pending work at the history boundary, snapshots the document
    // and appends it. `deferBroadcast` keeps the new token pending. Returns the token.
    std::uint64_t pushUndoState(bool deferBroadcast = false);
    // A batch of edits is one undo step: the step is taken when the batch opens and given back
    // when the batch ends without a change (nesting counts).
    void beginUndoBatch();
    // Ends the batch; returns whether anything in it changed the project.
    bool endUndoBatch();
    bool undoBatchOpen() const { return m_batchDepth > 0; }
    bool undoBatchChanged() const { return m_batchChanged; }

    // An undo step that is given back when the command ends having changed nothing. Begin
    // records the history as it is and appends a pending snapshot; rollback restores the
    // history, the saved position and the modified state exactly; end commits the token.
    void beginUndoHistoryTransaction();
    void rollbackUndoHistoryTransaction();
    void endUndoHistoryTransaction();
    bool undoTransactionOpen() const { return m_transactionOpen; }
    // The model-history token of the open transaction's step (0 when none was taken).
    std::uint64_t undoTransactionToken() const { return m_transactionToken; }
    // Undo of the window: one step back, then the interface follows the restored project.
    bool undo();

    // Cancels the pending work that a new history step would strand (text creation, paste
    // placement). Called before every undo step.
    void prepareForModelHistoryBoundary();

    // The live-document bookkeeping of an appended undo state, without a snapshot (a burst of
    // nudges is one step).
    void advanceLiveRevision();

    // --- Pending text creation (the text placed and now being typed) ---
    struct PendingTextCreation
    {
        bool active = false;
        std::uint64_t token = 0;
        SavedHistoryPosition saved;
    };
    PendingTextCreation pendingText;
    // Records the history as it is, then takes the placement's undo step (token pending).
    void beginPendingTextCreation();
    // The text got content: the step stays and its token is announced.
    void commitPendingTextCreation();
    // The text stayed empty: the project and the history return to the state before the
    // placement when its step is still the newest; false (pending work forgotten) otherwise.
    bool rollbackPendingTextCreation();

    // --- Pending paste placement ---
    struct PendingPastePlacement
    {
        bool active = false;
        std::uint64_t token = 0;
        SavedHistoryPosition saved;
    };
    PendingPastePlacement pendingPaste;
    // Ends the placement's bookkeeping: commits its token and forgets the saved position.
    void finishPastePlacement();
    // Cancels a pending placement: the project returns to its state before the paste.
    void cancelPendingPastePlacement();

    SavedHistoryPosition captureHistoryPosition() const;
    void restoreHistoryPosition(const SavedHistoryPosition& saved);

private:
    DocumentSlot& m_slot;
    ModelHistory& m_history;
    EditHost& m_host;
    int m_batchDepth = 0;
    bool m_batchChanged = false;
    std::uint64_t m_batchToken = 0;
    SavedHistoryPosition m_batchSaved;
    bool m_transactionOpen = false;
    bool m_transactionRolledBack = false;
    std::uint64_t m_transactionToken = 0;
    SavedHistoryPosition m_transactionSaved;
};

// Opens an undo history transaction for a scope; ends it (commits) unless rolled back.
class UndoTransactionScope
{
public:
    explicit UndoTransactionScope(EditSession& session, bool open = true);
    ~UndoTransactionScope();
    UndoTransactionScope(const UndoTransactionScope&) = delete;
    UndoTransactionScope& operator=(const UndoTransactionScope&) = delete;
    void rollback();
    bool opened() const { return m_opened; }

private:
    EditSession& m_session;
    bool m_opened = false;
};

} // namespace Corva
