#pragma once

#include <QString>
#include <QStringList>

namespace Corva {

struct FormatConfig;

// The normalised coordinate order of the format settings: "NE" or "EN".
QString cdtCoordinateOrder(const FormatConfig& format);
// The order token puts north first.
bool cdtCoordinateOrderIsNorthEast(const QString& order);
// (north, east) when north comes first, else (east, north).
QStringList cdtCoordinatePair(bool northFirst, const QString& east, const QString& north);

} // namespace Corva
