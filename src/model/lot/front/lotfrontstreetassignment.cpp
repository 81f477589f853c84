// Writing street names onto normalised lot fronts and onto side streets.
#include "model/lot/front/lotfrontnormalizer.h"

#include "geo/injectedmeasure.h"
#include "model/spatial/boxhashgrid.h"
#include "model/lot/front/frontdetectioncontext.h"
#include "model/lot/lot.h"
#include "model/lot/prediotype.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corva {

using namespace FrontDetection;

namespace {

void addAssignmentIssue(LotFrontStreetAssignmentResult& result, const Lot& lot, int index,
                        const QString& message)
{
    result.issues.append({index, displayLotName(lot, index),
                          normalizedManzanaToken(lot.report_data.manzana), message});
}

QString frontCardinalKey(const QString& text)
{
    const QString key = text.trimmed().toUpper();
    if (key == QLatin1String("OESTE") || key == QLatin1String("ESTE") ||
        key == QLatin1String("SUR"))
        return key;
    return QStringLiteral("NORTE");
}

bool sameColindanteText(const QString& a, const QString& b)
{
    return a.simplified().toUpper() == b.simplified().toUpper();
}

QString segmentKey(const QString& a, const QString& b)
{
    return QStringLiteral("%1-%2").arg(a.trimmed(), b.trimmed());
}

int vertexIndexById(const Lot& lot, const QString& id)
{
    const QString wanted = id.trimmed();
    for (qsizetype i = 0; i < lot.vertices.size(); ++i) {
        if (lot.vertices[i].id.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

bool counts(const QString& text, const QString& street)
{
    const QString t = text.trimmed();
    return !t.isEmpty() && !sameColindanteText(t, street);
}

QString firstDifferentExistingFrontText(const Lot& lot, const QStringList& path, const QString& key,
                                        const QString& street)
{
    const auto l = lot.linderos.constFind(key);
    if (l != lot.linderos.constEnd()) {
        if (counts(l->colindante, street))
            return l->colindante.trimmed();
        for (const SubtramoInfo& sub : l->subtramos) {
            if (counts(sub.colindante, street))
                return sub.colindante.trimmed();
        }
    }
    for (qsizetype k = 0; k + 1 < path.size(); ++k) {
        auto it = lot.colindantes_por_tramo.constFind(segmentKey(path[k], path[k + 1]));
        if (it == lot.colindantes_por_tramo.constEnd())
            it = lot.colindantes_por_tramo.constFind(segmentKey(path[k + 1], path[k]));
        if (it == lot.colindantes_por_tramo.constEnd())
            continue;
        for (const QString& text : *it) {
            if (counts(text, street))
                return text.trimmed();
        }
    }
    return {};
}

// The lindero under `key` and every segment of the path already name the street alone.
bool pathAlreadyHolds(const Lot& lot, const QStringList& path, const QString& key,
                      const QString& street)
{
    const auto l = lot.linderos.constFind(key);
    if (l == lot.linderos.constEnd() || !sameColindanteText(l->colindante, street) ||
        path.isEmpty())
        return false;
    if (l->start_id.trimmed().compare(path.first(), Qt::CaseInsensitive) != 0 ||
        l->end_id.trimmed().compare(path.last(), Qt::CaseInsensitive) != 0)
        return false;
    for (qsizetype k = 0; k + 1 < path.size(); ++k) {
        const auto it = lot.colindantes_por_tramo.constFind(segmentKey(path[k], path[k + 1]));
        if (it == lot.colindantes_por_tramo.constEnd() || it->size() != 1 ||
            !sameColindanteText(it->first(), street))
            return false;
    }
    return true;
}

void applyStreetToPath(Lot& lot, const QStringList& path, const QString& key,
                       const QString& streetText, int decimals, bool setReportStreet)
{
    const QString street = streetText.trimmed();
    if (setReportStreet)
        lot.report_data.calle = street;
    if (path.size() < 2)
        return;
    for (qsizetype k = 0; k + 1 < path.size(); ++k) {
        lot.colindantes_por_tramo.remove(segmentKey(path[k + 1], path[k]));
        lot.colindantes_por_tramo.insert(segmentKey(path[k], path[k + 1]), QStringList{street});
    }
    double total = 0.0;
    const double scale = decimals >= 0 ? std::pow(10.0, decimals) : 1.0;
    for (qsizetype k = 0; k + 1 < path.size(); ++k) {
        const int a = vertexIndexById(lot, path[k]);
        const int b = vertexIndexById(lot, path[k + 1]);
        if (a < 0 || b < 0)
            return;
        double length = InjectedMeasure::segmentLength(lot.vertices[a], lot.vertices[b]);
        // More decimals than a double can scale keep the length as measured.
        if (decimals >= 0 && std::isfinite(scale) && std::isfinite(length * scale))
            length = std::round(length * scale) / scale;
        total += length;
    }
    LinderoInfo lindero;
    lindero.colindante = street;
    lindero.tipo_colindante = QStringLiteral("texto_calle");
    lindero.start_id = path.first();
    lindero.end_id = path.last();
    lindero.distancia = total;
    lindero.tramos = int(path.size() - 1);
    lot.linderos.insert(key, lindero);
}

double sideAngleDeg(const EdgeRef& side)
{
    return directionAngleDeg(side.end.x - side.start.x, side.end.y - side.start.y);
}

// The street-name text nearest the side in front of it, among the texts near enough to it.
QString nearTextSearch(const FrontDetectionContext& ctx, const LotFrontNormalizationOptions& o,
                       const EdgeRef& side)
{
    const double D = side.length;
    const double dx = side.end.x - side.start.x;
    const double dy = side.end.y - side.start.y;
    const double d2 = dx * dx + dy * dy;
    const double alpha = sideAngleDeg(side);
    const StreetTextInfo* best = nullptr;
    double bestScore = 0.0;
    for (int k : ctx.nearTextsByEdge.value(side.edgeId)) {
        const StreetTextInfo& c = ctx.streetTexts[k];
        const double angle = foldedAngleDifference(c.rotationDeg, alpha);
        if (!(angle <= o.streetMaxAngleDeg))
            continue;
        const double T = std::max({10.0 * o.tolerance, 3.0 * o.snapDistance, 0.75 * c.h});
        const double X = std::max(5.0 * c.h, 0.75 * D);
        for (const Vec3& p : {c.p0, c.p1}) {
            const double off =
                (p.x - side.mid.x) * side.normal.x + (p.y - side.mid.y) * side.normal.y;
            if (off < -T)
                continue;
            const double t =
                d2 <= 1e-12 ? 0.0 : ((p.x - side.start.x) * dx + (p.y - side.start.y) * dy) / d2;
            const double tc = std::clamp(t, 0.0, 1.0);
            const double dist =
                std::hypot(p.x - (side.start.x + tc * dx), p.y - (side.start.y + tc * dy));
            if (!(t >= -X / D && t <= 1.0 + X / D && dist <= c.reach))
                continue;
            const double inside = off < 0.0 ? 1.5 * std::abs(off) : 0.0;
            const double beyond =
                t < 0.0 ? 0.2 * std::abs(t) * D : (t > 1.0 ? 0.2 * (t - 1.0) * D : 0.0);
            const double score = dist + inside + beyond + 0.3 * angle;
            if (!best || score < bestScore) {
                best = &c;
                bestScore = score;
            }
        }
    }
    return best ? best->text : QString();
}

// The last resort: any street-name text roughly along the side and not inside the lot, the
// nearest across the street first.
QString wideTextSearch(const FrontDetectionContext& ctx, const LotFrontNormalizationOptions& o,
                       const EdgeRef& side)
{
    const double D = side.length;
    const double B = o.streetSearchDistance > 1e-6 ? o.streetSearchDistance : 20.0;
    const double maxAngle = std::max(o.streetMaxAngleDeg + 12.0, 45.0);
    const double alpha = sideAngleDeg(side);
    const StreetTextInfo* best = nullptr;
    double bestScore = 0.0;
    for (const StreetTextInfo& c : ctx.streetTexts) {
        const double angle = foldedAngleDifference(c.rotationDeg, alpha);
        if (!(angle <= maxAngle))
            continue;
        const double T = std::max({10.0 * o.tolerance, 3.0 * o.snapDistance, 0.75 * c.h});
        const double Ra = std::max({3.0 * B, 18.0 * c.h, 0.55 * c.w, 5.0 * D, 35.0});
        const double Rb = std::max({18.0 * B, 8.0 * c.w, 45.0 * D, 260.0});
        for (const Vec3& p : {c.p0, c.p1}) {
            const double vx = p.x - side.mid.x;
            const double vy = p.y - side.mid.y;
            const double off = vx * side.normal.x + vy * side.normal.y;
            if (off < -T)
                continue;
            const double across = std::abs(side.direction.x * vy - side.direction.y * vx);
            const double along = std::abs(vx * side.direction.x + vy * side.direction.y);
            if (!(across <= Ra && along <= Rb))
                continue;
            const double inside = off < 0.0 ? 1.5 * std::abs(off) : 0.0;
            const double score = across + 0.018 * along + inside + 0.3 * angle;
            if (!best || score < bestScore) {
                best = &c;
                bestScore = score;
            }
        }
    }
    return best ? best->text : QString();
}

// Midpoints of the free sides, for the search among neighbouring fronts.
BoxHashGrid freeSideMidpoints(const FrontDetectionContext& ctx)
{
    QList<BoxHashGrid::Box> boxes;
    boxes.reserve(ctx.freeEdgeIds.size());
    for (int id : ctx.freeEdgeIds) {
        const Vec3& m = ctx.edges[id].mid;
        boxes.append({m.x, m.y, m.x, m.y});
    }
    return BoxHashGrid(boxes);
}

// The street of the nearest front of another lot of the same block that faces the same way.
QString neighbouringFrontSearch(const FrontDetectionContext& ctx, const BoxHashGrid& mids,
                                const LotFrontNormalizationOptions& o, const EdgeRef& side)
{
    const double D = side.length;
    const double alpha = sideAngleDeg(side);
    const double maxAngle = std::max(o.chainMaxAngleDeg + 25.0, 45.0);
    const double maxAcross = std::max({4.0 * D, 25.0, o.streetSearchDistance});
    const double maxAlong = std::max({30.0 * D, 180.0, 8.0 * o.streetSearchDistance});
    // Both limits hold only inside this square around the side's midpoint.
    const double r = (maxAcross + maxAlong) * (1.0 + 1e-9) + 1e-9;
    const EdgeRef* best = nullptr;
    double bestScore = 0.0;
    for (int position :
         mids.query({side.mid.x - r, side.mid.y - r, side.mid.x + r, side.mid.y + r})) {
        const EdgeRef& c = ctx.edges[ctx.freeEdgeIds[position]];
        if (c.lotIndex == side.lotIndex || !c.chainHasStreetText ||
            c.chainStreetText.trimmed().isEmpty() ||
            c.blockKey.compare(side.blockKey, Qt::CaseInsensitive) != 0 ||
            !(c.normal.x * side.normal.x + c.normal.y * side.normal.y >= 0.5))
            continue;
        const double angle = foldedAngleDifference(sideAngleDeg(c), alpha);
        if (!(angle <= maxAngle))
            continue;
        const double dx = c.mid.x - side.mid.x;
        const double dy = c.mid.y - side.mid.y;
        const double across = std::abs(side.direction.x * dy - side.direction.y * dx);
        const double along = std::abs(dx * side.direction.x + dy * side.direction.y);
        if (!(across <= maxAcross && along <= maxAlong))
            continue;
        const double score = across + 0.02 * along + 0.25 * angle;
        if (!best || score < bestScore) {
            best = &c;
            bestScore = score;
        }
    }
    return best ? best->chainStreetText.simplified() : QString();
}

// Vertex ids of ring positions first … first + sides (mod n); a blank id is named by its
// position. Empty when an id repeats.
QStringList ringPath(const QList<Vertex>& ring, int first, int sides)
{
    const int n = int(ring.size());
    QStringList path;
    for (int k = 0; k <= sides; ++k) {
        const int pos = (first + k) % n;
        QString id = ring[pos].id.trimmed();
        if (id.isEmpty())
            id = QStringLiteral("P%1").arg(pos + 1);
        if (path.contains(id))
            return {};
        path.append(id);
    }
    return path;
}

bool hasProjection(const EdgeRef& e)
{
    return e.firstCategoryMatch || e.projectionMatch;
}

struct SideStreetTally
{
    int written = 0;
    int kept = 0;
};

SideStreetTally assignProjectedSideStreets(Lot& lot, const FrontDetectionContext& ctx,
                                           const AnalysisLot& analysis, int frontSides,
                                           const LotFrontStreetAssignmentOptions& o)
{
    SideStreetTally tally;
    const int n = int(analysis.vertices.size());
    QList<int> ids = ctx.edgesByLot.value(analysis.lotIndex);
    std::sort(ids.begin(), ids.end(),
              [&](int a, int b) { return ctx.edges[a].localEdge < ctx.edges[b].localEdge; });
    QSet<int> visited;
    const auto isFront = [&](int local) { return local >= 0 && local < frontSides; };
    for (int id : std::as_const(ids)) {
        const EdgeRef& e = ctx.edges[id];
        if (e.shared || visited.contains(e.localEdge) || isFront(e.localEdge) || !hasProjection(e))
            continue;
        const QString street = e.projectionStreetName.simplified();
        if (street.isEmpty())
            continue;
        auto [r, q] = contiguousFrontRunForEdge(ctx, analysis, e);
        bool wholeRun = true;
        for (int j = 0; j < q && wholeRun; ++j) {
            const int local = (r + j) % n;
            const int s = edgeIndexForLocalEdge(ctx, analysis.lotIndex, local);
            if (isFront(local) || s < 0) {
                wholeRun = false;
                break;
            }
            const EdgeRef& other = ctx.edges[s];
            const QString name = other.projectionStreetName.simplified();
            wholeRun = !other.shared && hasProjection(other) && !name.isEmpty() &&
                       sameColindanteText(name, street);
        }
        if (!wholeRun) {
            r = e.localEdge;
            q = 1;
        }
        const QStringList path = ringPath(analysis.vertices, r, q);
        if (path.isEmpty())
            continue;
        const QString key = frontCardinalKey(facingWord(e.normal));
        const QString other = firstDifferentExistingFrontText(lot, path, key, street);
        for (int j = 0; j < q; ++j)
            visited.insert((r + j) % n);
        if (other.isEmpty() || o.overwriteExisting) {
            if (!pathAlreadyHolds(lot, path, key, street)) {
                if (!o.dryRun)
                    applyStreetToPath(lot, path, key, street, o.distanceDecimals, false);
                ++tally.written;
            }
        } else {
            ++tally.kept;
        }
    }
    return tally;
}

} // namespace

LotFrontStreetAssignmentResult
LotFrontNormalizer::assignStreetsToNormalizedFronts(QList<Lot>& lots, const QList<int>& selected,
                                                    const QList<LotFrontStreetText>& streetTexts,
                                                    const LotFrontStreetAssignmentOptions& options)
{
    LotFrontStreetAssignmentResult result;
    LotFrontStreetAssignmentOptions o = options;
    static_cast<LotFrontNormalizationOptions&>(o) = clampedOptions(options);
    o.useColindanteTexts = false;

    const SelectedFrontAnalysis run =
        analyseSelectedLots(lots, selected, streetTexts, o, AnalysisVertexOrder::AsStored);
    if (run.order.isEmpty())
        return result;
    const QList<int>& order = run.order;
    const FrontDetectionContext& ctx = run.context;
    result.lotsSkipped += int(run.ineligible.size());
    result.issues += run.ineligible;

    const BoxHashGrid mids = freeSideMidpoints(ctx);
    for (int index : std::as_const(order)) {
        const auto lotIt = ctx.lots.constFind(index);
        if (lotIt == ctx.lots.constEnd())
            continue;
        const AnalysisLot& analysis = *lotIt;
        Lot& lot = lots[index];
        const int n = int(analysis.vertices.size());
        ++result.lotsAnalyzed;
        LotFrontStreetAssignmentChange change;
        change.lotIndex = index;
        change.lotName = analysis.displayName;
        change.manzana = analysis.manzanaToken;
        change.startVertexId = QStringLiteral("P1");
        lot.metrics_dirty = true;

        const auto stop = [&](const QString& message) {
            ++result.lotsSkipped;
            addAssignmentIssue(result, lot, index, message);
            result.changes.append(change);
        };

        if (signedRingArea(lot.vertices) >= 0.0) {
            stop(QStringLiteral(
                "El lote no está en sentido horario; ejecute primero Normalizar frentes."));
            continue;
        }
        const int s = edgeIndexForLocalEdge(ctx, index, 0);
        if (s < 0) {
            stop(QStringLiteral("No se encontró el tramo P1-P2 para asignar calle."));
            continue;
        }
        const EdgeRef& front = ctx.edges[s];
        if (front.shared) {
            stop(QStringLiteral(
                "El tramo P1-P2 colinda con otro lote; no parece un frente normalizado."));
            continue;
        }

        QString street;
        if (front.firstCategoryMatch)
            street = front.projectionStreetName.simplified();
        if (street.isEmpty())
            street = nearTextSearch(ctx, o, front);
        if (street.isEmpty() && front.projectionMatch)
            street = front.projectionStreetName.simplified();
        if (street.isEmpty())
            street = front.chainStreetText.simplified();
        if (street.isEmpty())
            street = neighbouringFrontSearch(ctx, mids, o, front);
        if (street.isEmpty())
            street = wideTextSearch(ctx, o, front);
        if (street.isEmpty()) {
            stop(QStringLiteral("No se encontró texto de calle compatible en CALLES_COLINDANTES "
                                "para el frente."));
            continue;
        }

        const auto [runStart, m] = contiguousFrontRunForEdge(ctx, analysis, front);
        if (runStart != 0) {
            stop(QStringLiteral(
                "P1 no inicia la cadena frontal; ejecute primero Normalizar frentes."));
            continue;
        }
        const QStringList path = m < n ? ringPath(analysis.vertices, 0, m) : QStringList();
        if (path.isEmpty()) {
            stop(QStringLiteral("No se pudo construir el frente normalizado P1...Pk."));
            continue;
        }

        change.streetText = street;
        change.endVertexId = path.last();
        change.frontSideCount = m;
        const QString key = lot.frente_hacia.trimmed().isEmpty()
                                ? frontCardinalKey(facingWord(front.normal))
                                : frontCardinalKey(lot.frente_hacia);

        const QString reportStreet = lot.report_data.calle.trimmed();
        const QString otherText =
            !reportStreet.isEmpty() && !sameColindanteText(reportStreet, street)
                ? reportStreet
                : firstDifferentExistingFrontText(lot, path, key, street);
        if (!otherText.isEmpty() && !o.overwriteExisting) {
            ++result.lotsSkipped;
            ++result.pathsWithOtherText;
            change.hadOtherText = true;
            change.otherText = otherText;
            addAssignmentIssue(result, lot, index,
                               QStringLiteral("El frente ya tiene texto; se omitió por no "
                                              "sobrescribir."));
            result.changes.append(change);
            continue;
        }

        const bool frontUnchanged = sameColindanteText(lot.report_data.calle, street) &&
                                    pathAlreadyHolds(lot, path, key, street);
        if (!frontUnchanged) {
            if (!o.dryRun)
                applyStreetToPath(lot, path, key, street, o.distanceDecimals, true);
            ++result.pathsAssigned;
        }

        const SideStreetTally sides = assignProjectedSideStreets(lot, ctx, analysis, m, o);
        result.pathsAssigned += sides.written;
        result.pathsWithOtherText += sides.kept;
        if (frontUnchanged && sides.written == 0 && sides.kept == 0)
            ++result.lotsUnchanged;
        change.changed = sides.written >= 1 || !frontUnchanged;
        change.hadOtherText = !otherText.isEmpty();
        change.otherText = otherText;
        result.changes.append(change);
    }
    return result;
}

} // namespace Corva
