#pragma once

#include "mainwindow/handlers/editsession.h"

#include <QList>
#include <QPointF>

namespace Corva {

// The rotate, scale and align tools' results. Each transforms lots, base geometries,
// polylines, survey points, texts and support-point callouts in place with one similarity, as
// one undo step; dimensions stay where they are.
void handleRotateEntities(EditSession& session, double cx, double cy, double angleDegrees);
void handleScaleEntities(EditSession& session, double bx, double by, double factor);
void handleAlignEntities(EditSession& session, const QList<QPointF>& sources,
                         const QList<QPointF>& destinations, bool scale);

} // namespace Corva
