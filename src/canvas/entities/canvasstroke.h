#pragma once

// The one route by which entity painters stroke ink into the scene: a path, a run of segments or
// a single dot. The CPU soft scene stroke plugs in here (offered first while a soft-stroke scope
// is open and the thread is not a paint-pool task); until it does, and whenever it declines, the
// painter strokes. The thread-local paint-task depth tells painting code whether it runs inside
// a paint-pool task.

#include <QLineF>
#include <QList>
#include <QPainterPath>
#include <QPointF>

class QPainter;

namespace Corva {

// Depth of paint-pool tasks on the calling thread (0 on the GUI thread outside tasks).
int canvasPaintTaskDepth();

class CanvasPaintTaskScope
{
public:
    explicit CanvasPaintTaskScope(bool active = true);
    ~CanvasPaintTaskScope();
    CanvasPaintTaskScope(const CanvasPaintTaskScope&) = delete;
    CanvasPaintTaskScope& operator=(const CanvasPaintTaskScope&) = delete;

private:
    bool m_active;
};

void strokeScenePath(QPainter& painter, const QPainterPath& path);
void strokeSceneLines(QPainter& painter, const QList<QLineF>& lines);
void strokeSceneDot(QPainter& painter, const QPointF& point);

} // namespace Corva
