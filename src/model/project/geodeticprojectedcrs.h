#pragma once

#include <QChar>
#include <QString>

namespace Corva {

// What a free-text coordinate-system name of a documented support point says: a datum of the
// WGS 84 / PSAD 56 pair, a UTM zone and a hemisphere, or why it cannot be read.
struct ParsedGeodeticProjectedCrs
{
    bool ok = false;
    QString datum;    // "WGS84" or "PSAD56" when ok
    int zone = 0;     // 1..60 when ok
    QChar hemisphere; // 'N' or 'S' when ok
    QString error;    // Spanish message when not ok
};

// Reads a coordinate-system name as a source document writes it ("WGS 84 / UTM 18S",
// "EPSG:32718", "PSAD 56 zona 17 sur", accents and letter case free). Every piece of evidence
// found is collected; a name whose pieces disagree is refused rather than guessed.
ParsedGeodeticProjectedCrs parseGeodeticProjectedCrs(const QString& name);

} // namespace Corva
