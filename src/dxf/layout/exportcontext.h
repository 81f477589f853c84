#pragma once

#include "dxf/write/export/exportlot.h"
#include "model/format/formatconfig.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace Corva {

// What one layout export reads while it writes a sheet: the design, the project payload, the
// export lots, the number formats, the active lot and the map-scale labels of the sheet's
// viewports (texts "1:N", empty when there is none).
struct ExportContext
{
    QJsonObject design;
    QJsonObject project;
    QList<ExportLot> lots;
    FormatConfig formats;
    int activeLotIndex = -1;
    QString mainScaleLabel;
    QString locationScaleLabel;
    QString localisationScaleLabel;
};

} // namespace Corva
