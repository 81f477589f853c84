#include "model/project/lotizacionsession.h"

namespace Corva {

namespace {

const QLatin1String kBaseRing("base_ring");
const QLatin1String kRoadAxes("road_axes");
const QLatin1String kRoadPolygons("road_polygons");
const QLatin1String kSeedBlocks("seed_blocks");
const QLatin1String kBlocks("blocks");
const QLatin1String kLots("lots");
const QLatin1String kRemainders("remainders");

} // namespace

bool LotizacionSession::isEmpty() const
{
    return base_ring.isEmpty() && road_axes.isEmpty() && road_polygons.isEmpty() &&
           seed_blocks.isEmpty() && blocks.isEmpty() && lots.isEmpty() && remainders.isEmpty();
}

QJsonObject LotizacionSession::toJson() const
{
    QJsonObject o = other;
    QJsonArray axes;
    for (const LotizacionRoadAxis& axis : road_axes)
        axes.append(axis.data);
    o.insert(kBaseRing, base_ring);
    o.insert(kRoadAxes, axes);
    o.insert(kRoadPolygons, road_polygons);
    o.insert(kSeedBlocks, seed_blocks);
    o.insert(kBlocks, blocks);
    o.insert(kLots, lots);
    o.insert(kRemainders, remainders);
    return o;
}

LotizacionSession LotizacionSession::fromJson(const QJsonObject& object)
{
    LotizacionSession s;
    s.other = object;
    s.base_ring = object.value(kBaseRing).toArray();
    const QJsonArray axes = object.value(kRoadAxes).toArray();
    for (const QJsonValue& v : axes) {
        if (v.isObject())
            s.road_axes.append(LotizacionRoadAxis{v.toObject()});
    }
    s.road_polygons = object.value(kRoadPolygons).toArray();
    s.seed_blocks = object.value(kSeedBlocks).toArray();
    s.blocks = object.value(kBlocks).toArray();
    s.lots = object.value(kLots).toArray();
    s.remainders = object.value(kRemainders).toArray();
    for (const QLatin1String& key :
         {kBaseRing, kRoadAxes, kRoadPolygons, kSeedBlocks, kBlocks, kLots, kRemainders})
        s.other.remove(key);
    return s;
}

} // namespace Corva
