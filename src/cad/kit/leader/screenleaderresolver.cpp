#include "cad/kit/leader/screenleaderresolver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace Corva {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int kUndecided = 2;

// Area intersection of two paths, with a bounding-box test first: most pairs are far apart
// and the box test is far cheaper than the path test.
bool pathsMeet(const QPainterPath& a, const QPainterPath& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QRectF ra = a.controlPointRect();
    const QRectF rb = b.controlPointRect();
    if (ra.right() < rb.left() || rb.right() < ra.left() || ra.bottom() < rb.top() || rb.bottom() < ra.top())
        return false;
    return a.intersects(b);
}

bool regionContains(const QPainterPath& region, const QPointF& p)
{
    return !region.isEmpty() && region.controlPointRect().contains(p) && region.contains(p);
}

int landingSide(const ScreenLeaderCandidate& c)
{
    if (!c.valid)
        return 0;
    if (c.end.x() < c.elbow.x())
        return -1;
    if (c.end.x() > c.elbow.x())
        return 1;
    const double cx = c.textRect.center().x();
    if (cx < c.anchor.x())
        return -1;
    if (cx > c.anchor.x())
        return 1;
    return kUndecided;
}

bool blockedByObstacle(const ScreenLeaderCandidate& c, const QList<QPainterPath>& obstacles)
{
    for (const QPainterPath& o : obstacles)
        if (pathsMeet(o, c.footprint))
            return true;
    return false;
}

bool isClear(const ScreenLeaderCandidate& c, const QPainterPath& region, const QList<QPainterPath>& obstacles)
{
    return !pathsMeet(region, c.footprint) && !regionContains(region, c.textRect.center())
           && !blockedByObstacle(c, obstacles);
}

int problemSide(const ScreenLeaderProblem& p, const QPainterPath& region)
{
    int first = 0;
    bool seen = false;
    for (const ScreenLeaderCandidate& c : p.candidates) {
        if (!c.valid)
            continue;
        const int side = landingSide(c);
        if (side == kUndecided)
            continue;
        if (!seen) {
            first = side;
            seen = true;
        }
        if (!pathsMeet(region, c.footprint) && !regionContains(region, c.textRect.center()))
            return side;
    }
    return seen ? first : 0;
}

QRectF padded(const QRectF& r)
{
    const double e = std::max(0.15 * r.height(), 0.000001);
    return r.adjusted(-e, -e, e, e);
}

bool boxesOverlap(const ScreenLeaderCandidate& a, const ScreenLeaderCandidate& b)
{
    const QRectF i = padded(a.textRect).intersected(padded(b.textRect));
    return i.width() > 0.0 && i.height() > 0.0;
}

bool conflict(const ScreenLeaderCandidate& a, const ScreenLeaderCandidate& b)
{
    return boxesOverlap(a, b) || screenLeaderStemsCross(a, b);
}

bool hasValidCandidate(const ScreenLeaderProblem& p)
{
    return std::any_of(p.candidates.cbegin(), p.candidates.cend(),
                       [](const ScreenLeaderCandidate& c) { return c.valid; });
}

QPointF firstAnchor(const ScreenLeaderProblem& p)
{
    return p.candidates.isEmpty() ? QPointF() : p.candidates.first().anchor;
}

ScreenLeaderPlacement placementOf(const ScreenLeaderProblem& p, int index)
{
    ScreenLeaderPlacement pl;
    pl.id = p.id;
    pl.candidateIndex = index;
    pl.outward = index % 2 == 0;
    pl.candidate = p.candidates.at(index);
    return pl;
}

} // namespace

bool screenLeaderStemsCross(const ScreenLeaderCandidate& a, const ScreenLeaderCandidate& b)
{
    if (!a.valid || !b.valid)
        return false;
    const QLineF legsA[2] = {QLineF(a.anchor, a.elbow), QLineF(a.elbow, a.end)};
    const QLineF legsB[2] = {QLineF(b.anchor, b.elbow), QLineF(b.elbow, b.end)};
    for (const QLineF& la : legsA) {
        for (const QLineF& lb : legsB) {
            const QPointF r = la.p2() - la.p1();
            const QPointF s = lb.p2() - lb.p1();
            const double denom = r.x() * s.y() - r.y() * s.x();
            if (std::abs(denom) < 1e-12)
                continue;
            const QPointF q = lb.p1() - la.p1();
            const double t = (q.x() * s.y() - q.y() * s.x()) / denom;
            const double u = (q.x() * r.y() - q.y() * r.x()) / denom;
            if (t > 0.000001 && t < 0.999999 && u > 0.000001 && u < 0.999999)
                return true;
        }
    }
    return false;
}

int selectOrderedScreenLeaderCandidate(const ScreenLeaderProblem& problem, const QPainterPath& region,
                                       const QList<QPainterPath>& obstacles, int side, double minY,
                                       double preferredY)
{
    const QList<ScreenLeaderCandidate>& cs = problem.candidates;
    if (cs.isEmpty())
        return -1;
    const double centre0 = cs.first().textRect.y() + cs.first().textRect.height() / 2.0;
    // The expensive tests once per candidate, shared by every pass.
    QList<bool> blocked(cs.size());
    QList<int> sides(cs.size());
    for (qsizetype i = 0; i < cs.size(); ++i) {
        blocked[i] = !isClear(cs.at(i), region, obstacles);
        sides[i] = landingSide(cs.at(i));
    }
    struct Pass
    {
        bool side;
        bool order;
        bool clear;
    };
    const Pass passes[6] = {{true, true, true},  {true, false, true},  {false, true, true},
                            {false, false, true}, {true, true, false}, {false, false, false}};
    for (int pi = 0; pi < 6; ++pi) {
        const Pass& pass = passes[pi];
        int bestIndex = -1;
        double bestCost = kInf;
        for (qsizetype i = 0; i < cs.size(); ++i) {
            const ScreenLeaderCandidate& c = cs.at(i);
            const bool wrongSide = side != 0 && sides[i] != side;
            const bool belowFloor = c.textRect.y() + 0.000001 < minY;
            if ((pass.side && wrongSide) || (pass.order && belowFloor) || (pass.clear && blocked[i]))
                continue;
            double cost = std::abs(c.textRect.y() - preferredY)
                          + 0.12 * std::abs(c.textRect.y() + c.textRect.height() / 2.0 - centre0);
            if (wrongSide)
                cost += 100000.0;
            if (belowFloor)
                cost += 50000.0 + 100.0 * (minY - c.textRect.y());
            if (blocked[i])
                cost += 1000000.0;
            if (cost < bestCost) {
                bestCost = cost;
                bestIndex = static_cast<int>(i);
            }
        }
        if (std::isfinite(bestCost))
            return bestIndex;
    }
    return 0;
}

QList<ScreenLeaderPlacement> resolveScreenLeaderProblems(QList<ScreenLeaderProblem> problems,
                                                         const QPainterPath& region,
                                                         const QList<QPainterPath>& obstacles)
{
    const bool anyValid = std::any_of(problems.cbegin(), problems.cend(), hasValidCandidate);
    QList<int> sides(problems.size());
    for (qsizetype i = 0; i < problems.size(); ++i)
        sides[i] = problemSide(problems.at(i), region);
    QList<int> order(problems.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const ScreenLeaderProblem& pa = problems.at(a);
        const ScreenLeaderProblem& pb = problems.at(b);
        if (anyValid) {
            if (sides[a] != sides[b])
                return sides[a] < sides[b];
            const double ya = firstAnchor(pa).y();
            const double yb = firstAnchor(pb).y();
            if (std::abs(ya - yb) > 0.000001)
                return ya < yb;
        }
        return pa.orderKey < pb.orderKey;
    });

    QList<QPainterPath> working = obstacles;
    double minY = -kInf;
    bool haveLastSide = false;
    int lastSide = 0;
    QList<ScreenLeaderPlacement> result;
    result.reserve(problems.size());
    for (int idx : order) {
        const ScreenLeaderProblem& p = problems.at(idx);
        ScreenLeaderPlacement pl;
        pl.id = p.id;
        if (!p.candidates.isEmpty() && hasValidCandidate(p)) {
            const int side = sides[idx];
            if (!haveLastSide || side != lastSide)
                minY = -kInf;
            const double preferredY = std::max(p.candidates.first().textRect.y(), minY);
            const int k = selectOrderedScreenLeaderCandidate(p, region, working, side, minY, preferredY);
            lastSide = side;
            haveLastSide = true;
            pl = placementOf(p, k);
            const QRectF& r = pl.candidate.textRect;
            minY = r.y() + r.height() + std::max(0.65 * r.height(), 2.0);
        } else if (!p.candidates.isEmpty()) {
            int k = 0;
            for (qsizetype i = 0; i < p.candidates.size(); ++i) {
                if (isClear(p.candidates.at(i), region, working)) {
                    k = static_cast<int>(i);
                    break;
                }
            }
            pl = placementOf(p, k);
        } else {
            const bool primaryClear = isClear(p.primary, region, working);
            if (primaryClear || !isClear(p.secondary, region, working)) {
                pl.candidate = p.primary;
            } else {
                pl.candidate = p.secondary;
                pl.outward = false;
            }
        }
        working.append(pl.candidate.footprint);
        result.append(pl);
    }
    return result;
}

QList<ScreenLeaderPlacement> resolveScreenLeaderProblemsImproved(QList<ScreenLeaderProblem> problems,
                                                                 const QPainterPath& region,
                                                                 const QList<QPainterPath>& obstacles)
{
    if (!std::any_of(problems.cbegin(), problems.cend(), hasValidCandidate))
        return resolveScreenLeaderProblems(problems, region, obstacles);

    QList<ScreenLeaderPlacement> result(problems.size());
    QList<QPainterPath> working = obstacles;
    QList<int> sides(problems.size());
    for (qsizetype i = 0; i < problems.size(); ++i)
        sides[i] = problemSide(problems.at(i), region);

    for (int groupSide : {-1, 0, 1}) {
        QList<int> group;
        for (qsizetype i = 0; i < problems.size(); ++i)
            if (sides[i] == groupSide)
                group.append(static_cast<int>(i));
        if (group.isEmpty())
            continue;
        // Stable, with the input position deciding equal keys, so the result does not depend
        // on the standard library's sort.
        std::stable_sort(group.begin(), group.end(), [&](int a, int b) {
            const QPointF pa = firstAnchor(problems.at(a));
            const QPointF pb = firstAnchor(problems.at(b));
            if (std::abs(pa.y() - pb.y()) > 0.000001)
                return pa.y() < pb.y();
            if (pa.x() != pb.x())
                return pa.x() < pb.x();
            return a < b;
        });
        const qsizetype n = group.size();
        qsizetype width = 0;
        for (int gi : group)
            width = std::max(width, problems.at(gi).candidates.size());
        if (width == 0)
            continue;
        auto cand = [&](qsizetype i, qsizetype j) -> const ScreenLeaderCandidate& {
            return problems.at(group.at(i)).candidates.at(j);
        };
        auto count = [&](qsizetype i) { return std::min(problems.at(group.at(i)).candidates.size(), width); };
        auto sidePenalty = [&](const ScreenLeaderCandidate& c) {
            return groupSide != 0 && landingSide(c) != groupSide ? 30.0 : 0.0;
        };

        QList<QList<double>> unit(n, QList<double>(width, kInf));
        for (qsizetype i = 0; i < n; ++i) {
            for (qsizetype j = 0; j < count(i); ++j) {
                const ScreenLeaderCandidate& c = cand(i, j);
                if (!c.valid)
                    continue;
                double u = 0.0;
                if (pathsMeet(region, c.footprint))
                    u += 1000000.0;
                if (regionContains(region, c.textRect.center()))
                    u += 1000000.0;
                for (const QPainterPath& o : working)
                    if (pathsMeet(o, c.footprint))
                        u += 1000000.0;
                u += sidePenalty(c) + 0.5 * static_cast<double>(j);
                unit[i][j] = u;
            }
        }

        QList<QList<double>> chain(n, QList<double>(width, kInf));
        QList<QList<int>> back(n, QList<int>(width, -1));
        chain[0] = unit[0];
        for (qsizetype i = 1; i < n; ++i) {
            for (qsizetype j = 0; j < width; ++j) {
                if (!std::isfinite(unit[i][j]))
                    continue;
                const ScreenLeaderCandidate& c = cand(i, j);
                double best = kInf;
                int bestM = -1;
                for (qsizetype m = 0; m < count(i - 1); ++m) {
                    if (!std::isfinite(chain[i - 1][m]))
                        continue;
                    const ScreenLeaderCandidate& prev = cand(i - 1, m);
                    double t = chain[i - 1][m];
                    if (c.textRect.y() + 0.000001 < prev.textRect.y() + 0.35 * prev.textRect.height())
                        t += 80.0;
                    if (boxesOverlap(c, prev))
                        t += 1000000.0;
                    if (screenLeaderStemsCross(c, prev))
                        t += 500000.0;
                    if (t < best) {
                        best = t;
                        bestM = static_cast<int>(m);
                    }
                }
                if (bestM >= 0) {
                    chain[i][j] = best + unit[i][j];
                    back[i][j] = bestM;
                }
            }
        }
        QList<int> choice(n, 0);
        {
            double best = kInf;
            int bestJ = 0;
            for (qsizetype j = 0; j < width; ++j) {
                if (chain[n - 1][j] < best) {
                    best = chain[n - 1][j];
                    bestJ = static_cast<int>(j);
                }
            }
            choice[n - 1] = bestJ;
            for (qsizetype i = n - 1; i > 0; --i) {
                const int b = back[i][choice[i]];
                choice[i - 1] = b < 0 ? 0 : b;
            }
        }

        auto chosen = [&](qsizetype i) -> const ScreenLeaderCandidate* {
            const int c = choice[i];
            if (c < 0 || c >= problems.at(group.at(i)).candidates.size())
                return nullptr;
            return &cand(i, c);
        };
        auto alternative = [&](qsizetype i) {
            int bestC = -1;
            double bestCost = kInf;
            for (qsizetype c = 0; c < count(i); ++c) {
                if (c == choice[i])
                    continue;
                const ScreenLeaderCandidate& cc = cand(i, c);
                if (!cc.valid || regionContains(region, cc.textRect.center()) || blockedByObstacle(cc, working))
                    continue;
                bool clashes = false;
                for (qsizetype o = 0; o < n && !clashes; ++o) {
                    if (o == i)
                        continue;
                    const ScreenLeaderCandidate* other = chosen(o);
                    clashes = other && conflict(cc, *other);
                }
                if (clashes)
                    continue;
                const double cost = unit[i][c] + sidePenalty(cc);
                if (cost < bestCost) {
                    bestCost = cost;
                    bestC = static_cast<int>(c);
                }
            }
            return bestC;
        };
        for (int sweep = 0; sweep < 8; ++sweep) {
            bool changed = false;
            for (qsizetype l = 0; l < n; ++l) {
                for (qsizetype m = l + 1; m < n; ++m) {
                    const ScreenLeaderCandidate* a = chosen(l);
                    const ScreenLeaderCandidate* b = chosen(m);
                    if (!a || !b || !conflict(*a, *b))
                        continue;
                    const int altM = alternative(m);
                    if (altM >= 0) {
                        choice[m] = altM;
                        changed = true;
                        continue;
                    }
                    const int altL = alternative(l);
                    if (altL >= 0) {
                        choice[l] = altL;
                        changed = true;
                    }
                }
            }
            if (!changed)
                break;
        }

        for (qsizetype i = 0; i < n; ++i) {
            const ScreenLeaderProblem& p = problems.at(group.at(i));
            if (choice[i] >= p.candidates.size())
                continue; // An empty candidate list keeps its default placement.
            result[group.at(i)] = placementOf(p, choice[i]);
        }
        for (qsizetype i = 0; i < n; ++i)
            if (const ScreenLeaderCandidate* c = chosen(i))
                working.append(c->footprint);
    }
    return result;
}

} // namespace Corva
