#include "mainwindow/documents/documentcore.h"

#include "app/appconfig.h"
#include "mainwindow/documents/documentfiles.h"
#include "mainwindow/documents/projectsavesource.h"
#include "mainwindow/documents/projectwritelock.h"
#include "uikit/progresssheet.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace Corva {

namespace {

const QString kSaving = QStringLiteral("Guardando, por favor espere...");

QString nothingToSaveText()
{
    return QStringLiteral("El proyecto no tiene datos (polígonos, líneas, puntos, polilíneas, "
                          "textos, ortomosaicos, nubes o layouts).");
}

bool writeSucceeded(const ProjectFileWriteResult& result)
{
    // A newer snapshot of the same file already in place is what the user wanted written.
    return result.ok || result.superseded;
}

} // namespace

void DocumentCore::flushActiveDocumentPendingEdits()
{
    m_host->flushPendingEdits();
}

void DocumentCore::onSave()
{
    flushActiveDocumentPendingEdits();
    Project& p = active.project;
    if (!projectHasSaveableData(p)) {
        m_prompts->warning(QStringLiteral("Nada que Guardar"), nothingToSaveText());
        return;
    }
    if (p.project_file_path.isEmpty()) {
        onSaveAs();
        return;
    }
    if (saveInProgress) {
        m_host->showStatusMessage(kSaving, 2000);
        return;
    }
    ProjectSessionState& session = active.sessionState;
    if (session.projectLockedElsewhere) {
        session.projectWriteLock.reset();
        session.projectWriteLock = acquireProjectWriteLock(p.project_file_path);
        if (session.projectWriteLock) {
            session.projectLockedElsewhere = false;
        } else {
            const auto answer = m_prompts->question(
                QStringLiteral("Proyecto abierto en otra instancia"),
                QStringLiteral("Este proyecto sigue abierto en otra instancia de Corvantis. Guardar "
                               "aquí puede sobrescribir los cambios de la otra ventana.\n\n"
                               "¿Guardar de todos modos?"),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            if (answer != QMessageBox::Yes) {
                return;
            }
        }
    }
    if (p.loadedFileIsNewerThanApp()) {
        const auto answer = m_prompts->question(
            QStringLiteral("Guardar en versión anterior"),
            QStringLiteral("Este proyecto fue creado por una versión más reciente de Corvantis "
                           "(v%1). Guardarlo con esta versión (v%2) puede descartar datos del "
                           "formato nuevo de forma permanente.\n\n¿Guardar de todos modos?")
                .arg(p.version_origen_guardado, Project::currentSavedVersion()),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            return;
        }
    }
    storeUiState(p, false);
    const QString path = p.project_file_path;
    ProjectSaveSource source = projectSaveSourceFor(p, path);
    const QString documentId = activeDocumentId();
    const QString instanceId = active.projectInstanceId;
    const int previousCleanIndex = active.historyCleanIndex;
    markUndoHistoryCleanAtCurrentState();
    const std::int64_t generation = ++session.saveGeneration;
    saveInProgress = true;

    QPointer<DocumentCore> self(this);
    // The future is not kept: the completion reaches the window only through the guard.
    (void)QtConcurrent::run([self, source = std::move(source), path, documentId, instanceId,
                             previousCleanIndex, generation] {
        const ProjectFileWriteResult result =
            writeProjectFileAtomic(path, source.snapshot(path));
        const bool ok = writeSucceeded(result);
        const QString message = result.message;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, ok, message, path, documentId, instanceId, previousCleanIndex, generation] {
                if (self) {
                    self->finishSave(documentId, generation, path, instanceId,
                                     previousCleanIndex, ok, message);
                }
            },
            Qt::QueuedConnection);
    });
}

void DocumentCore::finishSave(const QString& documentId, std::int64_t generation,
                              const QString& path, const QString& instanceId,
                              int previousCleanIndex, bool ok, const QString& message)
{
    (void)instanceId;
    saveInProgress = false;
    // The document is found by its id and the generation of this save, not by the project
    // instance: an undo or redo during the write replaces the project object but it is still
    // the same document, and its clean state must follow the outcome of this write.
    DocumentSlot* slot = slotForDocument(documentId);
    const bool sameDocument = slot && slot->sessionState.saveGeneration == generation
                              && slot->project.project_file_path == path;
    const bool current = sameDocument && slot == &active;
    std::function<void()> pending = std::exchange(pendingActionAfterSave, nullptr);

    if (ok) {
        removeAutoSaveFiles(autoSavePathFor(path));
        cleanOrphanTempFiles(QFileInfo(path).absolutePath(), 1);
        m_host->promoteRecentProject(path);
        if (sameDocument) {
            slot->project.acknowledgeSavedAtCurrentVersion();
        }
        if (current) {
            m_host->syncUiFromProject();
            m_host->showBanner(QStringLiteral("Proyecto guardado exitosamente"),
                               BannerKind::Success, 5000, path);
            if (pending) {
                if (active.project.modified) {
                    m_host->showStatusMessage(
                        QStringLiteral("Hubo cambios después de guardar; la acción pendiente no "
                                       "continuó."),
                        5000);
                } else {
                    QTimer::singleShot(0, this, std::move(pending));
                }
            }
            if (active.project.modified) {
                QTimer::singleShot(0, this, &DocumentCore::performAutoSave);
            }
        } else {
            m_host->showBanner(
                QStringLiteral("El proyecto anterior terminó de guardarse correctamente"),
                BannerKind::Success, 5000, path);
        }
        emit saveFinished(true, path);
        return;
    }

    if (sameDocument) {
        slot->historyCleanIndex = previousCleanIndex;
        ModelHistory::updateProjectDirtyFromUndoPosition(*slot);
        slot->project.markDirty(ModelChange::All);
        if (current) {
            m_host->updateWindowTitle();
            m_host->updateMenuStates();
        }
    }
    QString text = QStringLiteral("No se pudo guardar el proyecto:\n%1").arg(path);
    if (!message.isEmpty()) {
        text += QStringLiteral("\n\n") + message;
    }
    m_prompts->critical(QStringLiteral("Error"), text);
    if (current) {
        QTimer::singleShot(0, this, &DocumentCore::performAutoSave);
    } else if (ParkedDocument* parked = sameDocument ? parkedDocumentById(documentId) : nullptr) {
        parked->parkedAutosavePending = true;
        scheduleParkedAutoSave();
    }
    emit saveFinished(false, path);
}

void DocumentCore::onSaveAs()
{
    flushActiveDocumentPendingEdits();
    if (saveInProgress) {
        m_host->showStatusMessage(kSaving, 2000);
        return;
    }
    Project& p = active.project;
    if (!projectHasSaveableData(p)) {
        m_prompts->warning(QStringLiteral("Nada que Guardar"), nothingToSaveText());
        return;
    }
    QString chosen = m_prompts->saveFileName(
        QStringLiteral("Guardar Proyecto Como"),
        QStringLiteral("Proyecto Corvantis (*.cvx *.cvq);;JSON Legacy (*.json);;Todos los archivos "
                       "(*)"));
    if (chosen.isEmpty()) {
        return;
    }
    const QString lower = chosen.toLower();
    if (!lower.endsWith(QStringLiteral(".cvx")) && !lower.endsWith(QStringLiteral(".cvq"))
        && !lower.endsWith(QStringLiteral(".json"))) {
        chosen += QStringLiteral(".cvx");
    }
    const bool samePath = sameProjectFilePath(p.project_file_path, chosen);
    if (!samePath && pathOpenInOtherDocument(chosen)) {
        m_prompts->warning(QStringLiteral("Archivo abierto en otra pestaña"),
                           QStringLiteral("%1 ya está abierto en otra pestaña. Cierre esa pestaña o "
                                          "elija otro nombre.")
                               .arg(QFileInfo(chosen).fileName()));
        return;
    }
    if (p.loadedFileIsNewerThanApp()) {
        const QString where =
            samePath ? QStringLiteral("La ruta elegida es el archivo original y se sobrescribirá "
                                      "si continúa.")
                     : QStringLiteral("La copia se escribirá en otra ruta y el archivo original no "
                                      "se sobrescribirá.");
        const auto answer = m_prompts->question(
            QStringLiteral("Guardar en versión anterior"),
            QStringLiteral("Este proyecto fue creado por una versión más reciente de Corvantis "
                           "(v%1). Guardarlo con esta versión (v%2) puede descartar datos del "
                           "formato nuevo. %3\n\n¿Continuar con Guardar como?")
                .arg(p.version_origen_guardado, Project::currentSavedVersion(), where),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            return;
        }
    }
    ProjectSessionState& session = active.sessionState;
    std::unique_ptr<QLockFile> newLock;
    bool newPathLockedElsewhere = false;
    if (samePath) {
        if (session.projectLockedElsewhere) {
            if (tryTakeProjectWriteLock(chosen)) {
                session.projectLockedElsewhere = false;
            } else {
                const auto answer = m_prompts->question(
                    QStringLiteral("Proyecto abierto en otra instancia"),
                    QStringLiteral("Este proyecto sigue abierto en otra instancia de Corvantis. "
                                   "Guardar aquí puede sobrescribir sus cambios.\n\n¿Guardar de "
                                   "todos modos?"),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
                if (answer != QMessageBox::Yes) {
                    return;
                }
            }
        }
    } else {
        if (!ensureProjectParentDirectory(chosen)) {
            m_prompts->critical(
                QStringLiteral("Error"),
                QStringLiteral("No se pudo crear o acceder a la carpeta de destino:\n%1")
                    .arg(QFileInfo(chosen).absolutePath()));
            return;
        }
        newLock = acquireProjectWriteLock(chosen);
        if (!newLock) {
            const auto answer = m_prompts->question(
                QStringLiteral("Proyecto abierto en otra instancia"),
                QStringLiteral("El archivo de destino está abierto en otra instancia de Corvantis. "
                               "Guardar como allí puede sobrescribir sus cambios.\n\n¿Guardar de "
                               "todos modos?"),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            if (answer != QMessageBox::Yes) {
                return;
            }
            newPathLockedElsewhere = true;
        }
    }
    const QString oldPath = p.project_file_path;
    p.project_file_path = chosen;
    storeUiState(p, false);
    ProjectFileWriteResult result;
    const bool ok = p.saveToJson(chosen, &result) || result.superseded;
    if (!ok) {
        p.project_file_path = oldPath;
        QString text = QStringLiteral("No se pudo guardar el proyecto:\n%1").arg(chosen);
        if (!result.message.isEmpty()) {
            text += QStringLiteral("\n\n") + result.message;
        }
        m_prompts->critical(QStringLiteral("Error"), text);
        emit saveFinished(false, chosen);
        return;
    }
    markUndoHistoryCleanAtCurrentState();
    p.acknowledgeSavedAtCurrentVersion();
    if (!samePath) {
        session.projectWriteLock = std::move(newLock);
        session.projectLockedElsewhere = newPathLockedElsewhere;
    }
    ++session.saveGeneration;
    removeAutoSaveFiles(autoSavePathFor(chosen));
    if (oldPath != chosen) {
        removeAutoSaveFiles(autoSavePathFor(oldPath));
    }
    cleanOrphanTempFiles(QFileInfo(chosen).absolutePath(), 1);
    m_host->syncUiFromProject();
    m_host->promoteRecentProject(chosen);
    m_host->showBanner(QStringLiteral("Proyecto guardado exitosamente"), BannerKind::Success,
                       5000, chosen);
    emit saveFinished(true, chosen);
}

bool DocumentCore::saveActiveDocumentAndWait()
{
    if (!active.project.modified) {
        return true;
    }
    if (active.project.project_file_path.isEmpty()) {
        onSaveAs();
    } else {
        onSave();
    }
    ProgressSheet::waitUntil([this] { return !saveInProgress; });
    return !active.project.modified;
}

// --- Autosave ---

void DocumentCore::scheduleParkedAutoSave()
{
    QPointer<DocumentCore> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && !self->autosaveInProgress && !self->saveInProgress
            && AppConfig::instance()->autosaveEnabled) {
            self->autoSaveNextParkedDocument();
        }
    });
}

void DocumentCore::performAutoSave()
{
    if (!AppConfig::instance()->autosaveEnabled) {
        if (m_autosaveTimer && m_autosaveTimer->isActive()) {
            m_autosaveTimer->stop();
        }
        return;
    }
    scheduleParkedAutoSave();
    Project& p = active.project;
    if (!p.modified || p.project_file_path.isEmpty() || !projectHasSaveableData(p)
        || autosaveInProgress || saveInProgress) {
        return;
    }
    const QString target = autoSavePathFor(p.project_file_path);
    if (target.isEmpty()) {
        return;
    }
    storeUiState(p, true);
    ProjectSaveSource source = projectSaveSourceFor(p, target);
    ProjectSessionState& session = active.sessionState;
    autosaveInProgress = true;
    session.autosaveTarget = target;
    const std::int64_t generation = session.saveGeneration;
    const QString documentId = activeDocumentId();
    const QString projectPath = p.project_file_path;
    QPointer<DocumentCore> self(this);
    session.autosaveFuture = QtConcurrent::run([self, source = std::move(source), target,
                                                generation, documentId, projectPath] {
        const bool ok = writeSucceeded(
            writeProjectFileAtomic(target, source.snapshot(target)));
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, ok, target, generation, documentId, projectPath] {
                if (self) {
                    self->finishAutoSave(documentId, generation, target, projectPath, ok);
                }
            },
            Qt::QueuedConnection);
        return ok;
    });
}

void DocumentCore::finishAutoSave(const QString& documentId, std::int64_t generation,
                                  const QString& target, const QString& projectPath, bool ok)
{
    autosaveInProgress = false;
    if (active.sessionState.autosaveTarget == target) {
        active.sessionState.autosaveTarget.clear();
    }
    scheduleParkedAutoSave();
    DocumentSlot* slot = slotForDocument(documentId);
    if (!slot || slot->project.project_file_path != projectPath) {
        // The document was closed or now lives at another path: the copy belongs to nobody.
        // Its previous copy (.bak) is left for the document's own housekeeping.
        QFile::remove(target);
        emit autosaveFinished(false, target);
        return;
    }
    if (slot->sessionState.saveGeneration != generation) {
        // A Save started meanwhile, so this copy may be older than the file. Only the copy
        // just written goes; the previous one stays until a save succeeds, and a new copy is
        // written at once while the document still has unsaved changes.
        QFile::remove(target);
        if (slot == &active && active.project.modified && !saveInProgress) {
            QTimer::singleShot(0, this, &DocumentCore::performAutoSave);
        } else if (slot != &active) {
            if (ParkedDocument* parked = parkedDocumentById(documentId)) {
                parked->parkedAutosavePending = parked->slot.project.modified;
            }
        }
        emit autosaveFinished(false, target);
        return;
    }
    if (ok && slot == &active) {
        m_host->showStatusMessage(
            QStringLiteral("Copia de seguridad automática guardada (%1)")
                .arg(QDateTime::currentDateTime().toString(QStringLiteral("HH:mm"))),
            3000);
    }
    emit autosaveFinished(ok, target);
}

bool DocumentCore::autoSaveNextParkedDocument()
{
    const int n = int(parkedDocuments.size());
    if (n == 0) {
        return false;
    }
    int start = 0;
    for (int i = 0; i < n; ++i) {
        if (parkedDocuments[i]->id == parkedAutosaveCursor) {
            start = (i + 1) % n;
            break;
        }
    }
    for (int k = 0; k < n; ++k) {
        ParkedDocument& document = *parkedDocuments[(start + k) % n];
        if (!document.parkedAutosavePending) {
            continue;
        }
        const Project& p = document.slot.project;
        if (p.project_file_path.isEmpty() || !p.modified || !projectHasSaveableData(p)) {
            document.parkedAutosavePending = false;
            continue;
        }
        const QString target = autoSavePathFor(p.project_file_path);
        ProjectSaveSource source = projectSaveSourceFor(p, target, false);
        autosaveInProgress = true;
        active.sessionState.autosaveTarget = target;
        parkedAutosaveCursor = document.id;
        const std::int64_t generation = document.slot.sessionState.saveGeneration;
        const QString documentId = document.id;
        QPointer<DocumentCore> self(this);
        active.sessionState.autosaveFuture =
            QtConcurrent::run([self, source = std::move(source), target, generation, documentId] {
                const bool ok =
                    writeSucceeded(writeProjectFileAtomic(target, source.snapshot(target)));
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [self, ok, target, generation, documentId] {
                        if (self) {
                            self->finishParkedAutoSave(documentId, generation, target, ok);
                        }
                    },
                    Qt::QueuedConnection);
                return ok;
            });
        return true;
    }
    return false;
}

void DocumentCore::finishParkedAutoSave(const QString& documentId, std::int64_t generation,
                                        const QString& target, bool ok)
{
    autosaveInProgress = false;
    if (active.sessionState.autosaveTarget == target) {
        active.sessionState.autosaveTarget.clear();
    }
    ProjectSessionState* session = sessionForDocument(documentId);
    ParkedDocument* parked = parkedDocumentById(documentId);
    if (!session || session->saveGeneration != generation) {
        QFile::remove(target);
        if (parked) {
            parked->parkedAutosavePending = false;
        }
        scheduleParkedAutoSave();
        emit autosaveFinished(false, target);
        return;
    }
    if (ok) {
        if (parked) {
            parked->parkedAutosavePending = false;
        }
        scheduleParkedAutoSave();
    } else {
        m_host->showStatusMessage(
            QStringLiteral("No se pudo escribir la copia de seguridad de un proyecto en otra "
                           "pestaña; se reintentará."),
            6000);
    }
    emit autosaveFinished(ok, target);
}

int DocumentCore::saveParkedDocumentInPlace(ParkedDocument& document)
{
    const Project& p = document.slot.project;
    if (p.project_file_path.isEmpty() || document.slot.sessionState.projectLockedElsewhere
        || p.loadedFileIsNewerThanApp() || !projectHasSaveableData(p)) {
        return 0;
    }
    DocumentSwitchBlocker blocker(this);
    const QString id = document.id;
    const QString path = p.project_file_path;
    ProjectSaveSource source = projectSaveSourceFor(p, path, false);
    QFuture<bool> future = QtConcurrent::run([source = std::move(source), path] {
        return writeSucceeded(writeProjectFileAtomic(path, source.snapshot(path)));
    });
    ProgressSheet::waitUntil([&future] { return future.isFinished(); });
    if (!future.result()) {
        m_prompts->critical(QStringLiteral("Error"),
                            QStringLiteral("No se pudo guardar el proyecto:\n%1").arg(path));
        return -1;
    }
    ParkedDocument* again = parkedDocumentById(id);
    if (!again || !sameProjectFilePath(again->slot.project.project_file_path, path)) {
        return -1;
    }
    again->slot.project.modified = false;
    again->slot.project.acknowledgeSavedAtCurrentVersion();
    again->slot.historyCleanIndex = int(again->slot.undoHistory.size());
    again->parkedAutosavePending = false;
    ++again->slot.sessionState.saveGeneration;
    removeAutoSaveFiles(autoSavePathFor(path));
    cleanOrphanTempFiles(QFileInfo(path).absolutePath(), 1);
    m_host->promoteRecentProject(path);
    return 1;
}

void DocumentCore::waitForDocumentWrites()
{
    if (autosaveInProgress || saveInProgress) {
        ProgressSheet::waitUntil([this] { return !autosaveInProgress && !saveInProgress; });
    }
}

} // namespace Corva
