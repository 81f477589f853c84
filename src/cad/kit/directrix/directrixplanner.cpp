#include "cad/kit/directrix/directrixplanner.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corva {

namespace {

struct Pending
{
    QString text;
    OrthogonalLeaderCandidate outward;
    OrthogonalLeaderCandidate inward;
    QList<OrthogonalLeaderCandidate> lanes;
    QPointF anchor;
};

// Obstacle work left for the collision search of one call.
struct Budget
{
    std::int64_t left = 0;
    bool spend(std::int64_t n)
    {
        if (left < n) {
            left = 0;
            return false;
        }
        left -= n;
        return true;
    }
};

bool rectsMeet(const QRectF& a, const QRectF& b)
{
    return !(a.right() < b.left() || b.right() < a.left() || a.bottom() < b.top() || b.bottom() < a.top());
}

// Some obstacle meets the box grown by a quarter text height. Bounding boxes first: most
// obstacles lie elsewhere around the lot.
bool collides(const QRectF& box, double textHeight, const QList<QPainterPath>& obstacles)
{
    const QRectF grown = box.adjusted(-0.25 * textHeight, -0.25 * textHeight, 0.25 * textHeight, 0.25 * textHeight);
    QPainterPath path;
    path.addRect(grown);
    for (const QPainterPath& o : obstacles)
        if (rectsMeet(o.controlPointRect(), grown) && o.intersects(path))
            return true;
    return false;
}

double overlap(const QRectF& box, const QList<QPainterPath>& obstacles)
{
    double sum = 0.0;
    for (const QPainterPath& o : obstacles) {
        const QRectF i = box.intersected(o.boundingRect());
        if (i.isValid())
            sum += i.width() * i.height();
    }
    return sum;
}

struct Landing
{
    bool inward = false;
    QPointF dogleg;
    QRectF box;
};

Landing settle(const OrthogonalLeaderCandidate& c, double length, const DirectrixEngineConfig& cfg,
               const QString& text, const QPainterPath& region, const QList<QPointF>& ring,
               const QList<QPainterPath>& obstacles)
{
    Landing l;
    l.inward = region.contains(c.elbow);
    if (l.inward) {
        const QPointF leg = c.elbow - c.anchor;
        const double len = std::hypot(leg.x(), leg.y());
        const QPointF dir = len > 1e-9 ? leg / len : QPointF(1, 0);
        l.dogleg = chooseBestDoglegDirectionForInward(c.anchor, dir, cfg.textHeight, length, text.size(), region,
                                                      ring, obstacles);
    }
    l.box = directrixRenderedTextRect(c, l.inward, l.dogleg, cfg.textHeight, length, text);
    return l;
}

} // namespace

QList<DirectrixPlan> planDistanceDirectrices(const QList<DirectrixSegmentInput>& inputs,
                                             const DirectrixEngineConfig& cfg, const QPainterPath& region,
                                             const QList<QPointF>& ring, QList<QPainterPath>* obstacles)
{
    QList<DirectrixPlan> result;
    if (inputs.isEmpty() || !(cfg.textHeight > 1e-9) || !(cfg.directrixLength > 1e-9))
        return result;
    const double h = cfg.textHeight;
    QHash<int, Pending> pending;
    QList<ScreenLeaderProblem> problems;
    for (const DirectrixSegmentInput& in : inputs) {
        const QPointF side = in.end - in.start;
        const double len = std::hypot(side.x(), side.y());
        if (!(len > 1e-9))
            continue;
        const QPointF n = QPointF(-side.y(), side.x()) / len;
        const QPointF inwardN = QPointF::dotProduct(n, cfg.interiorPoint - in.anchor) >= 0 ? n : -n;
        const QPointF outwardN = -inwardN;
        const QSizeF size = directrixTextSize(h, in.text);
        Pending p;
        p.text = in.text;
        p.anchor = in.anchor;
        p.outward = buildOrthogonalLeaderCandidate(in.anchor, outwardN, h, cfg.directrixLength, size, 3 * h, 0);
        p.inward = buildOrthogonalLeaderCandidate(in.anchor, inwardN, h, cfg.directrixLength, size, 3 * h, 0);
        p.lanes = buildOrthogonalLeaderCandidateLanes(in.anchor, outwardN, inwardN, h, cfg.directrixLength, size,
                                                       3 * h, cfg.laneCount);
        ScreenLeaderProblem problem;
        problem.id = in.segmentIndex;
        problem.orderKey = in.length;
        problem.primary = p.outward.screen;
        problem.secondary = p.inward.screen;
        for (const OrthogonalLeaderCandidate& c : p.lanes)
            problem.candidates.append(c.screen);
        pending.insert(in.segmentIndex, p);
        problems.append(problem);
    }
    if (problems.isEmpty())
        return result;

    const QList<QPainterPath> given = obstacles ? *obstacles : QList<QPainterPath>();
    QList<ScreenLeaderPlacement> placements = resolveScreenLeaderProblemsImproved(problems, region, given);
    QList<QPainterPath> working = given;
    std::stable_sort(placements.begin(), placements.end(),
                     [](const ScreenLeaderPlacement& a, const ScreenLeaderPlacement& b) { return a.id < b.id; });
    Budget budget{std::max<std::int64_t>(cfg.workBudget, 0)};

    for (const ScreenLeaderPlacement& placement : placements) {
        if (placement.id < 0 || !pending.contains(placement.id))
            continue;
        const Pending& p = pending[placement.id];
        DirectrixPlan plan;
        plan.segmentIndex = placement.id;
        plan.text = p.text;
        plan.directrixLength = cfg.directrixLength;
        if (placement.candidateIndex >= 0 && placement.candidateIndex < p.lanes.size())
            plan.leader = p.lanes.at(placement.candidateIndex);
        else
            plan.leader = placement.outward ? p.outward : p.inward;
        Landing landing = settle(plan.leader, plan.directrixLength, cfg, p.text, region, ring, working);
        plan.inward = landing.inward;
        plan.doglegDirection = landing.dogleg;
        QRectF box = landing.box;

        if (collides(box, h, working) && !p.lanes.isEmpty()) {
            double bestOverlap = std::numeric_limits<double>::infinity();
            bool haveBest = false;
            DirectrixPlan best;
            QRectF bestBox;
            bool done = false;
            // One trial tests every working obstacle once for its box and, for an inward
            // leader, 24 times more in the dogleg search.
            auto trial = [&](const OrthogonalLeaderCandidate& c, double f) {
                if (!c.screen.valid)
                    return false;
                if (!budget.spend(25 * (working.size() + 1)))
                    return false;
                const Landing l = settle(c, f, cfg, p.text, region, ring, working);
                if (!collides(l.box, h, working)) {
                    plan.leader = c;
                    plan.inward = l.inward;
                    plan.doglegDirection = l.dogleg;
                    plan.directrixLength = f;
                    box = l.box;
                    return true;
                }
                const double o = overlap(l.box, working);
                if (o < bestOverlap) {
                    bestOverlap = o;
                    haveBest = true;
                    best = plan;
                    best.leader = c;
                    best.inward = l.inward;
                    best.doglegDirection = l.dogleg;
                    best.directrixLength = f;
                    bestBox = l.box;
                }
                return false;
            };
            const int count = static_cast<int>(p.lanes.size());
            const int k0 = std::max(placement.candidateIndex, 0);
            auto lane = [&](int k) { return k >= 0 && k < count && trial(p.lanes.at(k), cfg.directrixLength); };
            done = lane(k0);
            for (int k = 2; !done && k <= count && budget.left > 0; k += 2)
                done = lane(k0 - k) || lane(k0 + k);
            for (int k = 1; !done && k <= count && budget.left > 0; k += 2)
                done = lane(k0 - k) || lane(k0 + k);
            if (!done && budget.left > 0) {
                const QSizeF size = directrixTextSize(h, p.text);
                const QPointF outDir = p.outward.elbow - p.outward.anchor;
                const QPointF inDir = p.inward.elbow - p.inward.anchor;
                const double outLen = std::hypot(outDir.x(), outDir.y());
                const double inLen = std::hypot(inDir.x(), inDir.y());
                for (double m : {1.45, 1.9, 2.35, 2.8, 3.4, 4.1, 4.9}) {
                    for (double off : {0.0, 1.4, -1.4, 2.8, -2.8, 4.2, -4.2}) {
                        const double f = m * cfg.directrixLength;
                        for (const auto& [dir, dl] : {std::pair{outDir, outLen}, std::pair{inDir, inLen}}) {
                            if (done || !(dl > 1e-9))
                                continue;
                            done = trial(buildOrthogonalLeaderCandidate(p.anchor, dir / dl, h, f, size, 3 * h, off * h),
                                         f);
                        }
                        if (done || budget.left <= 0)
                            break;
                    }
                    if (done || budget.left <= 0)
                        break;
                }
            }
            if (!done && haveBest && bestOverlap < overlap(box, working)) {
                plan = best;
                box = bestBox;
            }
        }
        QPainterPath footprint;
        footprint.addRect(box.adjusted(-0.25 * h, -0.25 * h, 0.25 * h, 0.25 * h));
        footprint = footprint.united(plan.leader.screen.footprint);
        working.append(footprint);
        if (obstacles)
            obstacles->append(footprint);
        result.append(plan);
    }
    return result;
}

} // namespace Corva
