#pragma once

#include "cad/kit/directrix/directrixleader.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QString>

#include <cstdint>

namespace Corva {

struct DirectrixSegmentInput
{
    std::int32_t segmentIndex = 0;
    QPointF start;
    QPointF end;
    // Where the leader starts, normally the side's midpoint.
    QPointF anchor;
    // Sort key of the greedy resolver.
    double length = 0.0;
    QString text;
};

struct DirectrixEngineConfig
{
    double textHeight = 0.0;
    double directrixLength = 0.0;
    QPointF interiorPoint;
    std::int32_t laneCount = 41;
    // Obstacle tests the collision search of one call may spend. The planner runs on paint
    // threads and in DXF writers; once the budget is spent, colliding labels keep the
    // resolver's choice instead of searching further lanes and longer leaders.
    std::int64_t workBudget = 400000;
};

struct DirectrixPlan
{
    std::int32_t segmentIndex = 0;
    QString text;
    OrthogonalLeaderCandidate leader;
    bool inward = false;
    QPointF doglegDirection;
    double directrixLength = 0.0;
};

// Plans the directrices of one lot, ordered by segment index. `obstacles`, when given, grows
// by exactly one footprint per plan.
QList<DirectrixPlan> planDistanceDirectrices(const QList<DirectrixSegmentInput>& inputs,
                                             const DirectrixEngineConfig& config, const QPainterPath& region,
                                             const QList<QPointF>& ring, QList<QPainterPath>* obstacles);

} // namespace Corva
