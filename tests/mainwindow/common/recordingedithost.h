#pragma once

#include "mainwindow/handlers/editsession.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace CorvaTest {

// Records what the edit handlers ask of the window.
class RecordingEditHost : public Corva::EditHost
{
public:
    QList<QPair<QString, int>> messages;
    QList<int> toolModes;
    QString rasterReferenceId;
    QList<QTransform> referenceTransforms;
    QList<std::function<void()>> deferred;
    int syncs = 0;
    int canvasRefreshes = 0;
    int treeRefreshes = 0;
    int layerRefreshes = 0;
    int propertyRefreshes = 0;
    int previewRefreshes = 0;
    int layoutRefreshes = 0;
    int selectionPushes = 0;
    int menuUpdates = 0;
    int csvSyncs = 0;

    void showStatusMessage(const QString& text, int timeoutMs) override
    {
        messages.append({text, timeoutMs});
    }
    void syncUiFromProject() override { ++syncs; }
    void refreshCanvasFromProject() override { ++canvasRefreshes; }
    void refreshEntityTree() override { ++treeRefreshes; }
    void refreshLayersTab() override { ++layerRefreshes; }
    void updateMenuStates() override { ++menuUpdates; }
    void refreshPropertiesFromSelection() override { ++propertyRefreshes; }
    void refreshPropertyPreview() override { ++previewRefreshes; }
    void refreshAllLayoutDesignersNow() override { ++layoutRefreshes; }
    void scheduleCsvAttributeTableSync() override { ++csvSyncs; }
    void canvasSelectionChanged() override { ++selectionPushes; }
    void setToolMode(int mode) override { toolModes.append(mode); }
    QString selectedRasterReferenceId() const override { return rasterReferenceId; }
    void transformCanvasReference(const QString&, const QTransform& t) override
    {
        referenceTransforms.append(t);
    }
    void postDeferred(const std::function<void()>& work) override { deferred.append(work); }
    void runDeferred()
    {
        const auto pending = std::exchange(deferred, {});
        for (const auto& work : pending) {
            work();
        }
    }
    QString lastMessage() const { return messages.isEmpty() ? QString() : messages.last().first; }
};

// A document slot, its history and a session over a recording host.
struct EditFixture
{
    Corva::DocumentSlot slot;
    Corva::ModelHistory history;
    RecordingEditHost host;
    Corva::EditSession session{slot, history, host};

    Corva::Project& project() { return slot.project; }
    int undoCount() const { return int(slot.undoHistory.size()); }
    // Undo one step (as the window's Undo does).
    bool undo() { return history.undo(slot, QJsonObject()); }
};

} // namespace CorvaTest
