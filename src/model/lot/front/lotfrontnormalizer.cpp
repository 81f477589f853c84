#include "model/lot/front/lotfrontnormalizer.h"

#include "model/spatial/boxhashgrid.h"
#include "model/lot/front/frontdetectioncontext.h"
#include "model/lot/lot.h"
#include "model/lot/prediotype.h"
#include "model/lot/vertexsequence.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Corva {

using namespace FrontDetection;

namespace {

void addIssue(LotFrontNormalizationResult& result, const Lot& lot, int index,
              const QString& message)
{
    result.issues.append({index, displayLotName(lot, index),
                          normalizedManzanaToken(lot.report_data.manzana), message});
}

double pointSegmentDistance(const Vec3& p, const Vec3& a, const Vec3& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = 0.0;
    if (len2 > 1e-12)
        t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double sideAngle(const EdgeRef& e)
{
    return directionAngleDeg(e.end.x - e.start.x, e.end.y - e.start.y);
}

bool hasStreetEvidence(const EdgeRef& e, const LotFrontNormalizationOptions& o)
{
    return e.chainHasStreetText || e.projectionMatch ||
           (o.useColindanteTexts && e.hasNeighbourStreetText);
}

// Keeps the candidates whose projection score is near the best one.
QList<int> scoreWindow(const FrontDetectionContext& ctx, const QList<int>& ids)
{
    if (ids.size() <= 1)
        return ids;
    double best = std::numeric_limits<double>::max();
    for (int id : ids)
        best = std::min(best, ctx.edges[id].projectionScore);
    const double limit = best + std::max(0.25 * best, 1.0);
    QList<int> kept;
    for (int id : ids) {
        if (!(ctx.edges[id].projectionScore > limit))
            kept.append(id);
    }
    return kept;
}

// The free P1-P2 sides (fronts) of the analysed lots, in id order, with a grid over them.
struct FrontIndex
{
    QList<int> ids;
    double longest = 0.0;
    std::optional<BoxHashGrid> grid;
};

FrontIndex frontIndex(const FrontDetectionContext& ctx)
{
    FrontIndex index;
    QList<BoxHashGrid::Box> boxes;
    for (int id : ctx.freeEdgeIds) {
        const EdgeRef& e = ctx.edges[id];
        if (!e.isP1P2)
            continue;
        index.ids.append(id);
        index.longest = std::max(index.longest, e.length);
        boxes.append({std::min(e.start.x, e.end.x), std::min(e.start.y, e.end.y),
                      std::max(e.start.x, e.end.x), std::max(e.start.y, e.end.y)});
    }
    index.grid.emplace(boxes);
    return index;
}

// How well a candidate side lines up with the fronts (P1-P2 sides) of neighbouring lots of its
// block.
double neighbourFrontAlignment(const FrontDetectionContext& ctx, const FrontIndex& fronts,
                               const EdgeRef& c, const LotFrontNormalizationOptions& o)
{
    const double limit = std::max(o.chainMaxAngleDeg + 15.0, 35.0);
    const double thetaC = sideAngle(c);
    // A front counts only within max(2 × either length, 25) of the candidate.
    const double r = std::max({2.0 * c.length, 25.0, 2.0 * fronts.longest}) * (1.0 + 1e-9) + 1e-9;
    const BoxHashGrid::Box around{
        std::min(c.start.x, c.end.x) - r, std::min(c.start.y, c.end.y) - r,
        std::max(c.start.x, c.end.x) + r, std::max(c.start.y, c.end.y) + r};
    double sum = 0.0;
    for (int position : fronts.grid->query(around)) {
        const EdgeRef& other = ctx.edges[fronts.ids[position]];
        if (other.lotIndex == c.lotIndex ||
            other.blockKey.compare(c.blockKey, Qt::CaseInsensitive) != 0)
            continue;
        const double d = foldedAngleDifference(thetaC, sideAngle(other));
        if (!(d <= limit))
            continue;
        const double q = std::min(pointSegmentDistance(c.mid, other.start, other.end),
                                  pointSegmentDistance(other.mid, c.start, c.end));
        const double reach = std::max({2.0 * c.length, 25.0, 2.0 * other.length});
        if (q <= reach)
            sum += (1.0 - d / limit) * (0.45 + 0.55 * (1.0 - q / reach));
    }
    return sum;
}

// True when side a comes before side b as a front.
bool frontOrderLess(const EdgeRef& a, const EdgeRef& b)
{
    if (a.firstCategoryMatch != b.firstCategoryMatch)
        return a.firstCategoryMatch;
    if (a.firstCategoryMatch && std::abs(a.projectionScore - b.projectionScore) > 1e-9)
        return a.projectionScore < b.projectionScore;
    if (a.projectionMatch != b.projectionMatch)
        return a.projectionMatch;
    if (a.projectionMatch && std::abs(a.projectionScore - b.projectionScore) > 1e-9)
        return a.projectionScore < b.projectionScore;
    if (a.chainHasStreetText != b.chainHasStreetText)
        return a.chainHasStreetText;
    if (std::abs(a.normal.y - b.normal.y) > 1e-9)
        return a.normal.y > b.normal.y;
    if (std::abs(a.normal.x - b.normal.x) > 1e-9)
        return a.normal.x < b.normal.x;
    if (std::abs(a.length - b.length) > 1e-9)
        return a.length < b.length;
    return a.localEdge < b.localEdge;
}

bool sameRing(const QList<Vertex>& a, const QList<Vertex>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const Vertex& u = a[i];
        const Vertex& v = b[i];
        if (!(std::hypot(u.pos.x - v.pos.x, u.pos.y - v.pos.y) <= 1e-7) ||
            !(std::abs(u.pos.z - v.pos.z) <= 1e-7) || u.id != v.id ||
            !(std::abs(u.bulge - v.bulge) <= 1e-10))
            return false;
    }
    return true;
}

} // namespace

LotFrontNormalizationResult
LotFrontNormalizer::normalize(QList<Lot>& lots, const QList<int>& selected,
                              const QList<LotFrontStreetText>& streetTexts,
                              const LotFrontNormalizationOptions& options)
{
    LotFrontNormalizationResult result;
    const LotFrontNormalizationOptions o = clampedOptions(options);

    const SelectedFrontAnalysis run =
        analyseSelectedLots(lots, selected, streetTexts, o, AnalysisVertexOrder::Clockwise);
    if (run.order.isEmpty())
        return result;
    const QList<int>& order = run.order;
    const FrontDetectionContext& ctx = run.context;
    result.lotsSkipped += int(run.ineligible.size());
    result.issues += run.ineligible;

    const FrontIndex fronts = frontIndex(ctx);
    for (int index : std::as_const(order)) {
        const auto lotIt = ctx.lots.constFind(index);
        if (lotIt == ctx.lots.constEnd())
            continue;
        const AnalysisLot& analysis = *lotIt;
        Lot& lot = lots[index];
        ++result.lotsAnalyzed;

        QList<int> candidates;
        for (int id : ctx.edgesByLot.value(index)) {
            if (!ctx.edges[id].shared)
                candidates.append(id);
        }
        if (candidates.isEmpty()) {
            ++result.lotsSkipped;
            addIssue(result, lot, index,
                     QStringLiteral("No tiene lados libres; todos sus lados colindan con otros "
                                    "lotes."));
            continue;
        }

        const auto keepIf = [&](const auto& pred) {
            QList<int> kept;
            for (int id : std::as_const(candidates)) {
                if (pred(ctx.edges[id]))
                    kept.append(id);
            }
            return kept;
        };
        const auto any = [&](const auto& pred) {
            return std::any_of(candidates.cbegin(), candidates.cend(),
                               [&](int id) { return pred(ctx.edges[id]); });
        };

        if (any([](const EdgeRef& e) { return e.firstCategoryMatch; })) {
            candidates =
                scoreWindow(ctx, keepIf([](const EdgeRef& e) { return e.firstCategoryMatch; }));
        } else if (any([&](const EdgeRef& e) { return hasStreetEvidence(e, o); })) {
            if (any([](const EdgeRef& e) { return e.projectionMatch; }))
                candidates =
                    scoreWindow(ctx, keepIf([](const EdgeRef& e) { return e.projectionMatch; }));
            else
                candidates = keepIf([&](const EdgeRef& e) { return hasStreetEvidence(e, o); });
        } else {
            const auto chainHasOtherFront = [&](const EdgeRef& e) {
                if (e.chainId < 0 || e.chainId >= ctx.chains.size())
                    return false;
                const QSet<int>& withFront = ctx.chains[e.chainId].lotsWithP1P2;
                return std::any_of(withFront.cbegin(), withFront.cend(),
                                   [&](int l) { return l != index; });
            };
            if (any(chainHasOtherFront)) {
                candidates = keepIf(chainHasOtherFront);
            } else {
                QList<double> sums;
                double best = 0.0;
                for (int id : std::as_const(candidates)) {
                    sums.append(neighbourFrontAlignment(ctx, fronts, ctx.edges[id], o));
                    best = std::max(best, sums.last());
                }
                if (best >= 0.6) {
                    const double floor = std::max(0.75 * best, 0.45);
                    QList<int> kept;
                    for (qsizetype k = 0; k < candidates.size(); ++k) {
                        if (sums[k] >= floor)
                            kept.append(candidates[k]);
                    }
                    candidates = kept;
                } else if (o.minFrontLength > 1e-9 && any([&](const EdgeRef& e) {
                               return e.length + 1e-9 >= o.minFrontLength;
                           })) {
                    candidates = keepIf(
                        [&](const EdgeRef& e) { return e.length + 1e-9 >= o.minFrontLength; });
                }
            }
        }

        // Near-shortest candidates tie.
        double shortest = std::numeric_limits<double>::max();
        for (int id : std::as_const(candidates))
            shortest = std::min(shortest, ctx.edges[id].length);
        QList<int> ties = keepIf([&](const EdgeRef& e) {
            return e.length <= shortest * (1.0 + o.shortSideRelativeTolerance) ||
                   e.length - shortest <= o.shortSideAbsoluteTolerance;
        });
        if (ties.isEmpty())
            ties = candidates;
        // Only the first side in front order is needed; a scan keeps the earliest of equals.
        int first = ties.first();
        for (int id : std::as_const(ties)) {
            if (frontOrderLess(ctx.edges[id], ctx.edges[first]))
                first = id;
        }
        const EdgeRef& chosen = ctx.edges[first];
        const auto [start, count] = contiguousFrontRunForEdge(ctx, analysis, chosen);
        const int n = int(analysis.vertices.size());

        bool review = false;
        if (ties.size() >= 2) {
            const auto inRun = [&, runStart = start, runCount = count](int local) {
                return (local - runStart + n) % n < runCount;
            };
            const bool outside = std::any_of(ties.cbegin(), ties.cend(), [&](int id) {
                return !inRun(ctx.edges[id].localEdge);
            });
            if (outside) {
                ++result.reviewWarnings;
                review = true;
                addIssue(result, lot, index,
                         QStringLiteral("Tuvo más de un frente posible; se aplicó desempate por "
                                        "norte y oeste."));
            }
        }
        if (chosen.chainId >= 0) {
            int inChain = 0;
            for (int id : ctx.edgesByLot.value(index)) {
                if (!ctx.edges[id].shared && ctx.edges[id].chainId == chosen.chainId)
                    ++inChain;
            }
            if (inChain > count) {
                ++result.reviewWarnings;
                review = true;
                addIssue(result, lot, index,
                         QStringLiteral("El frente tiene tramos separados en la misma cadena; "
                                        "revise visualmente."));
            }
        }

        const QList<Vertex> ring = rotatedVerticesToStartIndex(analysis.vertices, start);
        const QString direction = facingWord(chosen.normal);
        lot.metrics_dirty = true;
        LotFrontNormalizationChange change;
        change.lotIndex = index;
        change.lotName = analysis.displayName;
        change.manzana = analysis.manzanaToken;
        change.streetText = chosen.projectionStreetName.isEmpty() ? chosen.chainStreetText
                                                                  : chosen.projectionStreetName;
        change.frontDirection = direction;
        change.startVertexId = QStringLiteral("P1");
        change.endVertexId = QStringLiteral("P%1").arg(count + 1);
        change.frontSideCount = count;
        change.needsReview = review;
        if (sameRing(lot.vertices, ring) &&
            lot.frente_hacia.trimmed().compare(direction, Qt::CaseInsensitive) == 0) {
            ++result.lotsUnchanged;
        } else {
            lot.vertices = ring;
            lot.frente_hacia = direction;
            // Their keys name the old vertex labels.
            lot.linderos.clear();
            lot.colindantes_por_tramo.clear();
            ++result.lotsNormalized;
            change.changed = true;
        }
        result.changes.append(change);
    }
    return result;
}

} // namespace Corva
