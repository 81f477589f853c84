#pragma once

#include "model/entities/textdata.h"
#include "model/project/project.h"

#include <QColor>
#include <QFuture>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QLockFile>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace Corva {

// What one open document keeps besides its project: the write lock, the autosave write of
// the document, the count of its saves, its untitled name and the canvas session carried
// across parking. Moved, never copied, when documents are exchanged.
struct ProjectSessionState
{
    // The lock this document holds on its file; destroying it unlocks and removes the file.
    std::unique_ptr<QLockFile> projectWriteLock;
    // The project was opened while another process held its lock: saving asks first.
    bool projectLockedElsewhere = false;
    // The running autosave write (waited for before the window goes away).
    QFuture<bool> autosaveFuture;
    QString autosaveTarget;
    // Started Saves and successful Save As of this document. A write that finishes under
    // another generation is older than what the document's file now holds.
    std::int64_t saveGeneration = 0;
    QString untitledName;
    QJsonObject mainCanvasSession;
    QJsonObject aiConversation;
    QStringList commandHistory;
    int commandHistoryCursor = -1;
};

// One step of the model canvas history: a whole-project snapshot and the window state that
// goes with it.
struct MainCanvasUndoState
{
    Project project;
    TextData cadTextStyle;
    QSet<int> selectedLots;
    QList<int> selectedLotOrder;
    int activeBaseGeometry = -1;
    int activePolyline = -1;
    int activeProjectText = -1;
    int activeDimension = -1;
    QString activeModelLayer;
    int uiOperationMode = 0;
    std::uint64_t modelHistoryToken = 0;
    bool lotRemapOnRestore = true;
};

// Everything that belongs to one document. The window's active slot and every parked
// document hold one; switching documents swaps two of them by moves.
struct DocumentSlot
{
    Project project;
    ProjectSessionState sessionState;
    QList<MainCanvasUndoState> undoHistory;
    QList<MainCanvasUndoState> redoHistory;
    // Length of the undo history that matches the saved file; -1 when that state is gone.
    int historyCleanIndex = 0;
    QHash<std::uint64_t, std::uint64_t> pendingModelHistoryTokens;
    QSet<int> selectedLotIndices;
    int activeBaseGeometryIndex = -1;
    int activePolylineIndex = -1;
    int activeProjectTextIndex = -1;
    int activeDimensionIndex = -1;
    bool dxfTextsVisible = true;
    QString activeModelLayer;
    QStringList recentLayers;
    TextData defaultCadTextStyle;
    QStringList layersTabGroupOrder;
    QColor hatchColor = QColor(200, 200, 200);
    QString hatchPattern = QStringLiteral("SOLID");
    double hatchAngleDegrees = 45.0;
    double hatchScale = 1.0;
    bool hatchColorByLayer = false;
    QSet<QString> coverageWarnedMapLayers;
    QString projectInstanceId;
    QString aiSessionId;
    std::int64_t documentRevision = 1;
};

// A document that is not the active one.
struct ParkedDocument
{
    QString id;
    DocumentSlot slot;
    QList<bool> layoutWindowsVisible;
    // Still needs an autosave; set at parking when the project is modified and has a path.
    bool parkedAutosavePending = false;
    std::int64_t parkedAtMs = 0;
};

} // namespace Corva
