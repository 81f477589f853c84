#include "mainwindow/mainwindow.h"

#include "canvas/drawingcanvas.h"

#include "app/appconfig.h"
#include "mainwindow/documents/documentfiles.h"
#include "mainwindow/helpcards.h"
#include "mainwindow/recentprojects.h"
#include "mainwindow/windowdefaults.h"
#include "mainwindow/windowprompts.h"
#include "model/measure/measurepublishing.h"
#include "uikit/dialogtitlebar.h"
#include "uikit/msgbox.h"
#include "uikit/progresssheet.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QOpenGLContext>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>
#include <QUuid>
#include <QVBoxLayout>

#include <utility>

namespace {

// Whether the platform can give the model canvas an OpenGL context. A visible QOpenGLWidget
// without one brings the whole window down at its first repaint (the offscreen platform, a
// display without GL), so the document page then shows the lot list alone.
bool openGlAvailable()
{
    static const bool available = [] {
        QOpenGLContext context;
        return context.create();
    }();
    return available;
}


const QSet<QString>& droppableExtensions()
{
    static const QSet<QString> set = {
        QStringLiteral("dxf"),  QStringLiteral("dwg"),     QStringLiteral("shp"),
        QStringLiteral("gpkg"), QStringLiteral("kml"),     QStringLiteral("kmz"),
        QStringLiteral("tif"),  QStringLiteral("tiff"),    QStringLiteral("geotiff"),
        QStringLiteral("gtif"), QStringLiteral("ecw"),     QStringLiteral("las"),
        QStringLiteral("laz"),  QStringLiteral("ply"),     QStringLiteral("pts"),
        QStringLiteral("cvx"),  QStringLiteral("cvq"),     QStringLiteral("json"),
        QStringLiteral("csv"),  QStringLiteral("txt")};
    return set;
}

bool isGeoPackage(const QFileInfo& info)
{
    return info.suffix().compare(QStringLiteral("gpkg"), Qt::CaseInsensitive) == 0
           || info.completeSuffix().compare(QStringLiteral("gpkg.zip"), Qt::CaseInsensitive) == 0;
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("cvMainWindow"));
    setAcceptDrops(true);
    // The naming and polyline settings live here until their panels exist; there is no model
    // canvas yet, so its style keys are carried over untouched.
    m_uiMembers.generalNaming = Corva::defaultGeneralNaming(Corva::AppConfig::instance()->boundaryNamingMode);
    m_uiMembers.polylineAnnotation = Corva::PolylineAnnotationState{};
    m_uiMembers.lotAnnotation = Corva::LotAnnotationStyleState{};
    m_ownPrompts = std::make_unique<Corva::WindowPrompts>(this);
    m_prompts = m_ownPrompts.get();
    m_core = new Corva::DocumentCore(this, m_prompts, this);
    m_recentProjects = Corva::loadRecentProjects();

    Corva::seedWindowDefaults(m_core->project());
    m_core->active.sessionState.untitledName = m_core->nextUntitledDocumentName();
    installerLauncher = [](const QString& path, QString* error) {
        if (QProcess::startDetached(path, {})) {
            return true;
        }
        if (error) {
            *error = QStringLiteral("No se pudo iniciar el instalador:\n%1").arg(path);
        }
        return false;
    };

    buildCentralArea();
    buildMenus();
    statusBar();
    updateMenuStates();
    syncUiFromProject();
    updateWindowTitle();
    m_core->activeDocumentId();
    qInfo().noquote() << QStringLiteral(
        "[VoviZuzozur] deshabilitado (defina CORVANTIS_LIVE_PORT o use --live-control)");
    QTimer::singleShot(0, this, &MainWindow::revealAfterStartup);
    showStartPage();
}

MainWindow::~MainWindow()
{
    // The core waits for its writes and releases its documents (and their locks) first.
    delete m_core;
    m_core = nullptr;
}

void MainWindow::setPrompts(Corva::DocumentPrompts* prompts)
{
    m_prompts = prompts ? prompts : m_ownPrompts.get();
    delete m_core;
    m_core = new Corva::DocumentCore(this, m_prompts, this);
    m_core->active.sessionState.untitledName = m_core->nextUntitledDocumentName();
    m_core->activeDocumentId();
    syncUiFromProject();
}

// --- Building ---

void MainWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("Archivo"));
    file->addAction(QStringLiteral("Nuevo proyecto"), QKeySequence::New, this,
                    &MainWindow::onNewProject);
    file->addAction(QStringLiteral("Abrir..."), QKeySequence::Open, this,
                    &MainWindow::onOpenProject);
    file->addSeparator();
    m_saveAction = file->addAction(QStringLiteral("Guardar"), QKeySequence::Save, this,
                                   &MainWindow::onSave);
    m_saveAsAction = file->addAction(QStringLiteral("Guardar Como..."), QKeySequence::SaveAs,
                                     this, &MainWindow::onSaveAs);
    file->addSeparator();
    file->addAction(QStringLiteral("Cerrar proyecto"), QKeySequence::Close, this,
                    &MainWindow::onCloseDocumentShortcut);
    file->addAction(QStringLiteral("Salir"), QKeySequence::Quit, this, &QWidget::close);
    const auto shortcut = [this](const QKeySequence& keys, auto slot) {
        auto* action = new QAction(this);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
    };
    shortcut(QKeySequence(Qt::META | Qt::Key_Tab), [this] { switchToAdjacentDocument(1); });
    shortcut(QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_Backtab),
             [this] { switchToAdjacentDocument(-1); });
    shortcut(QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_Tab),
             [this] { switchToAdjacentDocument(-1); });
    QMenu* edit = menuBar()->addMenu(QStringLiteral("Editar"));
    m_undoAction =
        edit->addAction(QStringLiteral("Deshacer"), QKeySequence::Undo, this, &MainWindow::onUndo);
    m_redoAction =
        edit->addAction(QStringLiteral("Rehacer"), QKeySequence::Redo, this, &MainWindow::onRedo);
    QMenu* measure = menuBar()->addMenu(QStringLiteral("Medidas"));
    measure->addAction(QStringLiteral("Medidas planas"), this,
                       [this] { applyProjectMeasureMode(Corva::MeasureMode::Planar); });
    measure->addAction(QStringLiteral("Medidas geodésicas"), this,
                       [this] { applyProjectMeasureMode(Corva::MeasureMode::Geodesic); });
    QMenu* help = menuBar()->addMenu(QStringLiteral("Ayuda"));
    help->addAction(QStringLiteral("Acerca de Corvantis Pro"), this, &MainWindow::onAbout);
    help->addAction(QStringLiteral("Diagnóstico del sistema"), this,
                    &MainWindow::onSystemDiagnostics);
}

void MainWindow::buildCentralArea()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_tabBar = new QTabBar(central);
    m_tabBar->setObjectName(QStringLiteral("documentTabBar"));
    m_tabBar->setTabsClosable(true);
    m_tabBar->setExpanding(false);
    m_tabBar->setDocumentMode(true);
    layout->addWidget(m_tabBar);
    connect(m_tabBar, &QTabBar::tabBarClicked, this, [this](int index) {
        if (m_refreshingTabs || m_core->documentTabActionsBusy || index < 0) {
            return;
        }
        const QString id = m_tabBar->tabData(index).toString();
        if (id == m_core->activeDocumentId()) {
            showCanvasView();
        } else {
            switchToDocument(id);
        }
        refreshDocumentTabs();
    });
    connect(m_tabBar, &QTabBar::tabCloseRequested, this, [this](int index) {
        if (!m_core->documentTabActionsBusy) {
            closeDocumentById(m_tabBar->tabData(index).toString());
        }
    });

    m_tabBar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tabBar, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const int index = m_tabBar->tabAt(pos);
        if (index >= 0) {
            showDocumentTabContextMenu(m_tabBar->tabData(index).toString(),
                                       m_tabBar->mapToGlobal(pos));
        }
    });

    m_banner = new QLabel(central);
    m_banner->setObjectName(QStringLiteral("notificationBanner"));
    m_banner->setWordWrap(true);
    m_banner->setMargin(8);
    m_banner->hide();
    layout->addWidget(m_banner);
    m_bannerTimer = new QTimer(this);
    m_bannerTimer->setSingleShot(true);
    connect(m_bannerTimer, &QTimer::timeout, m_banner, &QWidget::hide);

    m_stack = new QStackedWidget(central);
    layout->addWidget(m_stack, 1);

    // Start page: the recent projects and the two ways in.
    m_startPage = new QWidget(m_stack);
    m_startPage->setObjectName(QStringLiteral("startPage"));
    auto* start = new QVBoxLayout(m_startPage);
    start->setContentsMargins(48, 36, 48, 36);
    auto* title = new QLabel(QStringLiteral("<h1>Corvantis Pro</h1><p>Ingeniería Topográfica</p>"),
                             m_startPage);
    start->addWidget(title);
    auto* buttons = new QHBoxLayout;
    auto* newButton = new QPushButton(QStringLiteral("Nuevo proyecto"), m_startPage);
    auto* openButton = new QPushButton(QStringLiteral("Abrir proyecto..."), m_startPage);
    connect(newButton, &QPushButton::clicked, this, &MainWindow::onNewProject);
    connect(openButton, &QPushButton::clicked, this, &MainWindow::onOpenProject);
    buttons->addWidget(newButton);
    buttons->addWidget(openButton);
    buttons->addStretch(1);
    start->addLayout(buttons);
    start->addWidget(new QLabel(QStringLiteral("<b>Proyectos recientes</b>"), m_startPage));
    m_recentList = new QTreeWidget(m_startPage);
    m_recentList->setHeaderLabels({QStringLiteral("Proyecto"), QStringLiteral("Carpeta")});
    m_recentList->setRootIsDecorated(false);
    connect(m_recentList, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { openRecentProjectFromMenu(item->data(0, Qt::UserRole).toString()); });
    start->addWidget(m_recentList, 1);
    m_stack->addWidget(m_startPage);

    // Document page: the model canvas, with the project's lots and their measured figures
    // beside it.
    m_documentPage = new QWidget(m_stack);
    m_documentPage->setObjectName(QStringLiteral("documentPage"));
    auto* doc = new QVBoxLayout(m_documentPage);
    m_documentHeader = new QLabel(m_documentPage);
    m_documentHeader->setObjectName(QStringLiteral("documentHeader"));
    doc->addWidget(m_documentHeader);
    m_lotList = new QTreeWidget(m_documentPage);
    m_lotList->setObjectName(QStringLiteral("lotList"));
    m_lotList->setHeaderLabels({QStringLiteral("Lote"), QStringLiteral("Propietario"),
                                QStringLiteral("Área (m²)"), QStringLiteral("Perímetro (m)"),
                                QStringLiteral("Vértices")});
    m_lotList->setRootIsDecorated(false);
    m_lotList->setUniformRowHeights(true);
    auto* split = new QSplitter(Qt::Horizontal, m_documentPage);
    if (openGlAvailable()) {
        m_canvas = new DrawingCanvas(split);
        m_canvas->setObjectName(QStringLiteral("mainCanvas"));
        split->addWidget(m_canvas);
    } else {
        qWarning().noquote()
            << QStringLiteral("[CanvasGL] sin OpenGL: el documento se muestra sin lienzo");
    }
    m_lotList->setParent(split);
    split->addWidget(m_lotList);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    doc->addWidget(split, 1);
    m_stack->addWidget(m_documentPage);

    setCentralWidget(central);
}

// --- Lifecycle ---

void MainWindow::revealAfterStartup()
{
    if (!m_revealPending) {
        return;
    }
    m_revealPending = false;
    if (startMaximized) {
        showMaximized();
    } else {
        show();
    }
    raise();
    activateWindow();
    if (!m_pendingStartupFile.isEmpty()) {
        const QString path = std::exchange(m_pendingStartupFile, QString());
        QPointer<MainWindow> self(this);
        QTimer::singleShot(250, this, [self, path] {
            if (self) {
                self->openFile(path);
            }
        });
    }
}

void MainWindow::showStartPage()
{
    refreshStartPage();
    m_stack->setCurrentWidget(m_startPage);
    updateWindowTitle();
}

void MainWindow::refreshStartPage()
{
    m_recentList->clear();
    for (const QString& path : std::as_const(m_recentProjects)) {
        const QFileInfo info(path);
        auto* item = new QTreeWidgetItem(m_recentList, {info.fileName(),
                                                        QDir::toNativeSeparators(info.path())});
        item->setData(0, Qt::UserRole, path);
    }
}

void MainWindow::showCanvasView()
{
    m_stack->setCurrentWidget(m_documentPage);
    updateWindowTitle();
}

bool MainWindow::documentViewCurrent() const
{
    return !m_stack || m_stack->currentWidget() == m_documentPage;
}

QWidget* MainWindow::progressSheetHost()
{
    return isVisible() ? this : nullptr;
}

void MainWindow::flushPendingEdits()
{
    QWidget* focused = QApplication::focusWidget();
    if (focused && isAncestorOf(focused)) {
        focused->clearFocus();
    }
}

// --- Opening ---

QString MainWindow::extensionOf(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

void MainWindow::openFile(const QString& path)
{
    if (m_revealPending) {
        m_pendingStartupFile = path;
        return;
    }
    const QString extension = extensionOf(path);
    if (extension == QLatin1String("cvx") || extension == QLatin1String("cvq")
        || extension == QLatin1String("json")) {
        openProjectPathInTab(path, true);
        return;
    }
    if (droppableExtensions().contains(extension) || isGeoPackage(QFileInfo(path))) {
        // The import paths come with the import subsystem; say what is missing instead of
        // pretending to import.
        showNotificationBanner(
            QStringLiteral("La importación de archivos .%1 aún no está disponible en esta "
                           "versión.")
                .arg(extension),
            Corva::BannerKind::Warning, 5000);
        return;
    }
    showNotificationBanner(QStringLiteral("Formato no soportado: %1").arg(extension),
                           Corva::BannerKind::Warning, 5000);
    statusBar()->showMessage(QStringLiteral("Formato no soportado: %1").arg(extension), 5000);
}

int MainWindow::openProjectPaths(const QStringList& paths)
{
    return m_core->openProjectPaths(paths);
}

bool MainWindow::openProjectPathInTab(const QString& path, bool allowRecovery)
{
    return m_core->openProjectPathInTab(path, allowRecovery);
}

bool MainWindow::loadProjectIntoMainCanvas(const QString& path, bool allowRecovery, bool reload)
{
    return m_core->loadProjectIntoMainCanvas(path, allowRecovery, reload);
}

void MainWindow::openRecentProjectFromMenu(const QString& path)
{
    if (path.trimmed().isEmpty()) {
        return;
    }
    if (!QFileInfo::exists(path)) {
        m_prompts->warning(QStringLiteral("Archivo no encontrado"),
                           QStringLiteral("El proyecto ya no existe en:\n%1").arg(path));
        m_recentProjects.removeAll(path);
        Corva::saveRecentProjects(m_recentProjects);
        refreshStartPage();
        return;
    }
    if (!openProjectPathInTab(path, true) && !QFileInfo::exists(path)) {
        m_recentProjects.removeAll(path);
        Corva::saveRecentProjects(m_recentProjects);
        refreshStartPage();
    }
}

bool MainWindow::switchToDocument(const QString& id)
{
    return m_core->switchToDocument(id);
}

QString MainWindow::openEmptyDocument()
{
    return m_core->openEmptyDocument();
}

bool MainWindow::ensureVisibleProjectForImport()
{
    if (documentViewCurrent()) {
        return true;
    }
    if (!m_core->activeDocumentIsPristineEmpty() && openEmptyDocument().isEmpty()) {
        return false;
    }
    showCanvasView();
    return true;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile()) {
            continue;
        }
        const QFileInfo info(url.toLocalFile());
        if (droppableExtensions().contains(info.suffix().toLower()) || isGeoPackage(info)) {
            event->acceptProposedAction();
            return;
        }
    }
}

void MainWindow::dropEvent(QDropEvent* event)
{
    QStringList files;
    QStringList projects;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile()) {
            continue;
        }
        const QString path = url.toLocalFile();
        files << path;
        const QString ext = QFileInfo(path).suffix().toLower();
        if (ext == QLatin1String("cvx") || ext == QLatin1String("cvq")) {
            projects << path;
        }
    }
    if (projects.size() >= 2) {
        openProjectPaths(projects);
    } else if (projects.size() == 1) {
        openFile(projects.first());
    } else if (!files.isEmpty() && ensureVisibleProjectForImport()) {
        openFile(files.first());
    }
    event->acceptProposedAction();
}

// --- Saving ---

void MainWindow::onSave()
{
    m_core->onSave();
}

void MainWindow::onSaveAs()
{
    m_core->onSaveAs();
}

void MainWindow::performAutoSave()
{
    m_core->performAutoSave();
}

void MainWindow::refreshAutoSaveTimer()
{
    m_core->refreshAutoSaveTimer();
}

// --- Document tabs ---

bool MainWindow::populateDocumentTabContextMenu(QMenu* menu, const QString& id)
{
    const Corva::DocumentSlot* slot = m_core->slotForDocument(id);
    if (!menu || !slot) {
        return false;
    }
    const QString path = QDir::toNativeSeparators(slot->project.project_file_path);
    menu->addAction(QStringLiteral("Nuevo proyecto"), this, &MainWindow::onNewProject);
    menu->addAction(QStringLiteral("Abrir…"), this, &MainWindow::onOpenProject);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Guardar"), this, [this, id] {
        if (id != m_core->activeDocumentId() && !switchToDocument(id)) {
            return;
        }
        onSave();
    });
    menu->addAction(QStringLiteral("Guardar todo"), this, [this] {
        m_core->waitForDocumentWrites();
        const QStringList ids = m_core->documentIds;
        for (const QString& each : ids) {
            Corva::ParkedDocument* parked = m_core->parkedDocumentById(each);
            if (parked && parked->slot.project.modified
                && m_core->saveParkedDocumentInPlace(*parked) < 0) {
                return;
            }
        }
        if (m_core->project().modified) {
            m_core->saveActiveDocumentAndWait();
        }
    });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Cerrar"), this, [this, id] { closeDocumentById(id); });
    QAction* others = menu->addAction(QStringLiteral("Cerrar los demás"), this, [this, id] {
        QStringList rest = m_core->documentIds;
        rest.removeAll(id);
        closeDocumentsBatch(rest);
        if (id != m_core->activeDocumentId() && m_core->parkedDocumentById(id)) {
            switchToDocument(id);
        }
    });
    others->setEnabled(!m_core->parkedDocuments.empty());
    menu->addAction(QStringLiteral("Cerrar todos"), this,
                    [this] { closeDocumentsBatch(m_core->documentIds); });
    menu->addSeparator();
    QAction* copy = menu->addAction(QStringLiteral("Copiar ruta"), this, [path] {
        QGuiApplication::clipboard()->setText(path);
    });
    copy->setEnabled(!path.isEmpty());
    QAction* reveal = menu->addAction(QStringLiteral("Mostrar en la carpeta"), this, [path] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
    });
    reveal->setEnabled(!path.isEmpty());
    return true;
}

void MainWindow::showDocumentTabContextMenu(const QString& id, const QPoint& globalPos)
{
    QMenu menu;
    if (populateDocumentTabContextMenu(&menu, id)) {
        menu.exec(globalPos);
    }
}

void MainWindow::switchToNextDocument()
{
    const QString target =
        Corva::adjacentDocumentId(m_core->documentIds, m_core->activeDocumentId(), 1);
    if (!target.isEmpty()) {
        switchToDocument(target);
    }
}

void MainWindow::switchToAdjacentDocument(int step)
{
    if (m_core->documentTabActionsBusy || m_core->documentIds.size() < 2) {
        return;
    }
    if (!documentViewCurrent()) {
        showCanvasView();
        return;
    }
    switchToDocument(
        Corva::adjacentDocumentId(m_core->documentIds, m_core->activeDocumentId(), step));
}

void MainWindow::onCloseDocumentShortcut()
{
    if (!documentViewCurrent() || m_core->documentTabActionsBusy) {
        return;
    }
    onCloseDocument();
}

// --- Closing ---

bool MainWindow::closeActiveDocument(bool force)
{
    return m_core->closeActiveDocument(force);
}

bool MainWindow::closeDocumentById(const QString& id)
{
    return m_core->closeDocumentById(id);
}

void MainWindow::closeDocumentsBatch(const QStringList& ids)
{
    m_core->closeDocumentsBatch(ids);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!m_closingForUpdate) {
        QPointer<MainWindow> self(this);
        if (!m_core->confirmCloseDocuments(m_core->documentIds, [self] {
                if (self) {
                    self->close();
                }
            })) {
            event->ignore();
            return;
        }
    }
    m_core->waitForDocumentWrites();
    m_core->destroyParkedDocuments();
    event->accept();
}

// --- Commands ---

void MainWindow::onNewProject()
{
    if (m_core->activeDocumentIsPristineEmpty()) {
        showCanvasView();
        return;
    }
    openEmptyDocument();
}

void MainWindow::onOpenProject()
{
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Abrir Proyecto"), QString(),
        QStringLiteral("Proyecto Corvantis (*.cvx *.cvq);;JSON Legacy (*.json);;Todos los archivos "
                       "(*)"));
    if (!path.isEmpty()) {
        openFile(path);
    }
}

void MainWindow::onCloseDocument()
{
    closeDocumentById(m_core->activeDocumentId());
    if (m_core->parkedDocuments.empty() && m_core->activeDocumentIsPristineEmpty()) {
        showStartPage();
    }
}

void MainWindow::onUndo()
{
    m_core->undo();
}

void MainWindow::onRedo()
{
    m_core->redo();
}

void MainWindow::pushUndoState()
{
    m_core->pushUndoState();
}

void MainWindow::applyProjectMeasureMode(Corva::MeasureMode mode)
{
    m_core->applyProjectMeasureMode(mode);
}

// --- Synchronisation ---

void MainWindow::syncUiFromProject()
{
    QElapsedTimer clock;
    clock.start();
    m_core->syncOperationModeFromProject(false);
    Corva::Project& p = m_core->project();
    p.ensureLayerRegistryCoversEntities();
    refreshDocumentView();
    updateWindowTitle();
    updateMenuStates();
    if (p.layout_designs.isEmpty()) {
        Corva::LayoutEntry entry;
        entry.name = QStringLiteral("Layout 1");
        p.addLayoutEntry(entry);
    }
    const qint64 ms = clock.elapsed();
    if (ms >= 9) {
        qInfo().noquote() << QStringLiteral("[PerfCad] syncUiFromProject %1 ms").arg(ms);
    }
}

void MainWindow::refreshDocumentView()
{
    if (!m_lotList) {
        return;
    }
    const Corva::Project& p = m_core->project();
    m_documentHeader->setText(
        QStringLiteral("<b>%1</b> — %2 · %3")
            .arg(Corva::documentDisplayName(p, m_core->active.sessionState.untitledName)
                     .toHtmlEscaped(),
                 p.poligonos_data.size() == 1
                     ? QStringLiteral("1 lote")
                     : QStringLiteral("%1 lotes").arg(p.poligonos_data.size()),
                 p.capas.size() == 1 ? QStringLiteral("1 capa")
                                     : QStringLiteral("%1 capas").arg(p.capas.size())));
    m_lotList->setUpdatesEnabled(false);
    m_lotList->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(p.poligonos_data.size());
    const QLocale spanish(QLocale::Spanish);
    for (const Corva::Lot& lot : p.poligonos_data) {
        items << new QTreeWidgetItem(
            {lot.display_name, lot.report_data.propietario.trimmed(),
             spanish.toString(Corva::reportedLotArea(p, lot), 'f', 2),
             spanish.toString(Corva::reportedLotPerimeter(p, lot), 'f', 2),
             QString::number(lot.vertices.size())});
    }
    m_lotList->addTopLevelItems(items);
    m_lotList->setUpdatesEnabled(true);
    if (m_canvas) {
        const QString documentKey =
            m_core->activeDocumentId() + QLatin1Char('\n') + p.project_file_path;
        const bool otherDocument = m_canvasFeed.take(p, documentKey);
        m_canvasFeed.pushTo(*m_canvas);
        if (otherDocument) {
            m_canvas->zoomToFit();
        }
    }
}

void MainWindow::updateMenuStates()
{
    if (!m_saveAction) {
        return;
    }
    const Corva::Project& p = m_core->project();
    const bool saveable = Corva::projectHasSaveableData(p) || !p.project_file_path.isEmpty();
    m_saveAction->setEnabled(saveable);
    m_saveAsAction->setEnabled(saveable);
    m_undoAction->setEnabled(!m_core->active.undoHistory.isEmpty());
    m_redoAction->setEnabled(!m_core->active.redoHistory.isEmpty());
}

void MainWindow::updateWindowTitle()
{
    const Corva::Project& p = m_core->project();
    if (p.project_file_path.isEmpty() && m_core->active.sessionState.untitledName.isEmpty()) {
        m_core->active.sessionState.untitledName = m_core->nextUntitledDocumentName();
    }
    QString title = QStringLiteral("Corvantis Pro %1").arg(QCoreApplication::applicationVersion());
    if (!p.project_file_path.isEmpty()) {
        title += QStringLiteral(" — %1").arg(QFileInfo(p.project_file_path).fileName());
    }
    if (p.modified) {
        title += QStringLiteral(" *");
    }
    setWindowTitle(title);
    refreshDocumentTabs();
}

void MainWindow::refreshDocumentTabs()
{
    if (!m_tabBar || !m_core) {
        return;
    }
    m_refreshingTabs = true;
    while (m_tabBar->count() > 0) {
        m_tabBar->removeTab(0);
    }
    const QString activeId = m_core->activeDocumentId();
    for (const QString& id : std::as_const(m_core->documentIds)) {
        const Corva::DocumentSlot* slot = m_core->slotForDocument(id);
        if (!slot) {
            continue;
        }
        QString title = Corva::documentDisplayName(slot->project, slot->sessionState.untitledName);
        if (slot->project.modified) {
            title += QStringLiteral(" •");
        }
        const int index = m_tabBar->addTab(title);
        m_tabBar->setTabData(index, id);
        m_tabBar->setTabToolTip(index, QDir::toNativeSeparators(slot->project.project_file_path));
        if (id == activeId) {
            m_tabBar->setCurrentIndex(index);
        }
    }
    const bool worthShowing = !m_core->parkedDocuments.empty()
                              || (!documentViewCurrent()
                                  && (!m_core->project().project_file_path.isEmpty()
                                      || m_core->project().modified
                                      || Corva::projectHasSaveableData(m_core->project())));
    m_tabBar->setVisible(worthShowing);
    m_tabBar->setEnabled(m_core->documentSwitchBlockDepth == 0 && !m_core->activeOpenProgress);
    m_refreshingTabs = false;
}

QJsonObject MainWindow::buildProjectUiState(const QJsonObject& stored)
{
    Corva::WindowUiStateMembers members = m_uiMembers;
    members.dxfTextsVisible = m_core->active.dxfTextsVisible;
    members.layersTabGroupOrder = m_core->active.layersTabGroupOrder;
    members.recentLayers = m_core->active.recentLayers;
    members.defaultCadTextStyle = m_core->active.defaultCadTextStyle;
    // The document core puts the session in.
    members.mainCanvasSession = stored.value(QStringLiteral("main_canvas_session")).toObject();
    return Corva::buildProjectUiState(stored, members);
}

int MainWindow::cancelAllPendingInteractions(const QString& reason)
{
    const int cancelled = m_pendingInteractions.cancelAll();
    const QString message = Corva::pendingInteractionsCancelledMessage(cancelled, reason);
    if (!message.isEmpty()) {
        statusBar()->showMessage(message, 4000);
    }
    return cancelled;
}

void MainWindow::resetSessionForProject()
{
    // A command waiting for a pick belongs to the project that was shown before.
    m_pendingInteractions.clearCommandFlags();
    m_pendingInteractions.contextMove = false;
    m_pendingInteractions.contextMoveStartKind.clear();
    m_pendingInteractions.contextMoveStartId.clear();
}

void MainWindow::applyProjectUiState()
{
    m_uiMembers.sheetsShowAngleLabels = Corva::anySheetShowsAngleLabels(m_core->project().layout_designs);
    // A stored style is read over the document's current one.
    m_uiMembers.defaultCadTextStyle = m_core->active.defaultCadTextStyle;
    if (Corva::applyProjectUiState(m_core->project().ui_state, m_uiMembers)) {
        // New projects start with the boundary naming mode last used; a configuration that
        // cannot be written only loses that convenience.
        Corva::AppConfig::instance()->saveLocal();
    }
    m_core->active.dxfTextsVisible = m_uiMembers.dxfTextsVisible;
    m_core->active.layersTabGroupOrder = m_uiMembers.layersTabGroupOrder;
    m_core->active.recentLayers = m_uiMembers.recentLayers;
    m_core->active.defaultCadTextStyle = m_uiMembers.defaultCadTextStyle;
    m_core->active.sessionState.mainCanvasSession = m_uiMembers.mainCanvasSession;
}

// --- Notifications ---

void MainWindow::showStatusMessage(const QString& text, int timeoutMs)
{
    statusBar()->showMessage(text, timeoutMs);
}

void MainWindow::showBanner(const QString& text, Corva::BannerKind kind, int timeoutMs,
                            const QString& filePath)
{
    QString shown = text;
    if (!filePath.isEmpty()) {
        shown += QStringLiteral("\n") + QDir::toNativeSeparators(filePath);
    }
    showNotificationBanner(shown, kind, timeoutMs);
}

void MainWindow::showNotificationBanner(const QString& text, Corva::BannerKind kind, int timeoutMs)
{
    const char* colours = kind == Corva::BannerKind::Success ? "#1F8A43"
                          : kind == Corva::BannerKind::Warning ? "#B26A00"
                                                               : "#2D5F9A";
    m_banner->setStyleSheet(
        QStringLiteral("QLabel#notificationBanner { color: #FFFFFF; background: %1; "
                       "font-weight: 600; }")
            .arg(QLatin1String(colours)));
    m_banner->setText(text);
    m_banner->show();
    m_bannerTimer->start(timeoutMs);
}

QString MainWindow::bannerText() const
{
    return m_banner && m_banner->isVisibleTo(const_cast<MainWindow*>(this)) ? m_banner->text()
                                                                           : QString();
}

void MainWindow::showMeasureIndicator(const Corva::MeasureIndicator& indicator)
{
    if (!m_measureIndicator) {
        m_measureIndicator = new QLabel(statusBar());
        m_measureIndicator->setObjectName(QStringLiteral("measureModeIndicator"));
        m_measureIndicator->setStyleSheet(QStringLiteral(
            "QLabel#measureModeIndicator { color: #FFFFFF; background: #1F8A43; border-radius: "
            "8px; padding: 1px 8px; font-size: 11px; font-weight: 600; }"));
        statusBar()->addPermanentWidget(m_measureIndicator, 0);
    }
    m_measureIndicator->setText(indicator.text);
    m_measureIndicator->setToolTip(indicator.toolTip);
    m_measureIndicator->setVisible(indicator.visible);
}

void MainWindow::promoteRecentProject(const QString& path)
{
    m_recentProjects = Corva::promotedRecentProjects(m_recentProjects, path);
    Corva::saveRecentProjects(m_recentProjects);
}

// --- Help ---

void MainWindow::onAbout()
{
    Corva::showCustomMessage(
        this, QStringLiteral("Acerca de Corvantis Pro"),
        Corva::aboutCardHtml(QCoreApplication::applicationVersion()),
        QStringLiteral("informacion"),
        {Corva::MsgCustomButton{QStringLiteral("Aceptar"), -1, 1, true}}, Qt::RichText);
}

void MainWindow::onSystemDiagnostics()
{
    const QString summary = Corva::runtimeSummaryLine();
    const QString detail = Corva::runtimeDetailText();
    QDialog dialog(this);
    dialog.resize(760, 560);
    QWidget* body = Corva::applyCorvantisTitleBar(&dialog, QStringLiteral("Diagnóstico del sistema"));
    auto* layout = new QVBoxLayout(body);
    auto* summaryBox = new QGroupBox(QStringLiteral("Resumen"), body);
    auto* summaryLabel = new QLabel(summary, summaryBox);
    summaryLabel->setWordWrap(true);
    summaryLabel->setStyleSheet(QStringLiteral("font-weight: 600; color: #1b5e20;"));
    (new QVBoxLayout(summaryBox))->addWidget(summaryLabel);
    layout->addWidget(summaryBox);
    auto* detailBox = new QGroupBox(QStringLiteral("Detalle detectado"), body);
    auto* detailText = new QPlainTextEdit(detail, detailBox);
    detailText->setReadOnly(true);
    detailText->setLineWrapMode(QPlainTextEdit::NoWrap);
    detailText->setFont(QFont(QStringLiteral("Menlo"), 11));
    (new QVBoxLayout(detailBox))->addWidget(detailText);
    layout->addWidget(detailBox, 1);
    auto* warning = new QLabel(
        QStringLiteral("Este informe describe el entorno de ejecución y las capacidades gráficas "
                       "detectadas. Antes de compartirlo, revísalo: puede contener rutas locales, "
                       "identificadores del equipo y otros datos técnicos."),
        body);
    warning->setWordWrap(true);
    warning->setStyleSheet(
        QStringLiteral("color: #8a5b00; font-size: 10px; font-weight: 600;"));
    layout->addWidget(warning);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, body);
    QPushButton* copy =
        buttons->addButton(QStringLiteral("Copiar informe"), QDialogButtonBox::ActionRole);
    connect(copy, &QPushButton::clicked, this, [this, summary, detail] {
        QGuiApplication::clipboard()->setText(Corva::systemDiagnosticsReport(summary, detail));
        statusBar()->showMessage(QStringLiteral("Diagnóstico copiado al portapapeles"), 3000);
    });
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.exec();
}

// --- Updates ---

void MainWindow::handleUpdateDownloadFinished(const QString& installerPath)
{
    m_verifiedInstaller.record(installerPath);
    statusBar()->showMessage(QStringLiteral("Instalador descargado y validado."), 4000);
}

void MainWindow::installDownloadedUpdate(const QString& installerPath)
{
    QString reason;
    if (!m_verifiedInstaller.matches(installerPath, &reason)) {
        m_prompts->warning(QStringLiteral("Actualizaciones"), reason);
        return;
    }
    QPointer<MainWindow> self(this);
    if (!m_core->confirmCloseDocuments(m_core->documentIds, [self, installerPath] {
            if (self) {
                self->installDownloadedUpdate(installerPath);
            }
        })) {
        return;
    }
    // Checked again: the questions above may have taken a while.
    if (!m_verifiedInstaller.matches(installerPath, &reason)) {
        m_prompts->warning(QStringLiteral("Actualizaciones"), reason);
        return;
    }
    QString error;
    if (!installerLauncher || !installerLauncher(m_verifiedInstaller.path(), &error)) {
        m_prompts->warning(QStringLiteral("Actualizaciones"), error);
        return;
    }
    m_closingForUpdate = true;
    close();
}
