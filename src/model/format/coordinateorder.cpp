#include "model/format/coordinateorder.h"

#include "model/format/formatconfig.h"

namespace Corva {

QString cdtCoordinateOrder(const FormatConfig& format)
{
    return normalizedCdtCoordinateOrder(format.orden_coordenadas, QStringLiteral("EN"));
}

bool cdtCoordinateOrderIsNorthEast(const QString& order)
{
    return order.trimmed().compare(QLatin1String("NE"), Qt::CaseInsensitive) == 0;
}

QStringList cdtCoordinatePair(bool northFirst, const QString& east, const QString& north)
{
    return northFirst ? QStringList{north, east} : QStringList{east, north};
}

} // namespace Corva
