#include "model/measure/lotmeasure.h"

#include "geo/geodeticmeasure.h"
#include "geo/injectedmeasure.h"
#include "geo/reportedmeasure.h"
#include "model/lot/lot.h"

#include <QHash>

namespace Corva {

double ActiveMeasure::lotArea(const Lot& lot)
{
    const auto state = InjectedMeasure::current();
    if (state->ringArea)
        return state->ringArea(lot.vertices);
    lot.ensureMetrics();
    return lot.area;
}

QList<Vec3> collectAllLotVertices(const QList<Lot>& lots)
{
    qsizetype total = 0;
    for (const Lot& lot : lots)
        total += lot.vertices.size();
    QList<Vec3> out;
    out.reserve(total);
    for (const Lot& lot : lots)
        for (const Vertex& v : lot.vertices)
            out.append(v.pos);
    return out;
}

double linderoPathLength(const Lot& lot, const QStringList& ids, int decimals,
                         const SegmentLengthFn& fn)
{
    if (ids.size() < 2)
        return 0.0;
    const QList<Vertex>& ring = lot.vertices;
    const qsizetype n = ring.size();
    QHash<QString, qsizetype> index;
    for (qsizetype i = 0; i < n; ++i)
        index.insert(ring.at(i).id.trimmed(), i);
    double total = 0.0;
    for (qsizetype k = 0; k + 1 < ids.size(); ++k) {
        const auto a = index.constFind(ids.at(k).trimmed());
        const auto b = index.constFind(ids.at(k + 1).trimmed());
        if (a == index.constEnd() || b == index.constEnd())
            continue;
        qsizetype i = a.value();
        qsizetype j = b.value();
        if (n > 2 && (i + 1) % n != j && (j + 1) % n == i)
            std::swap(i, j);
        const double len =
            fn ? fn(ring.at(i), ring.at(j)) : PlanarMeasure::segmentLength(ring.at(i), ring.at(j));
        total += decimals < 0 ? len : GeodeticMeasure::roundToDecimals(len, decimals);
    }
    return total;
}

} // namespace Corva
