#pragma once

#include "model/measure/measurepublishing.h"

#include <QJsonObject>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

namespace Corva {

enum class BannerKind { Info, Success, Warning };

// What the document core asks of the window around it. Every function may do nothing: the
// core runs without a window in tests, and a window part that is not built yet is skipped.
class DocumentHost
{
public:
    virtual ~DocumentHost() = default;

    // Pushes the active project into every view (canvas, panels, menus, title).
    virtual void syncUiFromProject() {}
    virtual void updateWindowTitle() {}
    virtual void updateMenuStates() {}
    virtual void showCanvasView() {}
    virtual void refreshDocumentTabs() {}
    // The project UI state of the live widgets, built from the stored one.
    virtual QJsonObject buildProjectUiState(const QJsonObject& stored) { return stored; }
    virtual void applyProjectUiState() {}
    // The canvas part of restoring a session (its selections and view) from a project UI state;
    // the document's own part is already restored.
    virtual void restoreMainCanvasSession(const QJsonObject& uiState) { (void)uiState; }
    // Commits what widgets still hold, before the project is written or parked.
    virtual void flushPendingEdits() {}
    // Canvas, panels and pending interactions forget the previous project.
    virtual void resetSessionForProject() {}
    virtual void showStatusMessage(const QString& text, int timeoutMs)
    {
        (void)text;
        (void)timeoutMs;
    }
    virtual void showBanner(const QString& text, BannerKind kind, int timeoutMs,
                            const QString& filePath)
    {
        (void)text;
        (void)kind;
        (void)timeoutMs;
        (void)filePath;
    }
    // The status-bar label of the published measurement.
    virtual void showMeasureIndicator(const MeasureIndicator& indicator) { (void)indicator; }
    virtual void promoteRecentProject(const QString& path) { (void)path; }
    // Where a progress sheet is placed; null shows none.
    virtual QWidget* progressSheetHost() { return nullptr; }
    // Whether the central area shows the document canvas (not the start page).
    virtual bool documentViewCurrent() const { return true; }
    virtual bool modalDialogActive() const;
};

// The modal questions of opening, saving and closing. The window shows message cards and the
// file dialog; tests answer from a script.
class DocumentPrompts
{
public:
    virtual ~DocumentPrompts() = default;
    virtual QMessageBox::StandardButton question(const QString& title, const QString& text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton) = 0;
    virtual void warning(const QString& title, const QString& text) = 0;
    virtual void critical(const QString& title, const QString& text) = 0;
    // Save As: the chosen file, empty when cancelled.
    virtual QString saveFileName(const QString& caption, const QString& filter) = 0;
    // The checklist of documents with unsaved changes: 0 cancel, 1 save the checked ones,
    // 2 save none. checked gives the initial marks and receives the final ones.
    virtual int promptCloseDocuments(const QStringList& names, QList<bool>* checked) = 0;
};

} // namespace Corva
