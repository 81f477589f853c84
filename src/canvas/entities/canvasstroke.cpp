#include "canvas/entities/canvasstroke.h"

#include <QPainter>

namespace Corva {

namespace {

int& paintTaskDepth()
{
    thread_local int depth = 0;
    return depth;
}

} // namespace

int canvasPaintTaskDepth()
{
    return paintTaskDepth();
}

CanvasPaintTaskScope::CanvasPaintTaskScope(bool active) : m_active(active)
{
    if (m_active)
        ++paintTaskDepth();
}

CanvasPaintTaskScope::~CanvasPaintTaskScope()
{
    if (m_active)
        --paintTaskDepth();
}

void strokeScenePath(QPainter& painter, const QPainterPath& path)
{
    if (!path.isEmpty())
        painter.drawPath(path);
}

void strokeSceneLines(QPainter& painter, const QList<QLineF>& lines)
{
    if (!lines.isEmpty())
        painter.drawLines(lines.constData(), static_cast<int>(lines.size()));
}

void strokeSceneDot(QPainter& painter, const QPointF& point)
{
    painter.drawPoints(&point, 1);
}

} // namespace Corva
