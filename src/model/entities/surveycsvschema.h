#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace Corva {

// Column layout of a survey-point CSV file. Member names are the keys of the project file.
struct SurveyCsvSchema
{
    // Header texts in file order; empty = no layout.
    QStringList column_order;
    QString id_header;
    QString east_header;
    QString north_header;
    QString z_header;
    QString descr_header;
    QString lat_header;
    QString lon_header;
    QChar delimiter = QLatin1Char(',');

    friend bool operator==(const SurveyCsvSchema&, const SurveyCsvSchema&) = default;
};

} // namespace Corva
