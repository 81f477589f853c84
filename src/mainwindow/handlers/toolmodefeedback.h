#pragma once

#include "mainwindow/handlers/editsession.h"

#include <QString>

#include <functional>
#include <optional>

namespace Corva {

// The multi-step work of the main window that a change of canvas tool may end.
struct PendingToolStates
{
    bool kunionConfirmation = false;
    bool descompConfirmation = false;
    bool kjoinConfirmation = false;
    bool addCsvPointMode = false;
    QString addCsvPointLayer;
    bool calloutFromSupportPoint = false;
    int calloutSupportPointIndex = -1;
    bool areaSubdivision = false;
    bool frontSubdivision = false;
    bool roadAxisTrace = false;
    bool blockDivision = false;
    QString blockDivisionId;
    bool blockAxisTrace = false;
    QString blockAxisId;
    QString parallelRoadName;
    int parallelRoadEdgeIndex = -1;
};

struct ToolPrompt
{
    QString text;
    int timeoutMs = 0;
};
// The status-bar prompt of a tool, when it has one here.
std::optional<ToolPrompt> toolChangePrompt(int toolMode);

// The canvas changed its tool: ends what the new tool ends (each with its message), closes the
// command entry when the canvas takes no typed commands (`closeCommandEntry`), then shows the
// tool's prompt. The parallel-road picks are the session's.
void handleToolModeChanged(EditSession& session, PendingToolStates& pending, int toolMode,
                           bool commandEntryAvailable,
                           const std::function<void()>& closeCommandEntry);

} // namespace Corva
