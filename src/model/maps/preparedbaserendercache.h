#pragma once

#include <QList>
#include <QPolygonF>
#include <QRectF>

#include <memory>

namespace Corva {

// The grouping of the project's survey points as the CAD entity kit prepares it; shared by
// the model canvas and the sheet viewports, replaced whole when its inputs change.
struct PreparedSurveyGroups;

// Prepared base lines and polylines of one project for drawing and picking in sheet viewports.
// The project creates an empty one on first use (Project::preparedGeometry); the viewport code
// fills it and keys its contents by the project's revision counters.
struct PreparedBaseRenderCache
{
    QList<QPolygonF> paths;
    QRectF extent;
    // Read and replaced on the GUI thread only.
    std::shared_ptr<const PreparedSurveyGroups> survey_groups;

    bool isEmpty() const { return paths.isEmpty(); }
};

} // namespace Corva
