#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <cstdint>

// Choice of one leader candidate per label so that the chosen leaders do not cross, their text
// boxes do not overlap, do not fall inside the region (the lot) and stay clear of obstacles.
// Plain geometry in the caller's frame; "screen" is only a name.
namespace Corva {

struct ScreenLeaderCandidate
{
    QPointF anchor;
    QPointF elbow;
    QPointF end;
    QRectF textRect;
    // Stroked legs united with the padded text box.
    QPainterPath footprint;
    bool valid = false;
};

struct ScreenLeaderProblem
{
    std::int32_t id = 0;
    double orderKey = 0.0;
    ScreenLeaderCandidate primary;
    ScreenLeaderCandidate secondary;
    // Even indices on the primary side, odd ones on the secondary side.
    QList<ScreenLeaderCandidate> candidates;
};

struct ScreenLeaderPlacement
{
    std::int32_t id = -1;
    bool outward = true;
    std::int32_t candidateIndex = -1;
    ScreenLeaderCandidate candidate;
};

// Dynamic-programming resolver per landing side; one placement per problem in input order.
// Falls back to the greedy resolver when no problem has a valid candidate.
QList<ScreenLeaderPlacement> resolveScreenLeaderProblemsImproved(QList<ScreenLeaderProblem> problems,
                                                                 const QPainterPath& region,
                                                                 const QList<QPainterPath>& obstacles);
// Greedy resolver; placements in its sorted order.
QList<ScreenLeaderPlacement> resolveScreenLeaderProblems(QList<ScreenLeaderProblem> problems,
                                                         const QPainterPath& region,
                                                         const QList<QPainterPath>& obstacles);
// Index of the chosen candidate, or -1 without candidates.
int selectOrderedScreenLeaderCandidate(const ScreenLeaderProblem& problem, const QPainterPath& region,
                                       const QList<QPainterPath>& obstacles, int side, double minY,
                                       double preferredY);
bool screenLeaderStemsCross(const ScreenLeaderCandidate& a, const ScreenLeaderCandidate& b);

} // namespace Corva
