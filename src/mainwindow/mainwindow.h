#pragma once

#include "mainwindow/documents/canvasfeed.h"
#include "mainwindow/documents/documentcore.h"
#include "mainwindow/documents/pendinginteractions.h"
#include "mainwindow/uistate/projectuistate.h"
#include "mainwindow/update/verifiedinstaller.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPoint;
class QStackedWidget;
class QTabBar;
class QTimer;
class QTreeWidget;
class DrawingCanvas;

// The application's single main window. A thin shell: the documents, their files, autosave,
// the write lock and the save bookkeeping live in Corva::DocumentCore, which the window drives
// and which calls back into the window (Corva::DocumentHost) to refresh what it shows.
class MainWindow : public QMainWindow, private Corva::DocumentHost
{
    Q_OBJECT
    Q_PROPERTY(bool startMaximized MEMBER startMaximized)

public:
    using ProjectDocument = Corva::ParkedDocument;
    using ProjectSessionState = Corva::ProjectSessionState;
    using MainCanvasUndoState = Corva::MainCanvasUndoState;
    using DocumentSwitchBlocker = Corva::DocumentSwitchBlocker;
    using ProjectOpenProgress = Corva::ProjectOpenProgress;

    explicit MainWindow(QWidget* parent = nullptr);

    // Commands waiting for a pick or trace on the model canvas.
    Corva::PendingInteractions& pendingInteractions() { return m_pendingInteractions; }
    // Drops every pending interaction; with a reason, tells the user in the status bar.
    int cancelAllPendingInteractions(const QString& reason);
    ~MainWindow() override;

    // Written by the program entry before the event loop starts.
    bool startMaximized = false;

    Corva::DocumentCore& documents() { return *m_core; }
    Corva::Project& project() { return m_core->project(); }
    // Replaces the message cards and the file dialog (tests answer from a script).
    void setPrompts(Corva::DocumentPrompts* prompts);
    // Runs a downloaded installer; the default starts it as a detached process.
    std::function<bool(const QString& path, QString* error)> installerLauncher;

    // --- Lifecycle ---
    void revealAfterStartup();
    void showStartPage();
    bool isRevealPending() const { return m_revealPending; }
    QString pendingStartupFile() const { return m_pendingStartupFile; }

    // --- Opening ---
    Q_INVOKABLE void openFile(const QString& path);
    int openProjectPaths(const QStringList& paths);
    bool openProjectPathInTab(const QString& path, bool allowRecovery);
    bool loadProjectIntoMainCanvas(const QString& path, bool allowRecovery, bool reload);
    void openRecentProjectFromMenu(const QString& path);
    bool switchToDocument(const QString& id);
    QString openEmptyDocument();
    void showCanvasView();
    bool ensureVisibleProjectForImport();

    // --- Saving and autosave ---
    void onSave();
    void onSaveAs();
    void performAutoSave();
    void refreshAutoSaveTimer();

    // --- Document tabs ---
    bool populateDocumentTabContextMenu(QMenu* menu, const QString& id);
    void showDocumentTabContextMenu(const QString& id, const QPoint& globalPos);
    void switchToNextDocument();
    void switchToAdjacentDocument(int step);
    void onCloseDocumentShortcut();

    // --- Closing ---
    bool closeActiveDocument(bool force);
    bool closeDocumentById(const QString& id);
    void closeDocumentsBatch(const QStringList& ids);

    // --- Commands ---
    void onNewProject();
    void onOpenProject();
    void onCloseDocument();
    void onUndo();
    void onRedo();
    void pushUndoState();
    void applyProjectMeasureMode(Corva::MeasureMode mode);

    // --- Synchronisation (the DocumentHost side) ---
    void syncUiFromProject() override;
    void updateMenuStates() override;
    void updateWindowTitle() override;
    void refreshDocumentTabs() override;
    QJsonObject buildProjectUiState(const QJsonObject& stored) override;
    void applyProjectUiState() override;

    // --- Notifications ---
    void showNotificationBanner(const QString& text, Corva::BannerKind kind, int timeoutMs);
    QString bannerText() const;

    // --- Help ---
    void onAbout();
    void onSystemDiagnostics();

    // --- Updates ---
    void handleUpdateDownloadFinished(const QString& installerPath);
    void installDownloadedUpdate(const QString& installerPath);

    // The unsupported-extension message of openFile, for tests.
    static QString extensionOf(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void showCanvasViewImpl();
    void showStatusMessage(const QString& text, int timeoutMs) override;
    void showBanner(const QString& text, Corva::BannerKind kind, int timeoutMs,
                    const QString& filePath) override;
    void showMeasureIndicator(const Corva::MeasureIndicator& indicator) override;
    void promoteRecentProject(const QString& path) override;
    QWidget* progressSheetHost() override;
    bool documentViewCurrent() const override;
    void resetSessionForProject() override;
    void flushPendingEdits() override;

    void buildMenus();
    void buildCentralArea();
    void refreshDocumentView();
    void refreshStartPage();

    Corva::DocumentCore* m_core = nullptr;
    std::unique_ptr<Corva::DocumentPrompts> m_ownPrompts;
    Corva::DocumentPrompts* m_prompts = nullptr;
    Corva::WindowUiStateMembers m_uiMembers;
    Corva::PendingInteractions m_pendingInteractions;
    Corva::VerifiedInstaller m_verifiedInstaller;
    bool m_revealPending = true;
    QString m_pendingStartupFile;
    bool m_closingForUpdate = false;
    QStringList m_recentProjects;

    QStackedWidget* m_stack = nullptr;
    QWidget* m_startPage = nullptr;
    QWidget* m_documentPage = nullptr;
    QTabBar* m_tabBar = nullptr;
    QLabel* m_banner = nullptr;
    QTimer* m_bannerTimer = nullptr;
    QLabel* m_documentHeader = nullptr;
    QTreeWidget* m_lotList = nullptr;
    DrawingCanvas* m_canvas = nullptr;
    Corva::CanvasFeed m_canvasFeed;
    QTreeWidget* m_recentList = nullptr;
    QLabel* m_measureIndicator = nullptr;
    QAction* m_saveAction = nullptr;
    QAction* m_saveAsAction = nullptr;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    bool m_refreshingTabs = false;
};
