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

// Restores the recent layers, the lot selection and the active indices of a document from a
// project UI state: indices outside their lists are dropped, an out-of-range active lot falls
// back to the last selected lot, and only one kind of entity stays active (lot, then base
// geometry, then polyline, then text; the dimension on its own).
void restoreMainCanvasSession(DocumentSlot& slot, const QJsonObject& uiState);

} // namespace Corva
