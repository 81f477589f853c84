#include "model/lot/lothatch.h"

#include "model/entities/linedata.h"
#include "model/entities/modelhatch.h"
#include "model/lot/lot.h"

namespace Corva {

QJsonObject LotHatch::data(const Lot& lot)
{
    // A lot's fill is the fill of a plain record whose vertices are the lot ring.
    LineData record;
    record.vertices = lot.vertices;
    record.hatch = lot.fill_hatch_pattern;
    return record.hatch.isEmpty() ? ModelHatch::outline(record) : ModelHatch::data(record);
}

} // namespace Corva
