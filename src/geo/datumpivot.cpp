#include "geo/datumpivot.h"

#include "geo/datumtokens.h"

#include <cmath>

namespace Corva {

namespace {

bool eastingInRange(double e)
{
    return std::isfinite(e) && e >= 160000.0 && e <= 840000.0;
}

bool northingInRange(double n)
{
    return std::isfinite(n) && n >= 0.0 && n <= 10000000.0;
}

bool isNorS(QChar c)
{
    const QChar u = c.toUpper();
    return u == QLatin1Char('N') || u == QLatin1Char('S');
}

} // namespace

bool DatumPivot::isValid() const
{
    if (lot_uuid.trimmed().isEmpty() || vertex_id.trimmed().isEmpty())
        return false;
    if (!eastingInRange(ref_e) || !eastingInRange(target_e) || !northingInRange(ref_n) ||
        !northingInRange(target_n))
        return false;
    const QString from = normalizeDatumToken(from_datum);
    const QString to = normalizeDatumToken(to_datum);
    if (from.isEmpty() || to.isEmpty() || from == to || alternativeDatumTokenFor(from) != to)
        return false;
    return zone >= 17 && zone <= 19 && isNorS(hemisphere);
}

bool DatumPivot::appliesTo(const CoordSystemParams& params) const
{
    if (!isValid() || !params.canConvertDatum())
        return false;
    return params.normalizedDatumId() == normalizeDatumToken(from_datum) && zone == params.zone &&
           hemisphere.toUpper() == params.hemisphere.toUpper();
}

QJsonObject DatumPivot::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("lot_uuid"), lot_uuid);
    o.insert(QStringLiteral("vertex_id"), vertex_id);
    o.insert(QStringLiteral("lot_display_name"), lot_display_name);
    o.insert(QStringLiteral("ref_e"), ref_e);
    o.insert(QStringLiteral("ref_n"), ref_n);
    o.insert(QStringLiteral("target_e"), target_e);
    o.insert(QStringLiteral("target_n"), target_n);
    o.insert(QStringLiteral("from_datum"), normalizeDatumToken(from_datum));
    o.insert(QStringLiteral("to_datum"), normalizeDatumToken(to_datum));
    o.insert(QStringLiteral("zone"), zone);
    o.insert(QStringLiteral("hemisphere"),
             hemisphere.isNull() ? QString() : QString(hemisphere.toUpper()));
    const QString trimmedNote = note.trimmed();
    if (!trimmedNote.isEmpty())
        o.insert(QStringLiteral("note"), trimmedNote);
    return o;
}

DatumPivot DatumPivot::fromJson(const QJsonObject& json)
{
    DatumPivot p;
    p.lot_uuid = json.value(QStringLiteral("lot_uuid")).toString();
    p.vertex_id = json.value(QStringLiteral("vertex_id")).toString();
    p.lot_display_name = json.value(QStringLiteral("lot_display_name")).toString();
    p.ref_e = json.value(QStringLiteral("ref_e")).toDouble(0.0);
    p.ref_n = json.value(QStringLiteral("ref_n")).toDouble(0.0);
    p.target_e = json.value(QStringLiteral("target_e")).toDouble(0.0);
    p.target_n = json.value(QStringLiteral("target_n")).toDouble(0.0);
    p.from_datum = normalizeDatumToken(json.value(QStringLiteral("from_datum")).toString());
    p.to_datum = normalizeDatumToken(json.value(QStringLiteral("to_datum")).toString());
    p.zone = json.value(QStringLiteral("zone")).toInt(0);
    const QString h = json.value(QStringLiteral("hemisphere")).toString().trimmed().toUpper();
    // No hemisphere text leaves no character, which makes the pivot invalid.
    p.hemisphere = h.isEmpty() ? QChar() : h.at(0);
    p.note = json.value(QStringLiteral("note")).toString();
    return p;
}

} // namespace Corva
