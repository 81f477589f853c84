#pragma once

#include "canvas/input/canvastoolmode.h"

#include <QJsonObject>
#include <QString>
#include <QTimer>
#include <QTransform>

#include <functional>

namespace Corva {

// What the edit handlers ask of the window around them: refreshes, the status bar, the canvas
// tool and the few canvas facts a handler reads. Every function may do nothing, so the
// handlers run without a window in tests.
class EditHost
{
public:
    virtual ~EditHost() = default;

    virtual bool hasStatusBar() const { return true; }
    virtual void showStatusMessage(const QString& text, int timeoutMs)
    {
        (void)text;
        (void)timeoutMs;
    }
    virtual void syncUiFromProject() {}
    virtual void refreshCanvasFromProject() {}
    virtual void refreshEntityTree() {}
    virtual void refreshLayersTab() {}
    virtual void refreshMainCanvasLayerCombo() {}
    virtual void updateWindowTitle() {}
    virtual void updateMenuStates() {}
    // Refreshes the properties dock from the selection when the dock is visible.
    virtual void refreshPropertiesFromSelection() {}
    // Repaints the canvas with changed values without the full refresh.
    virtual void refreshPropertyPreview() {}
    virtual void refreshAllLayoutDesignersNow() {}
    virtual void refreshCadTextFormatBar() {}
    virtual void scheduleCsvAttributeTableSync() {}
    virtual void syncCsvAttributeTable() {}
    // Selects one row of the CSV attribute table (its dock created when missing).
    virtual void selectCsvAttributeRow(int row) { (void)row; }
    // Layout designers redraw what their viewports show of the model.
    virtual void invalidateLayoutViewportPresentation() {}
    // The canvas selection state of the session was changed by a handler: push it.
    virtual void canvasSelectionChanged() {}
    // A DrawingCanvas::ToolMode value.
    virtual void setToolMode(int toolMode) { (void)toolMode; }
    // The id of the manually placed raster reference selected on the canvas, or empty.
    virtual QString selectedRasterReferenceId() const { return {}; }
    // Transforms that raster reference as its own undoable step.
    virtual void transformCanvasReference(const QString& id, const QTransform& transform)
    {
        (void)id;
        (void)transform;
    }
    // The window's project UI state, stored into undo snapshots.
    virtual QJsonObject currentUiState() { return {}; }
    // Runs `work` after the current event (a zero-delay single shot in the window).
    virtual void postDeferred(const std::function<void()>& work)
    {
        QTimer::singleShot(0, work);
    }
};

// The tool modes the handlers set, as the numbers EditHost::setToolMode takes.
namespace HandlerToolMode {
inline constexpr int Select = toInt(CanvasToolMode::Select);
inline constexpr int BaseLine = toInt(CanvasToolMode::BaseLine);
inline constexpr int BasePolygon = toInt(CanvasToolMode::BasePolygon);
inline constexpr int BasePolyline = toInt(CanvasToolMode::BasePolyline);
inline constexpr int CadText = toInt(CanvasToolMode::CadText);
inline constexpr int Point = toInt(CanvasToolMode::Point);
inline constexpr int Move = toInt(CanvasToolMode::Move);
} // namespace HandlerToolMode

} // namespace Corva
