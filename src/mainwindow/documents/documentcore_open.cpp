#include "mainwindow/documents/documentcore.h"

#include "app/appconfig.h"
#include "mainwindow/documents/canvassession.h"
#include "mainwindow/documents/documentfiles.h"
#include "mainwindow/documents/projectwritelock.h"
#include "model/measure/measurepublishing.h"
#include "uikit/progresssheet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLocale>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace Corva {

namespace {

QString countText(qsizetype n, const QString& one, const QString& many, bool spanishGrouping)
{
    if (n == 1) {
        return one;
    }
    const QString number =
        spanishGrouping ? QLocale(QLocale::Spanish).toString(qlonglong(n)) : QString::number(n);
    return many.arg(number);
}

QString timeText(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        return {};
    }
    return info.lastModified().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// What the user is told after an open that had to repair something: the fallback to the
// backup (and where the damaged file went) and lots whose annotation data was dropped.
QString openNotice(const ProjectFileOpenResult& report)
{
    QStringList parts;
    if (report.fromBackup && !report.message.isEmpty()) {
        parts << report.message;
    }
    if (report.lotsWithBadAnnotations > 0) {
        parts << (report.lotsWithBadAnnotations == 1
                      ? QStringLiteral("Un lote tenía datos de rotulación ilegibles; se abrió sin "
                                       "su rotulación manual.")
                      : QStringLiteral("%1 lotes tenían datos de rotulación ilegibles; se abrieron "
                                       "sin su rotulación manual.")
                            .arg(report.lotsWithBadAnnotations));
    }
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace

int DocumentCore::openProjectPaths(const QStringList& paths)
{
    int opened = 0;
    for (const QString& path : paths) {
        if (path.isEmpty()) {
            continue;
        }
        if (opened > 0 && ProgressSheet::active()) {
            ProgressSheet::waitUntil([] { return ProgressSheet::active() == nullptr; });
        }
        if (!openProjectPathInTab(path, true)) {
            break;
        }
        ++opened;
    }
    return opened;
}

bool DocumentCore::openProjectPathInTab(const QString& path, bool allowRecovery)
{
    if (path.trimmed().isEmpty()) {
        return false;
    }
    const QString existing = documentIdForPath(path);
    if (!existing.isEmpty()) {
        if (existing == activeDocumentId()) {
            m_host->showCanvasView();
            m_host->showStatusMessage(
                QStringLiteral("%1 ya está abierto.").arg(QFileInfo(path).fileName()), 3000);
            return true;
        }
        return switchToDocument(existing);
    }
    if (activeDocumentIsPristineEmpty()) {
        return loadProjectIntoMainCanvas(path, allowRecovery, false);
    }
    if (openEmptyDocument().isEmpty()) {
        return false;
    }
    if (!loadProjectIntoMainCanvas(path, allowRecovery, false)) {
        closeActiveDocument(true);
        return false;
    }
    return true;
}

bool DocumentCore::maybeRecoverAutoSave(const QString& path)
{
    if (path.isEmpty()) {
        return false;
    }
    const QString copy = autoSavePathFor(path);
    const QFileInfo copyInfo(copy);
    if (!copyInfo.exists()) {
        return false;
    }
    // While another instance has the project open, the copy is that instance's live
    // autosave: it is neither offered here nor deleted.
    if (!acquireProjectWriteLock(path)) {
        return false;
    }
    const QFileInfo projectInfo(path);
    if (projectInfo.exists() && copyInfo.lastModified() <= projectInfo.lastModified()) {
        removeAutoSaveFiles(copy);
        return false;
    }
    const QString text =
        QStringLiteral("Se encontró una copia de seguridad automática más reciente que el "
                       "proyecto guardado:\n\n  Proyecto:  %1 (%2)\n  Autosave:  %3 (%4)\n\n"
                       "¿Desea abrir la copia de seguridad? Si elige \"No\", se descartará.")
            .arg(projectInfo.fileName(), timeText(path), copyInfo.fileName(), timeText(copy));
    const auto answer = m_prompts->question(QStringLiteral("Recuperar copia de seguridad"), text,
                                            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer == QMessageBox::Yes) {
        return true;
    }
    removeAutoSaveFiles(copy);
    return false;
}

void DocumentCore::takeWriteLockAtLoad(const QString& path)
{
    ProjectSessionState& session = active.sessionState;
    session.projectWriteLock.reset();
    if (path.isEmpty()) {
        session.projectLockedElsewhere = false;
        return;
    }
    session.projectWriteLock = acquireProjectWriteLock(path);
    session.projectLockedElsewhere = session.projectWriteLock == nullptr;
    if (!session.projectLockedElsewhere) {
        return;
    }
    const qint64 pid = projectWriteLockHolderPid(path);
    const QString who = pid >= 1 ? QStringLiteral(" (PID %1)").arg(pid) : QString();
    m_host->showBanner(QStringLiteral("Este proyecto ya está abierto en otra instancia de "
                                      "Corvantis%1. Puede verlo, pero si edita y guarda aquí "
                                      "podría pisar los cambios de la otra ventana.")
                           .arg(who),
                       BannerKind::Warning, 8000, QString());
}

bool DocumentCore::tryTakeProjectWriteLock(const QString& path)
{
    active.sessionState.projectWriteLock.reset();
    if (path.isEmpty()) {
        return true;
    }
    active.sessionState.projectWriteLock = acquireProjectWriteLock(path);
    return active.sessionState.projectWriteLock != nullptr;
}

void DocumentCore::releaseProjectWriteLock()
{
    active.sessionState.projectWriteLock.reset();
    active.sessionState.projectLockedElsewhere = false;
}

bool DocumentCore::loadProjectIntoMainCanvas(const QString& path, bool allowRecovery, bool reload,
                                             bool fromControlPath)
{
    if (path.isEmpty()) {
        return false;
    }
    if (saveInProgress) {
        m_host->showStatusMessage(QStringLiteral("Guardando, por favor espere..."), 2000);
        return false;
    }
    if (activeOpenProgress) {
        return false;
    }
    if (pathOpenInOtherDocument(path)) {
        const bool switched = switchToDocument(documentIdForPath(path));
        if (!switched || !reload) {
            return switched;
        }
    }
    // A reload asked for by the control endpoint replaces the document the user sees: never
    // over unsaved edits without the user's word.
    if (fromControlPath && active.project.modified) {
        const auto answer = m_prompts->question(
            QStringLiteral("Cambios sin guardar"),
            QStringLiteral("El asistente quiere volver a cargar «%1» desde el disco. Se perderán "
                           "los cambios sin guardar de este proyecto.\n\n¿Volver a cargarlo?")
                .arg(QFileInfo(path).fileName()),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            return false;
        }
    }

    QString readingPath = path;
    bool fromAutosave = false;
    if (allowRecovery && maybeRecoverAutoSave(path)) {
        readingPath = autoSavePathFor(path);
        fromAutosave = true;
    }

    DocumentSwitchBlocker blocker(this);
    ProjectOpenProgress progress;
    activeOpenProgress = &progress;
    struct ClearProgress
    {
        DocumentCore* core;
        ~ClearProgress() { core->activeOpenProgress = nullptr; }
    } clearProgress{this};

    if (QWidget* host = m_host->progressSheetHost()) {
        auto* sheet = new ProgressSheet(ProgressSheet::hostFor(host), ProgressSheet::Regular);
        progress.sheet = sheet;
        sheet->setIcon(ProgressSheet::ProjectFile);
        sheet->setAction(QStringLiteral("Abriendo proyecto"));
        sheet->setDoneAction(QStringLiteral("Proyecto abierto"));
        sheet->setFile(path, false);
        sheet->setVeil(m_host->documentViewCurrent());
        const QString size = ProgressSheet::fileSizeText(QFileInfo(readingPath).size());
        sheet->setSteps({{QStringLiteral("Leyendo archivo"),
                          fromAutosave ? QStringLiteral("%1 · copia recuperada").arg(size) : size,
                          0.3},
                         {QStringLiteral("Lotes y geometría base"), QString(), 0.25},
                         {QStringLiteral("Capas y estilos"), QString(), 0.15},
                         {QStringLiteral("Vista y láminas"), QString(), 0.3}});
        sheet->begin();
    }

    struct ReadResult
    {
        Project project;
        ProjectFileOpenResult report;
        bool ok = false;
    };
    auto result = std::make_shared<ReadResult>();
    QFuture<void> future = QtConcurrent::run([result, readingPath] {
        try {
            result->ok = result->project.loadFromJson(readingPath, &result->report);
        } catch (...) {
            result->ok = false;
        }
    });
    ProgressSheet::waitUntil([&future] { return future.isFinished(); });
    future.waitForFinished();

    if (progress.sheet && progress.sheet->cancelRequested()) {
        progress.sheet->finishCancelled();
        m_host->showStatusMessage(
            QStringLiteral("Apertura cancelada: %1").arg(QFileInfo(path).fileName()), 3000);
        return false;
    }
    if (!result->ok) {
        if (progress.sheet) {
            progress.sheet->finishError(
                QStringLiteral("No se pudo abrir el proyecto"),
                QStringLiteral("%1 está dañado o no es un proyecto de Corvantis. No se cambió "
                               "nada.")
                    .arg(QFileInfo(readingPath).fileName()),
                QDir::toNativeSeparators(readingPath));
        } else {
            m_prompts->critical(QStringLiteral("Error"),
                                QStringLiteral("No se pudo abrir el proyecto:\n%1").arg(readingPath));
        }
        return false;
    }
    const ProjectFileOpenResult report = result->report;
    Project loaded = std::move(result->project);
    result.reset();
    return applyLoadedProject(path, fromAutosave, std::move(loaded), report, progress);
}

bool DocumentCore::applyLoadedProject(const QString& path, bool fromAutosave, Project&& loaded,
                                      const ProjectFileOpenResult& report,
                                      ProjectOpenProgress& progress)
{
    // The step list now that the content is known.
    QStringList summary;
    summary << countText(loaded.poligonos_data.size(), QStringLiteral("1 lote"),
                         QStringLiteral("%1 lotes"), true);
    const qsizetype entities = loaded.lineas_data.size() + loaded.puntos_topograficos.size()
                               + loaded.polylines_data.size() + loaded.textos_cad_data.size();
    if (entities >= 1) {
        summary << countText(entities, QStringLiteral("1 entidad"), QStringLiteral("%1 entidades"),
                             true);
    }
    progress.rasters.clear();
    for (int i = 0; i < loaded.ortomosaicos_data.size(); ++i) {
        progress.rasters.append({ProjectOpenProgress::Kind::Orthomosaic, i,
                                 loaded.ortomosaicos_data.at(i).source_path, -1});
    }
    for (int i = 0; i < loaded.terrain_rasters.size(); ++i) {
        progress.rasters.append({ProjectOpenProgress::Kind::ElevationModel, i,
                                 loaded.terrain_rasters.at(i).source_path, -1});
    }
    for (int i = 0; i < loaded.point_cloud_layers.size(); ++i) {
        progress.rasters.append({ProjectOpenProgress::Kind::PointCloud, i,
                                 loaded.point_cloud_layers.at(i).source_path, -1});
    }
    progress.grouped = progress.rasters.size() >= 4;
    const bool withRasters = !progress.rasters.isEmpty();
    QList<ProgressSheetStep> steps;
    const QString layersText = countText(loaded.capas.size(), QStringLiteral("1 capa"),
                                         QStringLiteral("%1 capas"), false);
    steps.append({QStringLiteral("Lotes y geometría base"), summary.join(QStringLiteral(" · ")),
                  withRasters ? 0.08 : 0.25});
    steps.append({QStringLiteral("Capas y estilos"), layersText, withRasters ? 0.05 : 0.15});
    if (progress.grouped) {
        const int step = int(steps.size()) + 1;
        for (auto& raster : progress.rasters) {
            raster.step = step;
        }
        steps.append({QStringLiteral("Ráster del proyecto"),
                      QStringLiteral("%1 archivos").arg(progress.rasters.size()), 0.45});
    } else {
        for (auto& raster : progress.rasters) {
            raster.step = int(steps.size()) + 1;
            const QFileInfo info(raster.path);
            const QString title =
                raster.kind == ProjectOpenProgress::Kind::Orthomosaic ? QStringLiteral("Ortomosaico")
                : raster.kind == ProjectOpenProgress::Kind::ElevationModel
                    ? QStringLiteral("Modelo de elevación")
                    : QStringLiteral("Nube de puntos");
            const QString detail =
                info.fileName() + QStringLiteral(" · ")
                + (info.isFile() ? ProgressSheet::fileSizeText(info.size())
                                 : QStringLiteral("no encontrado"));
            steps.append({title, detail, 0.45 / double(progress.rasters.size())});
        }
    }
    const qsizetype sheets = loaded.layout_designs.size();
    const QString sheetsText = sheets == 0 ? QStringLiteral("sin láminas")
                               : sheets == 1 ? QStringLiteral("1 lámina")
                                             : QStringLiteral("%1 láminas").arg(sheets);
    progress.viewStep = int(steps.size()) + 1;
    steps.append({QStringLiteral("Vista y láminas"), sheetsText, withRasters ? 0.12 : 0.3});
    if (progress.sheet) {
        progress.sheet->replaceStepsFrom(1, steps);
        progress.sheet->setDoneSummary(
            QStringList{summary.first(), layersText, sheetsText}.join(QStringLiteral(", ")));
        progress.sheet->startStep(1, QString());
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    // The project enters the window.
    active.project = std::move(loaded);
    publishMeasure();
    refreshArcLinderoLengthsAfterLoad(active.project,
                                      AppConfig::instance()->formatConfig().decimales_distancia);
    active.sessionState.aiConversation = QJsonObject();
    active.projectInstanceId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QJsonObject storedUiState = active.project.ui_state;
    m_host->resetSessionForProject();
    active.project.project_file_path = path;
    takeWriteLockAtLoad(path);
    cleanOrphanTempFiles(QFileInfo(path).absolutePath(), 1);
    const auto settleModified = [this, fromAutosave] {
        if (fromAutosave) {
            active.project.markDirty(ModelChange::All);
        } else {
            active.project.modified = false;
        }
    };
    settleModified();
    if (progress.sheet) {
        progress.sheet->startStep(2, QString());
    }
    m_host->applyProjectUiState();
    syncOperationModeFromProject(true);
    active.selectedLotIndices.clear();
    active.project.active_lot_index = -1;
    active.activeBaseGeometryIndex = -1;
    active.activePolylineIndex = -1;
    active.activeProjectTextIndex = -1;
    if (progress.rasters.isEmpty()) {
        progress.enterView();
    }
    restoreMainCanvasSession(active, storedUiState);
    m_host->restoreMainCanvasSession(storedUiState);
    m_host->syncUiFromProject();
    storeUiState(active.project, true);
    progress.enterView();
    settleModified();
    clearUndoHistory();
    m_host->showStatusMessage(
        QStringLiteral("Proyecto abierto: %1").arg(QFileInfo(path).fileName()), 5000);
    m_host->promoteRecentProject(path);
    m_host->showCanvasView();
    m_host->updateWindowTitle();
    if (progress.sheet) {
        progress.sheet->refreshBackdropAfterNextFrame();
        if (!progress.failedNames.isEmpty()) {
            progress.sheet->finishError(progress.failureTitle(), progress.failureMessage(),
                                        progress.failureDetails.join(QStringLiteral("\n")));
        } else if (progress.sheet->cancelRequested()) {
            progress.sheet->finishCancelled();
        } else {
            progress.sheet->finishSuccess();
        }
    }
    const QString notice = openNotice(report);
    if (!notice.isEmpty()) {
        m_prompts->warning(QStringLiteral("Proyecto recuperado"), notice);
    }
    if (active.project.loadedFileIsNewerThanApp()) {
        m_host->showBanner(
            QStringLiteral("Este proyecto fue creado por una versión más reciente de Corvantis "
                           "(v%1). Puede abrirse, pero guardarlo desde esta versión (v%2) podría "
                           "descartar datos del formato nuevo. Actualice Corvantis para editarlo "
                           "con seguridad.")
                .arg(active.project.version_origen_guardado, Project::currentSavedVersion()),
            BannerKind::Warning, 8000, QString());
    }
    return true;
}

} // namespace Corva
