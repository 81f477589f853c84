#pragma once

#include "dxf/write/dims/dxfdimensionentities.h"

#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QString>

namespace Corva {
struct FormatConfig;
}

// The aligned dimensions of an export payload ("cad_dimensions"), visible and drawable ones
// only, in array order, with their measurement and text worked out.
QList<Corva::DxfAlignedDimension> parseCadDimensions(const QJsonObject& project,
                                                     const Corva::FormatConfig& formats);

// [x, y] under arrayKey when it holds at least two elements, else (xKey, yKey); a missing or
// non-number value reads as 0.
QPointF jsonDimensionPoint(const QJsonObject& object, const QString& arrayKey,
                           const QString& xKey, const QString& yKey);
