// Street evidence of lot sides: neighbour texts, street-name texts and street projection lines.
#include "model/lot/front/frontdetectioncontext.h"

#include "model/spatial/boxhashgrid.h"
#include "model/lot/linderopathids.h"
#include "model/lot/lot.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corva::FrontDetection {

namespace {

const QStringList& streetWords()
{
    static const QStringList words = {
        QStringLiteral(" AVENIDA "),      QStringLiteral(" AV. "),
        QStringLiteral(" AV "),           QStringLiteral(" CALLE "),
        QStringLiteral(" JR "),           QStringLiteral(" JIRON "),
        QStringLiteral(" PASAJE "),       QStringLiteral(" VIA "),
        QStringLiteral(" CARRETERA "),    QStringLiteral(" ALAMEDA "),
        QStringLiteral(" PROLONGACION "), QStringLiteral(" MALECON "),
    };
    return words;
}

QString firstStreetLike(const QStringList& texts)
{
    for (const QString& t : texts) {
        if (isStreetLikeText(t))
            return t;
    }
    return {};
}

// The part of `path` from the first `startId` to the first `endId` after it, both included;
// empty when they are not there in that order.
QStringList subPath(const QStringList& path, const QString& startId, const QString& endId)
{
    const qsizetype from = path.indexOf(startId);
    if (from < 0)
        return {};
    const qsizetype to = path.indexOf(endId, from + 1);
    if (to < 0)
        return {};
    return path.mid(from, to - from + 1);
}

bool isCandidateText(const LotFrontStreetText& t, const LotFrontNormalizationOptions& options)
{
    if (!t.visible || t.text.trimmed().isEmpty())
        return false;
    const QString layer = options.streetTextLayer.trimmed();
    return layer.isEmpty() || t.layer.trimmed().compare(layer, Qt::CaseInsensitive) == 0;
}

bool textMatchesSide(const StreetTextInfo& t, const EdgeRef& side,
                     const LotFrontNormalizationOptions& options)
{
    const double dx = side.end.x - side.start.x;
    const double dy = side.end.y - side.start.y;
    const double d = foldedAngleDifference(t.rotationDeg, directionAngleDeg(dx, dy));
    if (!(d <= options.streetMaxAngleDeg))
        return false;
    const double length = side.length;
    const double ext = std::max(5.0 * t.h, 0.75 * length);
    const double tMin = -ext / length;
    const double tMax = 1.0 + ext / length;
    const double inner = std::max(options.tolerance, options.snapDistance);
    const double len2 = dx * dx + dy * dy;
    for (const Vec3& p : {t.p0, t.p1}) {
        const double o = (p.x - side.mid.x) * side.normal.x + (p.y - side.mid.y) * side.normal.y;
        if (!(o >= -inner))
            continue;
        const double tt =
            len2 <= 1e-12 ? 0.0 : ((p.x - side.start.x) * dx + (p.y - side.start.y) * dy) / len2;
        if (!(tt >= tMin && tt <= tMax))
            continue;
        const double tc = std::clamp(tt, 0.0, 1.0);
        const double dist =
            std::hypot(p.x - (side.start.x + tc * dx), p.y - (side.start.y + tc * dy));
        if (dist <= t.reach)
            return true;
    }
    return false;
}

} // namespace

bool isStreetLikeText(const QString& text)
{
    QString s = text.simplified().toUpper();
    if (s.isEmpty())
        return false;
    s.replace(QChar(0x00C1), QLatin1Char('A'));
    s.replace(QChar(0x00C9), QLatin1Char('E'));
    s.replace(QChar(0x00CD), QLatin1Char('I'));
    s.replace(QChar(0x00D3), QLatin1Char('O'));
    s.replace(QChar(0x00DA), QLatin1Char('U'));
    s = QStringLiteral(" %1 ").arg(s);
    for (const QString& word : streetWords()) {
        if (s.contains(word))
            return true;
    }
    return false;
}

bool edgeIdsInPath(const QString& startId, const QString& endId, const QStringList& pathIds)
{
    if (startId.isEmpty() || endId.isEmpty() || pathIds.size() < 2)
        return false;
    for (qsizetype k = 0; k + 1 < pathIds.size(); ++k) {
        const QString a = pathIds[k].trimmed();
        const QString b = pathIds[k + 1].trimmed();
        if ((a == startId && b == endId) || (a == endId && b == startId))
            return true;
    }
    return false;
}

QString neighbourStreetTextForSide(const Lot& lot, const QString& s, const QString& e)
{
    auto it = lot.colindantes_por_tramo.constFind(QStringLiteral("%1-%2").arg(s, e));
    if (it == lot.colindantes_por_tramo.constEnd())
        it = lot.colindantes_por_tramo.constFind(QStringLiteral("%1-%2").arg(e, s));
    if (it != lot.colindantes_por_tramo.constEnd()) {
        const QString found = firstStreetLike(*it);
        if (!found.isEmpty())
            return found.simplified();
    }
    for (auto l = lot.linderos.cbegin(); l != lot.linderos.cend(); ++l) {
        const LinderoInfo& lindero = *l;
        QStringList path = linderoPathIds(lot, lindero);
        if (path.size() < 2)
            path = lot.computePathIds(lindero.start_id, lindero.end_id);
        if (!edgeIdsInPath(s, e, path))
            continue;
        if (isStreetLikeText(lindero.colindante))
            return lindero.colindante.simplified();
        for (const SubtramoInfo& sub : lindero.subtramos) {
            QStringList part = subPath(path, sub.start_id, sub.end_id);
            if (part.isEmpty())
                part = lot.computePathIds(sub.start_id, sub.end_id);
            if (edgeIdsInPath(s, e, part) && isStreetLikeText(sub.colindante))
                return sub.colindante.simplified();
        }
    }
    return {};
}

void collectStreetTexts(FrontDetectionContext& context, const QList<LotFrontStreetText>& texts,
                        const LotFrontNormalizationOptions& options)
{
    QList<BoxHashGrid::Box> boxes;
    for (const LotFrontStreetText& t : texts) {
        if (!isCandidateText(t, options))
            continue;
        StreetTextInfo info;
        info.text = t.text.simplified();
        info.characters = int(t.text.trimmed().size());
        info.h = std::max(std::abs(t.height), 0.5);
        info.w = t.width > 1e-6
                     ? t.width
                     : info.h * std::max(info.characters, 1) * 0.6 * std::max(t.widthFactor, 0.1);
        info.reach = options.streetSearchDistance > 1e-6
                         ? options.streetSearchDistance
                         : std::max({12.0 * info.h, 20.0, 0.35 * info.w});
        info.rotationDeg = t.rotationDeg;
        const double r = t.rotationDeg * M_PI / 180.0;
        info.p0 = t.position;
        info.p1 = Vec3{info.p0.x + 0.5 * info.w * std::cos(r),
                       info.p0.y + 0.5 * info.w * std::sin(r), info.p0.z};
        // A text names a side only when one of its two points lies within its reach of the
        // side; a little more is kept so rounding never drops one.
        // A reach beyond the range of a double stops at its largest value, so such a text is
        // still looked up (a NaN bound stays NaN: such a text names no side).
        const double grow = info.reach * (1.0 + 1e-9) + 1e-9;
        const auto bounded = [](double v) {
            return std::clamp(v, std::numeric_limits<double>::lowest(),
                              std::numeric_limits<double>::max());
        };
        boxes.append({bounded(std::min(info.p0.x, info.p1.x) - grow),
                      bounded(std::min(info.p0.y, info.p1.y) - grow),
                      bounded(std::max(info.p0.x, info.p1.x) + grow),
                      bounded(std::max(info.p0.y, info.p1.y) + grow)});
        context.streetTexts.append(info);
    }
    if (context.streetTexts.isEmpty())
        return;
    const BoxHashGrid grid(boxes);
    for (int id : std::as_const(context.freeEdgeIds)) {
        const EdgeRef& e = context.edges[id];
        const QList<int> near =
            grid.query({std::min(e.start.x, e.end.x), std::min(e.start.y, e.end.y),
                        std::max(e.start.x, e.end.x), std::max(e.start.y, e.end.y)});
        if (!near.isEmpty())
            context.nearTextsByEdge.insert(id, near);
    }
}

void attachStreetTextsToChains(FrontDetectionContext& context,
                               const LotFrontNormalizationOptions& options)
{
    if (context.streetTexts.isEmpty())
        return;
    for (ChainInfo& chain : context.chains) {
        // Texts in list order, then sides in chain order; only texts near some side can match.
        QList<int> candidates;
        for (int id : std::as_const(chain.edgeIds))
            candidates.append(context.nearTextsByEdge.value(id));
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        bool matched = false;
        for (int k : std::as_const(candidates)) {
            const StreetTextInfo& t = context.streetTexts[k];
            for (int id : std::as_const(chain.edgeIds)) {
                const EdgeRef& side = context.edges[id];
                if (side.length < 1e-9)
                    continue;
                if (textMatchesSide(t, side, options)) {
                    chain.hasStreetText = true;
                    chain.streetText = t.text;
                    matched = true;
                    break;
                }
            }
            if (matched)
                break;
        }
    }
}

bool streetProjectionMatchesEdge(const LotFrontStreetProjection& projection, const EdgeRef& edge,
                                 const LotFrontNormalizationOptions& options,
                                 bool onlyFirstCategory, double* score)
{
    const double D = edge.length;
    if (!projection.visible || (onlyFirstCategory && !projection.firstCategory) || !(D >= 1e-9) ||
        projection.name.simplified().isEmpty())
        return false;
    const double px = projection.end.x - projection.start.x;
    const double py = projection.end.y - projection.start.y;
    const double m = std::hypot(px, py);
    if (!(m >= 1e-9))
        return false;
    const Vec3& u = edge.direction;
    const Vec3& n = edge.normal;
    const double sinTheta = std::abs(u.x * py / m - u.y * px / m);
    if (!(sinTheta <= std::sin(options.streetMaxAngleDeg * M_PI / 180.0)))
        return false;
    const Vec3 mid{(projection.start.x + projection.end.x) / 2.0,
                   (projection.start.y + projection.end.y) / 2.0, 0.0};
    const double a = (mid.x - edge.mid.x) * n.x + (mid.y - edge.mid.y) * n.y;
    if (!(a >= -std::max(options.snapDistance, 5.0 * options.tolerance)))
        return false;
    const auto lineDistance = [&](const Vec3& p) {
        return std::abs(u.x * (p.y - edge.start.y) - u.y * (p.x - edge.start.x));
    };
    const double average = (lineDistance(projection.start) + lineDistance(projection.end)) / 2.0;
    const double dist = std::min(average, lineDistance(mid));
    const double limit = options.streetSearchDistance > 1e-6
                             ? std::max(options.streetSearchDistance, 1.5 * D)
                             : std::max({2.0 * D, 20.0, 10.0 * options.snapDistance});
    if (!(dist <= limit))
        return false;
    const double t1 =
        (projection.start.x - edge.start.x) * u.x + (projection.start.y - edge.start.y) * u.y;
    const double t2 =
        (projection.end.x - edge.start.x) * u.x + (projection.end.y - edge.start.y) * u.y;
    const double lo = std::min(t1, t2);
    const double hi = std::max(t1, t2);
    const double overlap = std::min(hi, D) - std::max(lo, 0.0);
    const double gap = hi < 0.0 ? -hi : (lo > D ? lo - D : 0.0);
    const double required = std::min({m, D, 2.0});
    const double allowedGap = projection.firstCategory ? std::min(std::max(1.25 * m, 30.0), 45.0)
                                                       : std::min(std::max(0.35 * m, 8.0), 18.0);
    const bool shortOverlap = overlap < required;
    if (shortOverlap && gap > allowedGap)
        return false;
    double s = (a < 0.0 ? 2.0 * std::abs(a) : 0.0) + 25.0 * sinTheta + dist;
    if (shortOverlap)
        s += gap * (projection.firstCategory ? 0.18 : 0.35);
    if (score)
        *score = s;
    return true;
}

void attachStreetProjections(EdgeRef& edge, const LotFrontNormalizationOptions& options)
{
    for (const bool firstOnly : {false, true}) {
        const LotFrontStreetProjection* best = nullptr;
        double bestScore = 0.0;
        for (const LotFrontStreetProjection& p : options.streetProjections) {
            double s = 0.0;
            if (!streetProjectionMatchesEdge(p, edge, options, firstOnly, &s))
                continue;
            if (!best || s < bestScore) {
                best = &p;
                bestScore = s;
            }
        }
        if (!best)
            continue;
        if (firstOnly)
            edge.firstCategoryMatch = true;
        else
            edge.projectionMatch = true;
        edge.projectionStreetName = best->name.simplified();
        edge.projectionScore = bestScore;
    }
}

} // namespace Corva::FrontDetection
