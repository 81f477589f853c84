#include "mainwindow/documents/documentcore.h"

#include "mainwindow/documents/documentfiles.h"
#include "uikit/progresssheet.h"

#include <algorithm>

namespace Corva {

namespace {

struct TabActionsBusy
{
    explicit TabActionsBusy(bool& flag) : flag(flag), previous(flag) { flag = true; }
    ~TabActionsBusy() { flag = previous; }
    bool& flag;
    bool previous;
};

} // namespace

void DocumentCore::discardDocumentChanges(DocumentSlot& slot)
{
    ++slot.sessionState.saveGeneration;
    removeAutoSaveFiles(autoSavePathFor(slot.project.project_file_path));
}

bool DocumentCore::confirmDiscardUnsavedChanges(const std::function<void()>& continuation)
{
    const auto defer = [this, &continuation] {
        if (continuation) {
            pendingActionAfterSave = continuation;
            m_host->showStatusMessage(QStringLiteral("Guardando; la acción continuará al terminar."),
                                      4000);
        } else {
            m_host->showStatusMessage(
                QStringLiteral("El guardado continúa; repita la acción cuando termine."), 4000);
        }
    };
    if (saveInProgress) {
        defer();
        return false;
    }
    flushActiveDocumentPendingEdits();
    if (!active.project.modified) {
        return true;
    }
    const auto answer = m_prompts->question(
        QStringLiteral("Cambios sin guardar"),
        QStringLiteral("Desea guardar los cambios antes de continuar?"),
        QMessageBox::Save | QMessageBox::Cancel | QMessageBox::Discard, QMessageBox::No);
    if (answer == QMessageBox::Save) {
        onSave();
        if (saveInProgress) {
            defer();
            return false;
        }
        return !active.project.modified;
    }
    if (answer == QMessageBox::Cancel) {
        return false;
    }
    discardDocumentChanges(active);
    return true;
}

int DocumentCore::promptCloseDocuments(const QStringList& names, QList<bool>* checked)
{
    if (!closePromptResponder) {
        return m_prompts->promptCloseDocuments(names, checked);
    }
    const int answer = closePromptResponder(names, checked);
    if (answer != 2) {
        return answer;
    }
    // The control endpoint may ask to close, but dropping unsaved work is the user's call.
    const auto approval = m_prompts->question(
        QStringLiteral("Cambios sin guardar"),
        QStringLiteral("El asistente quiere cerrar sin guardar:\n\n%1\n\nSe perderán los cambios "
                       "sin guardar. ¿Lo permite?")
            .arg(names.join(QStringLiteral("\n"))),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return approval == QMessageBox::Yes ? 2 : 0;
}

bool DocumentCore::confirmCloseDocuments(const QStringList& ids,
                                         const std::function<void()>& continuation)
{
    if (saveInProgress) {
        return confirmDiscardUnsavedChanges(continuation);
    }
    if (ids.contains(activeDocumentId())) {
        flushActiveDocumentPendingEdits();
    }
    QStringList candidateIds;
    QList<bool> saveable;
    QStringList names;
    for (const QString& id : std::as_const(documentIds)) {
        if (!ids.contains(id)) {
            continue;
        }
        DocumentSlot* slot = slotForDocument(id);
        if (!slot || !slot->project.modified) {
            continue;
        }
        const bool hasData = projectHasSaveableData(slot->project);
        if (!hasData && slot->project.project_file_path.isEmpty()) {
            continue;
        }
        const QString name =
            documentDisplayName(slot->project, slot->sessionState.untitledName);
        candidateIds << id;
        saveable << hasData;
        names << (hasData ? name
                          : QStringLiteral("%1 (quedó vacío: no se puede guardar así)").arg(name));
    }
    if (candidateIds.isEmpty()) {
        return true;
    }
    if (candidateIds.size() == 1) {
        if (candidateIds.first() != activeDocumentId()
            && !switchToDocument(candidateIds.first())) {
            return false;
        }
        return confirmDiscardUnsavedChanges(continuation);
    }
    TabActionsBusy busy(documentTabActionsBusy);
    waitForDocumentWrites();
    if (!canExchangeDocumentsNow(true)) {
        return false;
    }
    QList<bool> checked = saveable;
    const int answer = promptCloseDocuments(names, &checked);
    if (answer == 0) {
        return false;
    }
    if (answer == 1) {
        for (int i = 0; i < candidateIds.size(); ++i) {
            if (i >= checked.size() || !checked.at(i)) {
                continue;
            }
            const QString& id = candidateIds.at(i);
            if (id == activeDocumentId()) {
                if (!saveActiveDocumentAndWait()) {
                    return false;
                }
                continue;
            }
            ParkedDocument* parked = parkedDocumentById(id);
            if (!parked) {
                continue;
            }
            const int saved = saveParkedDocumentInPlace(*parked);
            if (saved == 1) {
                continue;
            }
            if (saved < 0 || !switchToDocument(id) || !saveActiveDocumentAndWait()) {
                return false;
            }
        }
    }
    for (const QString& id : std::as_const(candidateIds)) {
        DocumentSlot* slot = slotForDocument(id);
        if (slot && slot->project.modified) {
            discardDocumentChanges(*slot);
        }
    }
    return true;
}

bool DocumentCore::closeActiveDocument(bool force)
{
    if (parkedDocuments.empty()) {
        return false;
    }
    if (!force && !canExchangeDocumentsNow(true)) {
        return false;
    }
    const QString closingId = activeDocumentId();
    QPointer<DocumentCore> self(this);
    const auto again = [self, closingId] {
        if (self && self->activeDocumentId() == closingId) {
            self->closeActiveDocument(false);
        }
    };
    if (!confirmDiscardUnsavedChanges(again)) {
        return false;
    }
    DocumentSwitchBlocker blocker(this);
    active.sessionState.projectWriteLock.reset();
    active.sessionState.projectLockedElsewhere = false;
    auto newest = parkedDocuments.begin();
    for (auto it = parkedDocuments.begin(); it != parkedDocuments.end(); ++it) {
        if ((*it)->parkedAtMs > (*newest)->parkedAtMs) {
            newest = it;
        }
    }
    const QString keptId = (*newest)->id;
    exchangeActiveDocumentWith(**newest);
    parkedDocuments.erase(newest);
    documentIds.removeAll(closingId);
    m_activeId = keptId;
    resyncUiAfterDocumentExchange();
    m_host->showStatusMessage(QStringLiteral("Proyecto cerrado"), 3000);
    return true;
}

bool DocumentCore::closeDocumentById(const QString& id)
{
    if (id == activeDocumentId()) {
        const std::size_t parkedBefore = parkedDocuments.size();
        const QString pathBefore = active.project.project_file_path;
        if (!parkedDocuments.empty()) {
            closeActiveDocument(false);
        } else if (confirmDiscardUnsavedChanges(nullptr)) {
            resetToEmptyProject();
        }
        return parkedDocuments.size() < parkedBefore || activeDocumentId() != id
               || (parkedBefore == 0
                   && (active.project.project_file_path != pathBefore
                       || activeDocumentIsPristineEmpty()));
    }
    ParkedDocument* parked = parkedDocumentById(id);
    if (!parked) {
        return false;
    }
    if (documentSwitchBlockDepth > 0 || activeOpenProgress || (extraBusy && extraBusy())
        || ProgressSheet::active() || m_host->modalDialogActive()) {
        m_host->showStatusMessage(
            QStringLiteral("Hay una operación en curso; espere a que termine para cerrar el "
                           "proyecto."),
            4000);
        return false;
    }
    if (parked->slot.project.modified) {
        return switchToDocument(id) && closeActiveDocument(false);
    }
    const auto it = std::find_if(parkedDocuments.begin(), parkedDocuments.end(),
                                 [&id](const auto& d) { return d->id == id; });
    parkedDocuments.erase(it);
    documentIds.removeAll(id);
    m_host->updateWindowTitle();
    m_host->refreshDocumentTabs();
    return true;
}

void DocumentCore::closeDocumentsBatch(const QStringList& ids)
{
    QStringList ordered;
    for (const QString& id : std::as_const(documentIds)) {
        if (ids.contains(id)) {
            ordered << id;
        }
    }
    if (ordered.isEmpty()) {
        return;
    }
    QPointer<DocumentCore> self(this);
    if (!confirmCloseDocuments(ordered, [self, ordered] {
            if (self) {
                self->closeDocumentsBatch(ordered);
            }
        })) {
        return;
    }
    TabActionsBusy busy(documentTabActionsBusy);
    for (int i = 0; i < ordered.size(); ++i) {
        const QString& id = ordered.at(i);
        waitForDocumentWrites();
        if (!canExchangeDocumentsNow(true)) {
            return;
        }
        DocumentSlot* slot = slotForDocument(id);
        if (!slot) {
            continue;
        }
        slot->project.modified = false;
        if (slot == &active) {
            clearUndoHistory();
        }
        if (!closeDocumentById(id) || i == ordered.size() - 1) {
            return;
        }
    }
}

} // namespace Corva
