#pragma once

#include "geo/datum.h"

#include <QChar>
#include <QString>

namespace Corva {

// A project's coordinate system: a UTM zone and hemisphere on a datum, a transverse Mercator
// system of the built-in catalogue (projected_system_id), or local site coordinates without
// geodetic meaning. A plain value; the project file stores it, this type knows no file keys.
struct CoordSystemParams
{
    int zone = 18;
    QChar hemisphere = QLatin1Char('S'); // 'N' or 'S'; queries compare it upper-cased
    Datum datum = Datum::WGS84;
    QString coordinate_mode = QStringLiteral("utm"); // "utm" or "local"
    QString datum_label;         // when not empty, names the datum and overrides `datum`
    QString projected_system_id; // id of a catalogue system used instead of UTM

    // The coordinate mode, trimmed, is "local" in any letter case.
    bool isLocal() const;
    // Local, or a UTM zone within 1..60.
    bool isValid() const;
    // Not local and a projected-system id is set.
    bool isCustomProjectedSystem() const;
    // "LOCAL", "TM" (custom projected system) or "UTM".
    QString projectionFamily() const;
    // Switching to local clears the projected-system id; switching back to UTM keeps it.
    void setLocal(bool local);

    // Display label of the datum: "WGS 84", "PSAD 56" or the trimmed label.
    QString resolvedDatumLabel() const;
    // Canonical identifier of the datum ("WGS84", "PSAD56", "SIRGAS2000", ...): the key of the
    // datum registry. Unknown written forms come back in their compacted upper-case form.
    QString normalizedDatumId() const;
    // 326zz/327zz for WGS 84, 24877..24879 for PSAD 56 south in zones 17..19, else 0.
    int epsgCode() const;
    // "EPSG:<code>" or an empty string.
    QString epsgLabel() const;
    // Fills `params` from a WGS 84 UTM or PSAD 56 UTM code; false (and `params` untouched) for
    // any other code.
    static bool configureFromEpsg(int code, CoordSystemParams& params);
    // Whether the WGS 84 ↔ PSAD 56 shift applies: UTM on one of the two datums, hemisphere N
    // or S, zone 17, 18 or 19.
    bool canConvertDatum() const;

    // The hemisphere upper-cased, as every query compares it.
    QChar upperHemisphere() const { return hemisphere.toUpper(); }

    friend bool operator==(const CoordSystemParams&, const CoordSystemParams&) = default;
};

} // namespace Corva
