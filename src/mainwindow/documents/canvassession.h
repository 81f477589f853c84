#pragma once

#include "mainwindow/documents/documentslot.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

namespace Corva {

// Indices written ascending without duplicates.
QJsonArray indicesToJsonArray(const QList<int>& indices);
// The JSON numbers of the array that are whole numbers in 0..count-1, ascending, no duplicates.
QList<int> parseIndexArray(const QJsonValue& value, qsizetype count);

// The main-canvas session ("main_canvas_session") of a document: the selected lots, the active
// lot and the four active entity indices. What only the model canvas knows (its other
// selections and the view) is carried over from the stored session until a canvas writes it.
QJsonObject buildMainCanvasSessionState(const DocumentSlot& slot, const QJsonObject& stored);

// What the model canvas keeps of a session, as plain values: its selection sets and its view.
struct CanvasSessionSelection
{
    QList<int> surveyPoints;
    QList<int> baseGeometries;
    QList<int> polylines;
    QList<int> projectTexts;
    QList<int> dimensions;
    QList<int> supportPoints;
    // The view is written only once the canvas has set it up; on restore, false means zoom to
    // fit.
    bool viewValid = false;
    double viewEast = 0.0;
    double viewNorth = 0.0;
    double viewZoom = 0.0;

    friend bool operator==(const CanvasSessionSelection&, const CanvasSessionSelection&) = default;
};

// The session object with a live canvas: its selections (ascending, no duplicates, only when
// not empty) and view replace whatever the stored session held for them.
QJsonObject buildMainCanvasSessionStateWithCanvas(const DocumentSlot& slot, const CanvasSessionSelection& canvas);

// The canvas part of a restored session, checked against the document's lists. Run after
// restoreMainCanvasSession: the one active entity of the slot is added to its selection, and a
// view that is not a finite centre with a positive zoom asks for zoom to fit.
CanvasSessionSelection restoreCanvasSessionSelection(const DocumentSlot& slot, const QJsonObject& uiState);

// Restores the recent layers, the lot selection and the active indices of a document from a
// project UI state: indices outside their lists are dropped, an out-of-range active lot falls
// back to the last selected lot, and only one kind of entity stays active (lot, then base
// geometry, then polyline, then text; the dimension on its own).
void restoreMainCanvasSession(DocumentSlot& slot, const QJsonObject& uiState);

} // namespace Corva
