#pragma once

#include "mainwindow/documents/documenthost.h"
#include "mainwindow/documents/documentslot.h"
#include "mainwindow/documents/modelhistory.h"
#include "mainwindow/documents/operationmode.h"
#include "mainwindow/documents/projectopenprogress.h"
#include "geo/measuremode.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QTimer;

namespace Corva {

class DocumentCore;

// Blocks document exchanges while it lives; the tab strip shows the busy state meanwhile.
class DocumentSwitchBlocker
{
public:
    explicit DocumentSwitchBlocker(DocumentCore* core);
    ~DocumentSwitchBlocker();
    DocumentSwitchBlocker(const DocumentSwitchBlocker&) = delete;
    DocumentSwitchBlocker& operator=(const DocumentSwitchBlocker&) = delete;

private:
    QPointer<DocumentCore> m_core;
};

// The open documents of the main window and everything that moves them between memory and
// disk: opening and loading (with autosave recovery and the write lock), Save and Save As,
// autosave of the active and the parked documents, switching, parking and closing. A plain
// object: the window forwards its commands here and is reached back through DocumentHost;
// questions go through DocumentPrompts. GUI thread only; writes and reads of project files run
// on the global thread pool on private copies.
class DocumentCore : public QObject
{
    Q_OBJECT
public:
    DocumentCore(DocumentHost* host, DocumentPrompts* prompts, QObject* parent = nullptr);
    ~DocumentCore() override;

    // --- Documents (the active slot and the parked ones) ---
    DocumentSlot active;
    std::vector<std::unique_ptr<ParkedDocument>> parkedDocuments;
    QStringList documentIds;
    int documentSwitchBlockDepth = 0;
    ModelHistory history;

    Project& project() { return active.project; }
    const Project& project() const { return active.project; }
    ProjectSessionState& sessionState() { return active.sessionState; }

    QString activeDocumentId();
    ParkedDocument* parkedDocumentById(const QString& id) const;
    ProjectSessionState* sessionForDocument(const QString& id);
    DocumentSlot* slotForDocument(const QString& id);
    bool pathOpenInOtherDocument(const QString& path) const;
    QString documentIdForPath(const QString& path);
    bool activeDocumentIsPristineEmpty() const;

    // --- Busy state ---
    bool saveInProgress = false;
    bool autosaveInProgress = false;
    ProjectOpenProgress* activeOpenProgress = nullptr;
    bool documentTabActionsBusy = false;
    // Extra busy sources (point-cloud or DSM loads), none yet.
    std::function<bool()> extraBusy;
    bool canExchangeDocumentsNow(bool showMessage);

    // --- Switching and parking ---
    bool switchToDocument(const QString& id);
    QString openEmptyDocument();
    void prepareActiveDocumentForParking();
    void exchangeActiveDocumentWith(ParkedDocument& document);
    void resyncUiAfterDocumentExchange();
    // A fresh empty project in the active slot (new untitled name, lock released).
    void resetToEmptyProject();

    // --- Opening ---
    bool openProjectPathInTab(const QString& path, bool allowRecovery);
    int openProjectPaths(const QStringList& paths);
    bool loadProjectIntoMainCanvas(const QString& path, bool allowRecovery, bool reload,
                                   bool fromControlPath = false);
    bool maybeRecoverAutoSave(const QString& path);
    void takeWriteLockAtLoad(const QString& path);
    bool tryTakeProjectWriteLock(const QString& path);
    void releaseProjectWriteLock();

    // --- Saving ---
    std::function<void()> pendingActionAfterSave;
    void onSave();
    void onSaveAs();
    bool saveActiveDocumentAndWait();
    void flushActiveDocumentPendingEdits();
    void storeUiState(Project& target, bool keepModified);

    // --- Autosave ---
    QString parkedAutosaveCursor;
    QTimer* autosaveTimer() const { return m_autosaveTimer; }
    void refreshAutoSaveTimer();
    void performAutoSave();
    void scheduleParkedAutoSave();
    bool autoSaveNextParkedDocument();
    int saveParkedDocumentInPlace(ParkedDocument& document);
    void waitForDocumentWrites();
    static int autosaveIntervalMs(bool enabled, int minutes);

    // --- Closing ---
    // When set (by the control endpoint), answers the checklist instead of the user.
    std::function<int(const QStringList&, QList<bool>*)> closePromptResponder;
    bool confirmDiscardUnsavedChanges(const std::function<void()>& continuation);
    bool confirmCloseDocuments(const QStringList& ids, const std::function<void()>& continuation);
    int promptCloseDocuments(const QStringList& names, QList<bool>* checked);
    bool closeActiveDocument(bool force);
    bool closeDocumentById(const QString& id);
    void closeDocumentsBatch(const QStringList& ids);
    void destroyParkedDocuments();

    // --- History of the active document ---
    void pushUndoState();
    bool undo();
    bool redo();
    void clearUndoHistory();
    void markUndoHistoryCleanAtCurrentState();

    // --- Operation mode ---
    UiOperationMode uiOperationMode = UiOperationMode::Perimetrico;
    // The style panel's shared-vertex switch (off while the panel is not built).
    bool sharedVerticesSwitch = false;
    // Derives the shown mode from the project's; a change applies the lot-number transition;
    // then renumbers the vertex ids for the mode (force: boundary sides always carried over).
    void syncOperationModeFromProject(bool forceRenumber);

    // Makes vertex `index` the start of the active lot's ring as one undoable step, keeping
    // its boundary sides on the new labels; says so in the status bar.
    void applyStartVertexToActiveLot(int index);

    // Removes a road cross section with its entities; the active base geometry and text are
    // cleared (their indices may have moved).
    bool removeRoadCrossSectionById(const QString& id);

    // --- Measurement ---
    // Switches the project's measurement mode as one undoable step, publishes it and tells the
    // user; the same mode changes nothing. Returns the banner text (empty when nothing
    // changed).
    QString applyProjectMeasureMode(MeasureMode mode);

    // The first of "Proyecto1", "Proyecto2", ... that no untitled open document carries.
    QString nextUntitledDocumentName() const;

    // Parked-at time source (tests pin it).
    std::function<std::int64_t()> nowMs;

signals:
    // A write finished (Save, Save As, autosave or parked); for tests and the window.
    void saveFinished(bool ok, const QString& path);
    void autosaveFinished(bool ok, const QString& target);

private:
    friend class DocumentSwitchBlocker;
    struct SaveRequest;
    void blockerChanged();
    void finishSave(const QString& documentId, std::int64_t generation, const QString& path,
                    const QString& instanceId, int previousCleanIndex, bool ok,
                    const QString& message);
    void finishAutoSave(const QString& documentId, std::int64_t generation, const QString& target,
                        const QString& projectPath, bool ok);
    void finishParkedAutoSave(const QString& documentId, std::int64_t generation,
                              const QString& target, bool ok);
    bool applyLoadedProject(const QString& path, bool fromAutosave, Project&& loaded,
                            const ProjectFileOpenResult& report, ProjectOpenProgress& progress);
    void discardDocumentChanges(DocumentSlot& slot);
    void publishMeasure();
    // The host's project UI state with the document's main-canvas session in it.
    QJsonObject buildUiState() const;

    DocumentHost* m_host;
    DocumentPrompts* m_prompts;
    DocumentHost m_nullHost;
    std::unique_ptr<DocumentPrompts> m_nullPrompts;
    QTimer* m_autosaveTimer = nullptr;
    QString m_activeId;
    bool m_tabsRefreshQueued = false;
};

} // namespace Corva
