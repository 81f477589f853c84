#pragma once

#include "core/vec3.h"
#include "mainwindow/handlers/editsession.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <functional>

namespace Corva {

// The next survey point number after the all-digit names of `names` (leading zeros ignored,
// compared as decimal numerals of any length): "1" when there is none.
QString nextSurveyPointNumber(const QList<QString>& names);

// Adds a CAD point (a one-vertex base geometry "Punto n") at `position` on the active model
// layer, as one undo step, and makes it the active base geometry.
void appendManualCadPoint(EditSession& session, const Vec3& position);
// The edit of appendManualCadPoint after its undo step: appends the point, makes it the active
// base geometry (no active lot or polyline), marks the project and refreshes.
void appendManualPointRecord(EditSession& session, const Vec3& position);

// Adds survey point number n at `position` with the sampled elevation on layer "Puntos CSV",
// as one undo step, and selects it.
void createSurveyPointFromRasterElevation(EditSession& session, const QPointF& position,
                                          double elevation);

// What follows the commit of a drawing tool.
struct CadCreationFinish
{
    bool handToViewer = false;
    // The 3D viewer's CAD drawing tool (0 none, 1 line, 2 polyline, 3 polygon, 4 point).
    int viewerTool = 0;
    // The tool the canvas switches to; -1 keeps the running tool.
    int canvasTool = -1;
    bool focusCanvas = false;
};
// The viewer's drawing tool for a canvas tool mode.
int viewerCadDrawToolFor(int toolMode);
CadCreationFinish decideCadCreationFinish(bool hasCanvas, int toolMode, bool continueInViewer,
                                          bool returnToSelect, bool threeDViewActive,
                                          bool hasViewer);

// A left click: the pending side pick of a parallel road, else its pending edge pick.
void handleCanvasLeftClick(EditSession& session, const QPointF& position,
                           const std::function<void(const QPointF&)>& sidePick,
                           const std::function<void(const QPointF&)>& edgePick);
// A reference point: only a status message.
void handleReferencePoint(EditSession& session, const Vec3& point);
// A boundary pick: `create` builds the polygon (taking its own undo step) and gives false
// with a reason on failure, which is then shown.
bool handleBoundaryPick(EditSession& session, const QPointF& position,
                        const std::function<bool(const QPointF&, QString*)>& create);

} // namespace Corva
