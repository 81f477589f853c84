#pragma once

#include <QList>
#include <QPolygonF>
#include <QRectF>

namespace Corva {

// Prepared base lines and polylines of one project for drawing and picking in sheet viewports.
// The project creates an empty one on first use (Project::preparedGeometry); the viewport code
// fills it and keys its contents by the project's revision counters.
struct PreparedBaseRenderCache
{
    QList<QPolygonF> paths;
    QRectF extent;

    bool isEmpty() const { return paths.isEmpty(); }
};

} // namespace Corva
