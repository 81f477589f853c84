// Boundary sides (linderos) of a lot: vertex paths between two ids, linderos with rounded
// lengths, sub-sections kept consistent with the lindero's path, and per-side neighbours.
//
// Requested ids are trimmed and matched exactly against the (untrimmed) vertex ids; when ids
// repeat, the last vertex in ring order is the one found. Side i runs from vertex i to vertex
// i + 1 and is keyed "%1-%2" in `colindantes_por_tramo`.

#include "model/lot/colindantelist.h"
#include "model/lot/linderopathids.h"
#include "model/lot/lot.h"
#include "model/lot/measuredsegmentlength.h"
#include "model/lot/vertexsequence.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

double planarSide(const QList<Vertex>& v, qsizetype k)
{
    const qsizetype n = v.size();
    return v[k].segmentLengthTo(v[(k + 1) % n]);
}

// Planar length walking forward (ring order) from index a to index b.
double forwardLength(const QList<Vertex>& v, int a, int b)
{
    const qsizetype n = v.size();
    double total = 0.0;
    for (qsizetype k = a; k != b; k = (k + 1) % n)
        total += planarSide(v, k);
    return total;
}

QString sideKey(const QString& a, const QString& b)
{
    return QStringLiteral("%1-%2").arg(a, b);
}

// Last position of every id in the path (the closing id of a whole-ring path repeats).
QHash<QString, qsizetype> lastPositions(const QStringList& path)
{
    QHash<QString, qsizetype> pos;
    for (qsizetype i = 0; i < path.size(); ++i)
        pos.insert(path[i], i);
    return pos;
}

struct Endpoints
{
    int start = -1;
    int end = -1;
};

Endpoints findEndpoints(const QList<Vertex>& vertices, const QString& startId, const QString& endId)
{
    Endpoints e;
    const QString s = startId.trimmed();
    const QString t = endId.trimmed();
    if (s.isEmpty() || t.isEmpty() || vertices.size() < 2)
        return e;
    e.start = lastVertexIndexWithId(vertices, s);
    e.end = lastVertexIndexWithId(vertices, t);
    return e;
}

QStringList wholeRing(const QList<Vertex>& v, int start)
{
    const qsizetype n = v.size();
    QStringList ids;
    ids.reserve(n + 1);
    for (qsizetype k = 0; k < n; ++k)
        ids.append(v[(start + k) % n].id);
    ids.append(v[start].id);
    return ids;
}

QStringList walk(const QList<Vertex>& v, int from, int to, bool forward)
{
    const qsizetype n = v.size();
    QStringList ids;
    qsizetype k = from;
    ids.append(v[k].id);
    while (k != to) {
        k = forward ? (k + 1) % n : (k - 1 + n) % n;
        ids.append(v[k].id);
    }
    return ids;
}

} // namespace

QStringList Lot::computePathIds(const QString& startId, const QString& endId) const
{
    const Endpoints e = findEndpoints(vertices, startId, endId);
    if (e.start < 0 || e.end < 0)
        return {};
    if (e.start == e.end)
        return wholeRing(vertices, e.start);
    const double fwd = forwardLength(vertices, e.start, e.end);
    const double bwd = forwardLength(vertices, e.end, e.start);
    return walk(vertices, e.start, e.end, fwd <= bwd);
}

QStringList Lot::computePathIdsFollowingRing(const QString& startId, const QString& endId) const
{
    const Endpoints e = findEndpoints(vertices, startId, endId);
    if (e.start < 0 || e.end < 0)
        return {};
    if (e.start == e.end)
        return wholeRing(vertices, e.start);
    return walk(vertices, e.start, e.end, true);
}

QStringList Lot::computeLinderoPathIds(const QString& linderoKey) const
{
    const auto it = linderos.constFind(linderoKey);
    if (it == linderos.constEnd())
        return {};
    return linderoPathIds(*this, *it);
}

std::optional<LinderoInfo> Lot::buildLinderoInfo(const QString& startId, const QString& endId,
                                                 const QString& colindante, int decimals,
                                                 const SegmentLengthFunction& segmentLength) const
{
    const SegmentLengthFunction measure = resolveSegmentLengthFunction(segmentLength);
    const QString s = startId.trimmed();
    const QString t = endId.trimmed();
    const Endpoints e = findEndpoints(vertices, s, t);
    if (s == t || e.start < 0 || e.end < 0)
        return std::nullopt;
    const int is = e.start;
    const int ie = e.end;

    const qsizetype n = vertices.size();
    const bool forward = forwardLength(vertices, is, ie) <= forwardLength(vertices, ie, is);
    // The sides walked, each named by the index of its first vertex in ring order.
    const qsizetype first = forward ? is : ie;
    const qsizetype last = forward ? ie : is;
    double total = 0.0;
    int sides = 0;
    const double scale = decimals >= 0 ? std::pow(10.0, decimals) : 0.0;
    for (qsizetype k = first; k != last; k = (k + 1) % n) {
        const Vertex& a = vertices[k];
        const Vertex& b = vertices[(k + 1) % n];
        double length = measure ? measure(a, b) : a.segmentLengthTo(b);
        if (decimals >= 0 && std::isfinite(length) && std::isfinite(scale) && scale != 0.0)
            length = std::rint(length * scale) / scale;
        total += length;
        ++sides;
    }

    LinderoInfo info;
    info.colindante = colindante.trimmed();
    info.start_id = s;
    info.end_id = t;
    info.distancia = total;
    info.tramos = sides;
    return info;
}

QList<SubtramoInfo> Lot::normalizeSubtramosList(const QStringList& path,
                                                const QList<SubtramoInfo>& subtramos,
                                                const QString& defaultColindante) const
{
    if (path.size() < 2)
        return {};
    const QHash<QString, qsizetype> pos = lastPositions(path);
    QList<SubtramoInfo> kept;
    for (const SubtramoInfo& sub : subtramos) {
        const auto s = pos.constFind(sub.start_id);
        const auto e = pos.constFind(sub.end_id);
        if (s == pos.constEnd() || e == pos.constEnd() || *s >= *e)
            continue;
        SubtramoInfo copy;
        copy.start_id = sub.start_id;
        copy.end_id = sub.end_id;
        const QString c = sub.colindante.trimmed();
        copy.colindante = c.isEmpty() ? defaultColindante : c;
        copy.distancia = 0.0;
        kept.append(copy);
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [&pos](const SubtramoInfo& a, const SubtramoInfo& b) {
                         return pos.value(a.start_id) < pos.value(b.start_id);
                     });

    bool covers = !kept.isEmpty() && kept.first().start_id == path.first() &&
                  kept.last().end_id == path.last();
    for (qsizetype i = 0; covers && i + 1 < kept.size(); ++i)
        covers = kept[i].end_id == kept[i + 1].start_id;
    if (covers)
        return kept;

    SubtramoInfo whole;
    whole.start_id = path.first();
    whole.end_id = path.last();
    whole.colindante = defaultColindante;
    return {whole};
}

QList<SubtramoInfo> Lot::linderoSubtramos(const QString& linderoKey) const
{
    const auto it = linderos.constFind(linderoKey);
    return it == linderos.constEnd() ? QList<SubtramoInfo>{} : it->subtramos;
}

bool Lot::setLinderoSubtramos(const QString& linderoKey, const QList<SubtramoInfo>& subtramos,
                              bool rewriteColindante)
{
    if (!linderos.contains(linderoKey))
        return false;
    const QStringList path = computeLinderoPathIds(linderoKey);
    if (path.size() < 2)
        return false;

    LinderoInfo& lindero = linderos[linderoKey];
    QString fallback = lindero.colindante.trimmed();
    // The placeholder a new lindero shows is not a neighbour.
    if (fallback == QLatin1String("Colindante") || fallback == QLatin1String("Colindante."))
        fallback.clear();
    lindero.subtramos = normalizeSubtramosList(path, subtramos, fallback);

    const QHash<QString, qsizetype> pos = lastPositions(path);
    for (const SubtramoInfo& sub : std::as_const(lindero.subtramos)) {
        const auto s = pos.constFind(sub.start_id);
        const auto e = pos.constFind(sub.end_id);
        if (s == pos.constEnd() || e == pos.constEnd() || *s >= *e)
            continue;
        const QString c = sub.colindante.trimmed();
        if (c.isEmpty())
            continue;
        for (qsizetype k = *s; k < *e; ++k)
            colindantes_por_tramo.insert(sideKey(path[k], path[k + 1]), QStringList{c});
    }

    if (rewriteColindante) {
        QStringList names;
        for (const SubtramoInfo& sub : std::as_const(lindero.subtramos)) {
            const QString c = sub.colindante.trimmed();
            if (!c.isEmpty() && !names.contains(c))
                names.append(c);
        }
        if (!names.isEmpty())
            lindero.colindante = formatColindanteList(names, ColindantesTextCaseMode::AsWritten);
    }
    return true;
}

bool Lot::assignWholeLinderoColindante(const QString& linderoKey, const QString& colindante,
                                       qint64 timestampMs, bool* discardedSubtramos)
{
    if (discardedSubtramos)
        *discardedSubtramos = false;
    const QString text = colindante.trimmed();
    if (text.isEmpty())
        return false;
    const auto it = linderos.constFind(linderoKey);
    if (it == linderos.constEnd() || it->start_id.isEmpty() || it->end_id.isEmpty())
        return false;
    const QStringList path = computeLinderoPathIds(linderoKey);
    if (path.size() < 2)
        return false;

    LinderoInfo& lindero = linderos[linderoKey];
    lindero.colindante = text;
    lindero.tipo_colindante = QStringLiteral("manual");
    lindero.colindante_locked = true;
    lindero.colindante_locked_reason = QStringLiteral("manual");
    lindero.colindante_locked_ts = timestampMs;
    if (discardedSubtramos)
        *discardedSubtramos = lindero.subtramos.size() > 1;
    lindero.subtramos.clear();

    for (qsizetype k = 0; k + 1 < path.size(); ++k) {
        colindantes_por_tramo.remove(sideKey(path[k + 1], path[k]));
        colindantes_por_tramo.insert(sideKey(path[k], path[k + 1]), QStringList{text});
    }
    return true;
}

} // namespace Corva
