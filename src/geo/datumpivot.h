#pragma once

#include "geo/coordsystemparams.h"

#include <QChar>
#include <QJsonObject>
#include <QString>

namespace Corva {

// A lot vertex whose coordinates are known in both datums of the WGS 84 / PSAD 56 pair; when it
// applies it fixes the project's datum shift. Field names are the JSON keys.
struct DatumPivot
{
    QString lot_uuid;
    QString vertex_id;
    QString lot_display_name;
    double ref_e = 0.0; // the vertex in the principal datum (from_datum)
    double ref_n = 0.0;
    double target_e = 0.0; // the same point in the alternative datum (to_datum)
    double target_n = 0.0;
    QString from_datum; // normalised tokens
    QString to_datum;
    int zone = 0;
    QChar hemisphere = QLatin1Char('S');
    QString note;

    // Identity set, finite coordinates with eastings in 160 000..840 000 and northings in
    // 0..10 000 000, a WGS 84 / PSAD 56 pair, zone 17..19 and hemisphere N or S.
    bool isValid() const;
    // Valid, and defined for the same datum, zone and hemisphere as a UTM system of the pair.
    bool appliesTo(const CoordSystemParams& params) const;

    QJsonObject toJson() const;
    static DatumPivot fromJson(const QJsonObject& json);

    friend bool operator==(const DatumPivot&, const DatumPivot&) = default;
};

} // namespace Corva
