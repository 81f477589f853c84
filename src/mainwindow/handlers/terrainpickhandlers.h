#pragma once

#include "mainwindow/handlers/editsession.h"

#include <QPolygonF>
#include <QString>

#include <functional>

namespace Corva {

// The contour-area request waiting for its pick: the action (0 none) and the DEM raster chosen
// for it (null when none).
struct PendingContourArea
{
    int action = 0;
    QString rasterId;
};

// The contour area type of a pick: 1 rectangle (pick mode 0), 2 freehand outline.
int terrainContourAreaType(int pickMode);
// A finished area pick goes to the contour generator with its area type.
void handleTerrainContourAreaPicked(const QPolygonF& outline, int pickMode,
                                    const std::function<void(const QPolygonF&, int)>& generate);
void handleTerrainContourAreaPickCancelled(EditSession& session, PendingContourArea& pending);
void handleTerrainContourLabelGuidePickCancelled(EditSession& session);

} // namespace Corva
