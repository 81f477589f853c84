#include "model/entities/linedata.h"

namespace Corva {

bool isCircleLineData(const LineData& line)
{
    if (line.entity_type.trimmed().compare(u"CIRCLE", Qt::CaseInsensitive) == 0)
        return true;
    return line.geometry_type.trimmed().compare(u"circle", Qt::CaseInsensitive) == 0;
}

} // namespace Corva
