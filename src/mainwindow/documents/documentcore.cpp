#include "mainwindow/documents/documentcore.h"

#include "app/appconfig.h"
#include "mainwindow/documents/canvassession.h"
#include "mainwindow/documents/documentfiles.h"
#include "mainwindow/documents/lotboundarystate.h"
#include "mainwindow/documents/roadsectionentities.h"
#include "mainwindow/windowdefaults.h"
#include "geo/activemeasure.h"
#include "model/measure/measurepublishing.h"
#include "uikit/progresssheet.h"

#include <QApplication>
#include <QDateTime>
#include <QSet>
#include <QTimer>
#include <QUuid>

#include <utility>

namespace Corva {

bool DocumentHost::modalDialogActive() const
{
    return QApplication::activeModalWidget() != nullptr;
}

DocumentSwitchBlocker::DocumentSwitchBlocker(DocumentCore* core) : m_core(core)
{
    if (m_core) {
        ++m_core->documentSwitchBlockDepth;
        m_core->blockerChanged();
    }
}

DocumentSwitchBlocker::~DocumentSwitchBlocker()
{
    if (m_core) {
        --m_core->documentSwitchBlockDepth;
        m_core->blockerChanged();
    }
}

namespace {

// Without a way to ask, every question is answered in the safe direction: nothing is saved
// over, discarded or chosen.
class RefusingPrompts : public DocumentPrompts
{
public:
    QMessageBox::StandardButton question(const QString&, const QString&,
                                         QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton) override
    {
        return buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::No;
    }
    void warning(const QString&, const QString&) override {}
    void critical(const QString&, const QString&) override {}
    QString saveFileName(const QString&, const QString&) override { return {}; }
    int promptCloseDocuments(const QStringList&, QList<bool>*) override { return 0; }
};

QString newUuidText()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

DocumentCore::DocumentCore(DocumentHost* host, DocumentPrompts* prompts, QObject* parent)
    : QObject(parent), m_host(host ? host : &m_nullHost), m_prompts(prompts)
{
    if (!m_prompts) {
        m_nullPrompts = std::make_unique<RefusingPrompts>();
        m_prompts = m_nullPrompts.get();
    }
    nowMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
    active.projectInstanceId = newUuidText();
    activeDocumentId();
    m_autosaveTimer = new QTimer(this);
    connect(m_autosaveTimer, &QTimer::timeout, this, &DocumentCore::performAutoSave);
    refreshAutoSaveTimer();
}

DocumentCore::~DocumentCore()
{
    // Workers hold their own copies; still, nothing of this object may be released while an
    // autosave of it runs.
    if (active.sessionState.autosaveFuture.isRunning()) {
        active.sessionState.autosaveFuture.waitForFinished();
    }
    // A clean exit leaves no recovery offer; a project that still has unsaved changes keeps
    // its copy (the close questions ran before, so this happens only when they were skipped).
    if (!active.project.modified) {
        removeAutoSaveFiles(autoSavePathFor(active.project.project_file_path));
    }
    destroyParkedDocuments();
}

void DocumentCore::blockerChanged()
{
    if (m_tabsRefreshQueued) {
        return;
    }
    m_tabsRefreshQueued = true;
    QPointer<DocumentCore> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) {
            self->m_tabsRefreshQueued = false;
            self->m_host->refreshDocumentTabs();
        }
    });
}

QString DocumentCore::activeDocumentId()
{
    if (m_activeId.isEmpty()) {
        m_activeId = newUuidText();
        documentIds.append(m_activeId);
    }
    return m_activeId;
}

ParkedDocument* DocumentCore::parkedDocumentById(const QString& id) const
{
    for (const auto& document : parkedDocuments) {
        if (document->id == id) {
            return document.get();
        }
    }
    return nullptr;
}

DocumentSlot* DocumentCore::slotForDocument(const QString& id)
{
    if (id.isEmpty()) {
        return nullptr;
    }
    if (id == m_activeId) {
        return &active;
    }
    ParkedDocument* parked = parkedDocumentById(id);
    return parked ? &parked->slot : nullptr;
}

ProjectSessionState* DocumentCore::sessionForDocument(const QString& id)
{
    DocumentSlot* slot = slotForDocument(id);
    return slot ? &slot->sessionState : nullptr;
}

bool DocumentCore::pathOpenInOtherDocument(const QString& path) const
{
    if (path.isEmpty()) {
        return false;
    }
    for (const auto& document : parkedDocuments) {
        if (sameProjectFilePath(document->slot.project.project_file_path, path)) {
            return true;
        }
    }
    return false;
}

QString DocumentCore::documentIdForPath(const QString& path)
{
    if (path.isEmpty()) {
        return {};
    }
    if (sameProjectFilePath(active.project.project_file_path, path)) {
        return activeDocumentId();
    }
    for (const auto& document : parkedDocuments) {
        if (sameProjectFilePath(document->slot.project.project_file_path, path)) {
            return document->id;
        }
    }
    return {};
}

bool DocumentCore::activeDocumentIsPristineEmpty() const
{
    return active.project.project_file_path.isEmpty() && !active.project.modified
           && !projectHasSaveableData(active.project);
}

bool DocumentCore::canExchangeDocumentsNow(bool showMessage)
{
    const bool blocked = documentSwitchBlockDepth > 0 || activeOpenProgress != nullptr
                         || (extraBusy && extraBusy()) || ProgressSheet::active() != nullptr
                         || m_host->modalDialogActive() || saveInProgress || autosaveInProgress;
    if (blocked && showMessage) {
        m_host->showStatusMessage(
            QStringLiteral("Hay una operación en curso; espere a que termine para cambiar de "
                           "proyecto."),
            4000);
    }
    return !blocked;
}

QString DocumentCore::nextUntitledDocumentName() const
{
    QSet<QString> used;
    const auto collect = [&used](const DocumentSlot& slot) {
        if (slot.project.project_file_path.isEmpty() && !slot.sessionState.untitledName.isEmpty()) {
            used.insert(slot.sessionState.untitledName);
        }
    };
    collect(active);
    for (const auto& document : parkedDocuments) {
        collect(document->slot);
    }
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("Proyecto%1").arg(n);
        if (!used.contains(name)) {
            return name;
        }
    }
}

QJsonObject DocumentCore::buildUiState() const
{
    QJsonObject state = m_host->buildProjectUiState(active.project.ui_state);
    const QJsonObject session = buildMainCanvasSessionState(
        active, active.project.ui_state.value(QStringLiteral("main_canvas_session")).toObject());
    if (session.isEmpty()) {
        state.remove(QStringLiteral("main_canvas_session"));
    } else {
        state.insert(QStringLiteral("main_canvas_session"), session);
    }
    return state;
}

void DocumentCore::storeUiState(Project& target, bool keepModified)
{
    const bool wasModified = target.modified;
    target.setUiState(&target == &active.project ? buildUiState()
                                                 : m_host->buildProjectUiState(target.ui_state));
    if (keepModified) {
        if (wasModified) {
            target.markDirty(ModelChange::All);
        } else {
            target.modified = false;
        }
    }
}

void DocumentCore::prepareActiveDocumentForParking()
{
    flushActiveDocumentPendingEdits();
    // Storing the UI state never changes whether a document has unsaved changes.
    storeUiState(active.project, true);
}

void DocumentCore::exchangeActiveDocumentWith(ParkedDocument& document)
{
    std::swap(active, document.slot);
}

void DocumentCore::resyncUiAfterDocumentExchange()
{
    publishMeasure();
    const bool wasModified = active.project.modified;
    const int cleanIndex = active.historyCleanIndex;
    const QJsonObject storedUiState = active.project.ui_state;
    m_host->resetSessionForProject();
    m_host->applyProjectUiState();
    restoreMainCanvasSession(active, storedUiState);
    m_host->restoreMainCanvasSession(storedUiState);
    m_host->syncUiFromProject();
    active.historyCleanIndex = cleanIndex;
    if (wasModified) {
        active.project.markDirty(ModelChange::All);
    } else {
        active.project.modified = false;
    }
    m_host->updateMenuStates();
    m_host->updateWindowTitle();
    m_host->showCanvasView();
}

bool DocumentCore::switchToDocument(const QString& id)
{
    if (id == activeDocumentId()) {
        return true;
    }
    ParkedDocument* target = parkedDocumentById(id);
    if (!target) {
        return false;
    }
    if (!canExchangeDocumentsNow(true)) {
        return false;
    }
    DocumentSwitchBlocker blocker(this);
    prepareActiveDocumentForParking();
    exchangeActiveDocumentWith(*target);
    target->id = m_activeId;
    target->parkedAtMs = nowMs();
    target->parkedAutosavePending =
        target->slot.project.modified && !target->slot.project.project_file_path.isEmpty();
    m_activeId = id;
    resyncUiAfterDocumentExchange();
    return true;
}

QString DocumentCore::openEmptyDocument()
{
    if (!canExchangeDocumentsNow(true)) {
        return {};
    }
    DocumentSwitchBlocker blocker(this);
    const QString previousId = activeDocumentId();
    prepareActiveDocumentForParking();
    parkedDocuments.push_back(std::make_unique<ParkedDocument>());
    ParkedDocument& record = *parkedDocuments.back();
    exchangeActiveDocumentWith(record);
    record.id = previousId;
    record.parkedAtMs = nowMs();
    record.parkedAutosavePending =
        record.slot.project.modified && !record.slot.project.project_file_path.isEmpty();
    m_activeId = newUuidText();
    documentIds.append(m_activeId);
    resetToEmptyProject();
    m_host->showCanvasView();
    m_host->showStatusMessage(QStringLiteral("Proyecto nuevo en otra pestaña"), 3000);
    return m_activeId;
}

void DocumentCore::resetToEmptyProject()
{
    active.sessionState.projectWriteLock.reset();
    active.sessionState.projectLockedElsewhere = false;
    const UiOperationMode previousMode = uiOperationMode;
    active.project.clear();
    active.sessionState.untitledName.clear();
    active.sessionState.untitledName = nextUntitledDocumentName();
    active.sessionState.mainCanvasSession = QJsonObject();
    active.projectInstanceId = newUuidText();
    active.documentRevision = 1;
    seedWindowDefaults(active.project);
    active.selectedLotIndices.clear();
    active.activeBaseGeometryIndex = -1;
    active.activePolylineIndex = -1;
    active.activeProjectTextIndex = -1;
    active.activeDimensionIndex = -1;
    publishMeasure();
    m_host->resetSessionForProject();
    m_host->applyProjectUiState();
    active.project.modified = false;
    clearUndoHistory();
    uiOperationMode = UiOperationMode::Perimetrico;
    applyLotNumberTransition(active.project.poligonos_data, previousMode, uiOperationMode);
    m_host->syncUiFromProject();
    m_host->updateWindowTitle();
}

void DocumentCore::destroyParkedDocuments()
{
    while (!parkedDocuments.empty()) {
        parkedDocuments.pop_back();
    }
    documentIds.clear();
    if (!m_activeId.isEmpty()) {
        documentIds.append(m_activeId);
    }
}

void DocumentCore::pushUndoState()
{
    history.append(active, ModelHistory::capture(active, buildUiState()), false);
    m_host->updateMenuStates();
}

void DocumentCore::publishMeasure()
{
    m_host->showMeasureIndicator(publishMeasureContext(active.project));
}

bool DocumentCore::undo()
{
    if (!history.undo(active, buildUiState())) {
        return false;
    }
    publishMeasure();
    m_host->applyProjectUiState();
    m_host->syncUiFromProject();
    return true;
}

bool DocumentCore::redo()
{
    if (!history.redo(active, buildUiState())) {
        return false;
    }
    publishMeasure();
    m_host->applyProjectUiState();
    m_host->syncUiFromProject();
    return true;
}

void DocumentCore::clearUndoHistory()
{
    history.clear(active);
    m_host->updateMenuStates();
}

void DocumentCore::markUndoHistoryCleanAtCurrentState()
{
    history.markCleanAtCurrentState(active);
    m_host->updateWindowTitle();
    m_host->updateMenuStates();
}

void DocumentCore::syncOperationModeFromProject(bool forceRenumber)
{
    const UiOperationMode next = uiModeFromProject(active.project.modo_operacion);
    if (next != uiOperationMode) {
        const UiOperationMode previous = std::exchange(uiOperationMode, next);
        if (applyLotNumberTransition(active.project.poligonos_data, previous, next)) {
            active.project.markDirty(ModelChange::All);
        }
        if (next == UiOperationMode::Lotizacion) {
            active.project.normalizeSubdivisionRoles();
        }
    }
    renumberVertexIdsForMode(active.project.poligonos_data, uiOperationMode,
                             sharedVerticesSwitch, forceRenumber);
}

bool DocumentCore::removeRoadCrossSectionById(const QString& id)
{
    if (!Corva::removeRoadCrossSectionById(active.project, id)) {
        return false;
    }
    active.activeBaseGeometryIndex = -1;
    active.activeProjectTextIndex = -1;
    return true;
}

void DocumentCore::applyStartVertexToActiveLot(int index)
{
    Lot* lot = active.project.activeLot();
    if (!lot || index < 0 || index >= lot->vertices.size()) {
        return;
    }
    if (index == 0) {
        m_host->showStatusMessage(
            QStringLiteral("El vértice seleccionado ya es el vértice de inicio"), 3000);
        return;
    }
    const QString label =
        formatProjectVertexLabel(lot->vertices.at(index).id, index, QStringLiteral("P"), false);
    pushUndoState();
    lot = active.project.activeLot();
    const SavedLotBoundaryState saved = captureLotBoundaryState(*lot);
    applyStartVertexToLot(*lot, index);
    restoreBoundaryStateAfterGeometryEdit(*lot, saved);
    refreshLinderoLengths(*lot, lot->linderos,
                          AppConfig::instance()->formatConfig().decimales_distancia,
                          ActiveMeasure::segmentLengthFn());
    active.project.markDirty(ModelChange::All);
    m_host->syncUiFromProject();
    m_host->showStatusMessage(QStringLiteral("Vértice de inicio cambiado a %1").arg(label), 3000);
}

QString DocumentCore::applyProjectMeasureMode(MeasureMode mode)
{
    if (int(mode) == active.project.measurement_mode) {
        return {};
    }
    pushUndoState();
    const QString message = Corva::applyProjectMeasureMode(
        active.project, mode, AppConfig::instance()->formatConfig().decimales_distancia);
    if (message.isEmpty()) {
        return {};
    }
    publishMeasure();
    m_host->updateWindowTitle();
    m_host->syncUiFromProject();
    m_host->showBanner(message, BannerKind::Info, 4000, QString());
    return message;
}

int DocumentCore::autosaveIntervalMs(bool enabled, int minutes)
{
    if (!enabled) {
        return 0;
    }
    return qBound(1, minutes, 60) * 60000;
}

void DocumentCore::refreshAutoSaveTimer()
{
    if (!m_autosaveTimer) {
        return;
    }
    const AppConfig* config = AppConfig::instance();
    const int interval =
        autosaveIntervalMs(config->autosaveEnabled, config->autosaveIntervalMinutes);
    if (interval == 0) {
        m_autosaveTimer->stop();
        return;
    }
    m_autosaveTimer->setInterval(interval);
    if (!m_autosaveTimer->isActive()) {
        m_autosaveTimer->start();
    }
}

} // namespace Corva
