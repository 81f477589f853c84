#pragma once

#include <QJsonObject>
#include <QString>

namespace Corva {

enum class DatumDeltaSource : int {
    None = 0,
    Stored = 1,  // the exact inverse of the datum conversion applied to the project
    Manual = 2,  // a manual pivot vertex
    Helmert = 3, // the three-parameter shift at the centroid of all lot vertices
};

// The one east/north shift from the project's datum to the other datum of the WGS 84 / PSAD 56
// pair that every output with alternative-datum coordinates uses, or the reason there is none.
// Field names are the JSON keys.
struct DatumDelta
{
    bool available = false;
    QString reason;
    double delta_e = 0.0; // alternative minus principal, metres
    double delta_n = 0.0;
    QString from_datum;
    QString to_datum;
    QString from_label;
    QString to_label;
    DatumDeltaSource source = DatumDeltaSource::None;
    double pivot_e = 0.0; // where the delta was evaluated
    double pivot_n = 0.0;
    QString pivot_lot;    // manual source only
    QString pivot_vertex; // manual source only

    // "none", "stored", "manual" or "helmert".
    QString sourceId() const;
    QString sourceDescription() const;

    QJsonObject toJson() const;
    // An "available" record that is incomplete or not finite is read back as not available.
    static DatumDelta fromJson(const QJsonObject& json);
};

} // namespace Corva
