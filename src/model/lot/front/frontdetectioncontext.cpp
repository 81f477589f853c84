#include "model/lot/front/frontdetectioncontext.h"

#include "model/lot/lot.h"
#include "model/lot/prediotype.h"
#include "model/spatial/segmentpairgrid.h"
#include "model/lot/vertexinversion.h"

#include "core/sidegeometry.h"

#include <algorithm>
#include <cmath>

namespace Corva::FrontDetection {

namespace {

constexpr double kSin5Deg = 0.08715574274765817;

double planarDistance(const Vec3& a, const Vec3& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Position of the last vertex whose trimmed id equals `label` ignoring case; -1 when none.
int lastLabelIndex(const QList<Vertex>& vertices, const QString& label)
{
    for (qsizetype i = vertices.size() - 1; i >= 0; --i) {
        if (vertices[i].id.trimmed().compare(label, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

SegmentPairGrid::Box edgeBox(const EdgeRef& e)
{
    return {std::min(e.start.x, e.end.x), std::min(e.start.y, e.end.y),
            std::max(e.start.x, e.end.x), std::max(e.start.y, e.end.y)};
}

bool sharedSides(const EdgeRef& a, const EdgeRef& b, const LotFrontNormalizationOptions& options)
{
    const double cross = a.direction.x * b.direction.y - a.direction.y * b.direction.x;
    if (!(std::abs(cross) <= kSin5Deg))
        return false;
    const double reach = std::max(options.tolerance, options.snapDistance);
    const auto lineDistance = [&](const Vec3& p) {
        const double dx = p.x - a.start.x;
        const double dy = p.y - a.start.y;
        return std::abs(a.direction.x * dy - a.direction.y * dx);
    };
    if (!(lineDistance(b.start) <= reach) || !(lineDistance(b.end) <= reach))
        return false;
    const auto along = [&](const Vec3& p) {
        return (p.x - a.start.x) * a.direction.x + (p.y - a.start.y) * a.direction.y;
    };
    const double t1 = along(b.start);
    const double t2 = along(b.end);
    const double overlap = std::min(std::max(t1, t2), a.length) - std::max(std::min(t1, t2), 0.0);
    const double needed = std::max(options.minSharedOverlap,
                                   std::min(a.length, b.length) * options.minSharedOverlapRatio);
    return overlap >= needed;
}

bool endpointsTouch(const EdgeRef& a, const EdgeRef& b, double join)
{
    return planarDistance(a.start, b.start) <= join || planarDistance(a.start, b.end) <= join ||
           planarDistance(a.end, b.start) <= join || planarDistance(a.end, b.end) <= join;
}

} // namespace

DisjointSet::DisjointSet(int count)
{
    m_parent.resize(std::max(count, 0));
    for (int i = 0; i < m_parent.size(); ++i)
        m_parent[i] = i;
}

int DisjointSet::find(int x)
{
    int root = x;
    while (m_parent[root] != root)
        root = m_parent[root];
    while (m_parent[x] != root) {
        const int next = m_parent[x];
        m_parent[x] = root;
        x = next;
    }
    return root;
}

void DisjointSet::unite(int a, int b)
{
    const int ra = find(a);
    const int rb = find(b);
    if (ra != rb)
        m_parent[rb] = ra;
}

QString displayLotName(const Lot& lot, int index)
{
    const QString name = lot.display_name.trimmed();
    return name.isEmpty() ? QStringLiteral("Lote %1").arg(index + 1) : name;
}

LotFrontNormalizationOptions clampedOptions(const LotFrontNormalizationOptions& given)
{
    LotFrontNormalizationOptions o = given;
    // A value that is not a number (a damaged setting) falls back to its default.
    const LotFrontNormalizationOptions defaults;
    for (auto member :
         {&LotFrontNormalizationOptions::tolerance, &LotFrontNormalizationOptions::snapDistance,
          &LotFrontNormalizationOptions::minSharedOverlap,
          &LotFrontNormalizationOptions::minSharedOverlapRatio,
          &LotFrontNormalizationOptions::chainMaxAngleDeg,
          &LotFrontNormalizationOptions::streetMaxAngleDeg,
          &LotFrontNormalizationOptions::shortSideRelativeTolerance,
          &LotFrontNormalizationOptions::shortSideAbsoluteTolerance,
          &LotFrontNormalizationOptions::minFrontLength,
          &LotFrontNormalizationOptions::streetSearchDistance}) {
        if (!std::isfinite(o.*member))
            o.*member = defaults.*member;
    }
    o.tolerance = std::max(o.tolerance, 1e-4);
    o.snapDistance = std::max(o.snapDistance, o.tolerance);
    o.minSharedOverlap = std::max(o.minSharedOverlap, o.tolerance);
    o.minSharedOverlapRatio = std::clamp(o.minSharedOverlapRatio, 0.05, 0.95);
    o.shortSideRelativeTolerance = std::max(o.shortSideRelativeTolerance, 0.0);
    o.shortSideAbsoluteTolerance = std::max(o.shortSideAbsoluteTolerance, 0.0);
    o.minFrontLength = std::max(o.minFrontLength, 0.0);
    return o;
}

QString facingWord(const Vec3& normal)
{
    if (std::abs(normal.y) >= std::abs(normal.x))
        return normal.y >= 0.0 ? QStringLiteral("Norte") : QStringLiteral("Sur");
    return normal.x >= 0.0 ? QStringLiteral("Este") : QStringLiteral("Oeste");
}

double signedRingArea(const QList<Vertex>& ring)
{
    const qsizetype n = ring.size();
    if (n <= 1)
        return 0.0;
    const Vec3& o = ring[0].pos;
    double twice = 0.0;
    double arcs = 0.0;
    for (qsizetype i = 0; i < n; ++i) {
        const Vec3& a = ring[i].pos;
        const Vec3& b = ring[(i + 1) % n].pos;
        twice += (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
        arcs += sideGeometry(a, ring[i].bulge, b).segmentArea;
    }
    return twice / 2.0 + arcs;
}

double directionAngleDeg(double dx, double dy)
{
    double deg = std::atan2(dy, dx) * 180.0 / M_PI;
    if (deg < 0.0)
        deg += 360.0;
    if (deg >= 360.0)
        deg -= 360.0;
    return deg;
}

double foldedAngleDifference(double aDeg, double bDeg)
{
    double d = std::fmod(std::abs(aDeg - bDeg), 360.0);
    if (d > 180.0)
        d = 360.0 - d;
    if (d > 90.0)
        d = 180.0 - d;
    return d;
}

SelectedFrontAnalysis analyseSelectedLots(const QList<Lot>& lots, const QList<int>& selected,
                                          const QList<LotFrontStreetText>& texts,
                                          const LotFrontNormalizationOptions& options,
                                          AnalysisVertexOrder order)
{
    SelectedFrontAnalysis run;
    QSet<int> selection;
    if (selected.isEmpty()) {
        for (int i = 0; i < lots.size(); ++i)
            selection.insert(i);
    } else {
        for (int i : selected) {
            if (i >= 0 && i < lots.size())
                selection.insert(i);
        }
    }
    if (selection.isEmpty())
        return run;
    run.order = QList<int>(selection.cbegin(), selection.cend());
    std::sort(run.order.begin(), run.order.end());

    run.context = buildFrontDetectionContext(lots, selection, texts, options, order);
    for (int index : std::as_const(run.order)) {
        if (run.context.lots.contains(index))
            continue;
        const Lot& lot = lots[index];
        run.ineligible.append(
            {index, displayLotName(lot, index), normalizedManzanaToken(lot.report_data.manzana),
             QStringLiteral("Lote no visible, archivado, calle, enviado al fondo o con menos de "
                            "3 vértices.")});
    }
    return run;
}

int edgeIndexForLocalEdge(const FrontDetectionContext& context, int lotIndex, int localEdge)
{
    const auto it = context.edgesByLot.constFind(lotIndex);
    if (it == context.edgesByLot.constEnd())
        return -1;
    // A lot's sides are listed in ring order, so their local edges ascend: a binary search
    // finds the same side as a scan, also on rings of many thousand vertices.
    const QList<int>& ids = *it;
    const auto found = std::lower_bound(ids.cbegin(), ids.cend(), localEdge, [&](int id, int edge) {
        return context.edges[id].localEdge < edge;
    });
    if (found == ids.cend() || context.edges[*found].localEdge != localEdge)
        return -1;
    return *found;
}

std::pair<int, int> contiguousFrontRunForEdge(const FrontDetectionContext& context,
                                              const AnalysisLot& lot, const EdgeRef& edge)
{
    const int n = int(lot.vertices.size());
    const int chain = edge.chainId;
    if (n <= 1 || chain < 0)
        return {edge.localEdge, 1};
    const auto inRun = [&](int local) {
        const int s = edgeIndexForLocalEdge(context, lot.lotIndex, local);
        if (s < 0 || s >= context.edges.size())
            return false;
        const EdgeRef& e = context.edges[s];
        return !e.shared && e.chainId == chain;
    };
    int start = edge.localEdge;
    for (int step = 0; step < n - 1; ++step) {
        const int p = (start + n - 1) % n;
        if (!inRun(p))
            break;
        start = p;
    }
    int k = 0;
    while (k < n && inRun((start + k) % n))
        ++k;
    return {start, k < 2 ? 1 : k};
}

FrontDetectionContext buildFrontDetectionContext(const QList<Lot>& lots, const QSet<int>& selected,
                                                 const QList<LotFrontStreetText>& texts,
                                                 const LotFrontNormalizationOptions& options,
                                                 AnalysisVertexOrder order)
{
    FrontDetectionContext ctx;
    ctx.selectedLots = selected;

    // Eligible lots and their analysis rings.
    for (int i = 0; i < lots.size(); ++i) {
        const Lot& lot = lots[i];
        if (!lot.is_visible || lot.archived || lot.es_calle || lot._sent_to_background ||
            lot.vertices.size() <= 2)
            continue;
        AnalysisLot a;
        a.lotIndex = i;
        a.displayName = displayLotName(lot, i);
        a.manzanaToken = normalizedManzanaToken(lot.report_data.manzana);
        if (a.manzanaToken.compare(QStringLiteral("S/M"), Qt::CaseInsensitive) != 0)
            a.blockKey = QStringLiteral("MZ:%1").arg(a.manzanaToken);
        a.vertices = lot.vertices;
        if (order == AnalysisVertexOrder::Clockwise && signedRingArea(a.vertices) > 0.0)
            a.vertices = invertVerticesPreservingCurves(a.vertices);
        ctx.lots.insert(i, a);
        ctx.lotIndices.append(i);
    }

    // Sides.
    for (int lotIndex : std::as_const(ctx.lotIndices)) {
        const AnalysisLot& a = ctx.lots[lotIndex];
        const Lot& lot = lots[lotIndex];
        const int p1 = lastLabelIndex(lot.vertices, QStringLiteral("P1"));
        const int p2 = lastLabelIndex(lot.vertices, QStringLiteral("P2"));
        const int n = int(a.vertices.size());
        QList<int>& ids = ctx.edgesByLot[lotIndex];
        for (int i = 0; i < n; ++i) {
            const Vertex& vs = a.vertices[i];
            const Vertex& ve = a.vertices[(i + 1) % n];
            const double length = planarDistance(vs.pos, ve.pos);
            if (length < 1e-9)
                continue;
            EdgeRef e;
            e.edgeId = int(ctx.edges.size());
            e.lotIndex = lotIndex;
            e.localEdge = i;
            e.lotName = a.displayName;
            e.manzanaToken = a.manzanaToken;
            e.blockKey = a.blockKey;
            e.startId = vs.id.trimmed();
            e.endId = ve.id.trimmed();
            e.start = vs.pos;
            e.end = ve.pos;
            e.mid = {(vs.pos.x + ve.pos.x) / 2.0, (vs.pos.y + ve.pos.y) / 2.0,
                     (vs.pos.z + ve.pos.z) / 2.0};
            e.direction = {(ve.pos.x - vs.pos.x) / length, (ve.pos.y - vs.pos.y) / length, 0.0};
            e.normal = {-e.direction.y, e.direction.x, 0.0};
            e.length = length;
            if (p1 >= 0 && p2 >= 0) {
                const Vec3& q1 = lot.vertices[p1].pos;
                const Vec3& q2 = lot.vertices[p2].pos;
                e.isP1P2 =
                    (planarDistance(e.start, q1) <= 1e-7 && planarDistance(e.end, q2) <= 1e-7) ||
                    (planarDistance(e.start, q2) <= 1e-7 && planarDistance(e.end, q1) <= 1e-7);
            }
            e.neighbourStreetText = neighbourStreetTextForSide(lot, e.startId, e.endId);
            e.hasNeighbourStreetText = !e.neighbourStreetText.isEmpty();
            ids.append(e.edgeId);
            ctx.edges.append(e);
        }
    }

    // Shared sides: only sides whose boxes come within the tolerance can overlap along a line.
    QList<SegmentPairGrid::Box> boxes;
    boxes.reserve(ctx.edges.size());
    for (const EdgeRef& e : std::as_const(ctx.edges))
        boxes.append(edgeBox(e));
    QList<std::pair<int, int>> lotPairs;
    SegmentPairGrid::forEachNearPair(
        boxes, std::max(options.tolerance, options.snapDistance), [&](int ia, int ib) {
            EdgeRef& a = ctx.edges[ia];
            EdgeRef& b = ctx.edges[ib];
            if (a.lotIndex == b.lotIndex || a.length < 1e-9 || b.length < 1e-9)
                return;
            if (!sharedSides(a, b, options))
                return;
            a.shared = true;
            b.shared = true;
            lotPairs.append({a.lotIndex, b.lotIndex});
        });

    // Blocks: lots that touch form a group; a group with one block key lends it to its lots
    // without one, any other group gets an automatic key.
    {
        QHash<int, int> position;
        for (int p = 0; p < ctx.lotIndices.size(); ++p)
            position.insert(ctx.lotIndices[p], p);
        DisjointSet groups(int(ctx.lotIndices.size()));
        for (const auto& [la, lb] : std::as_const(lotPairs))
            groups.unite(position.value(la), position.value(lb));
        QHash<int, QList<int>> members;
        QList<int> rootOrder;
        for (int p = 0; p < ctx.lotIndices.size(); ++p) {
            const int root = groups.find(p);
            if (!members.contains(root))
                rootOrder.append(root);
            members[root].append(ctx.lotIndices[p]);
        }
        int autoCounter = 1;
        for (int root : std::as_const(rootOrder)) {
            const QList<int>& component = members[root];
            QStringList keys;
            for (int lotIndex : component) {
                const QString key = ctx.lots[lotIndex].blockKey.trimmed();
                if (key.isEmpty())
                    continue;
                const bool known = std::any_of(keys.cbegin(), keys.cend(), [&](const QString& k) {
                    return k.compare(key, Qt::CaseInsensitive) == 0;
                });
                if (!known)
                    keys.append(key);
            }
            const QString componentKey =
                keys.size() == 1 ? keys.first() : QStringLiteral("AUTO_MZ:%1").arg(autoCounter++);
            for (int lotIndex : component) {
                AnalysisLot& a = ctx.lots[lotIndex];
                if (a.blockKey.trimmed().isEmpty())
                    a.blockKey = componentKey;
            }
        }
        for (EdgeRef& e : ctx.edges)
            e.blockKey = ctx.lots[e.lotIndex].blockKey;
    }

    // Free sides.
    for (const EdgeRef& e : std::as_const(ctx.edges)) {
        if (!e.shared)
            ctx.freeEdgeIds.append(e.edgeId);
    }

    // Chains: free sides of one block that touch end to end and run nearly along each other.
    {
        const double join = std::max({options.snapDistance, 10.0 * options.tolerance, 0.05});
        DisjointSet chainSet(int(ctx.edges.size()));
        QList<SegmentPairGrid::Box> freeBoxes;
        freeBoxes.reserve(ctx.freeEdgeIds.size());
        for (int id : std::as_const(ctx.freeEdgeIds))
            freeBoxes.append(edgeBox(ctx.edges[id]));
        SegmentPairGrid::forEachNearPair(freeBoxes, join, [&](int pa, int pb) {
            const EdgeRef& a = ctx.edges[ctx.freeEdgeIds[pa]];
            const EdgeRef& b = ctx.edges[ctx.freeEdgeIds[pb]];
            if (a.blockKey.compare(b.blockKey, Qt::CaseInsensitive) != 0)
                return;
            if (!endpointsTouch(a, b, join))
                return;
            const double d =
                foldedAngleDifference(directionAngleDeg(a.end.x - a.start.x, a.end.y - a.start.y),
                                      directionAngleDeg(b.end.x - b.start.x, b.end.y - b.start.y));
            if (!(d <= options.chainMaxAngleDeg))
                return;
            chainSet.unite(a.edgeId, b.edgeId);
        });
        QHash<int, int> chainOfRoot;
        for (int id : std::as_const(ctx.freeEdgeIds)) {
            const int root = chainSet.find(id);
            auto it = chainOfRoot.find(root);
            if (it == chainOfRoot.end()) {
                it = chainOfRoot.insert(root, int(ctx.chains.size()));
                ctx.chains.append(ChainInfo{});
            }
            EdgeRef& e = ctx.edges[id];
            ChainInfo& chain = ctx.chains[*it];
            e.chainId = *it;
            chain.edgeIds.append(id);
            if (e.isP1P2)
                chain.lotsWithP1P2.insert(e.lotIndex);
            if (options.useColindanteTexts && e.hasNeighbourStreetText) {
                chain.hasStreetText = true;
                if (chain.streetText.isEmpty())
                    chain.streetText = e.neighbourStreetText;
            }
        }
    }

    collectStreetTexts(ctx, texts, options);
    attachStreetTextsToChains(ctx, options);

    for (int id : std::as_const(ctx.freeEdgeIds)) {
        EdgeRef& e = ctx.edges[id];
        if (e.chainId < 0 || e.chainId >= ctx.chains.size())
            continue;
        e.chainHasStreetText = ctx.chains[e.chainId].hasStreetText;
        e.chainStreetText = ctx.chains[e.chainId].streetText;
        attachStreetProjections(e, options);
    }
    return ctx;
}

} // namespace Corva::FrontDetection
