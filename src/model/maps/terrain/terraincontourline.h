#pragma once

#include <QList>
#include <QPointF>
#include <QString>

namespace Corva {

// One contour line of the project's contour set.
struct TerrainContourLine
{
    // East, north.
    QList<QPointF> points;
    double elevation = 0.0;
    // An index (major) contour.
    bool major = false;
    // Point indices of the automatic elevation labels.
    QList<int> label_indices;
    // Point indices of labels the user placed.
    QList<int> manual_label_indices;
    // Stored only when not blank.
    QString label;
};

} // namespace Corva
