#include "geo/coordsystemparams.h"

#include <QHash>

namespace Corva {

namespace {

// Written forms of datum names (compacted: upper case, without blank - _ . ( ) /) and the
// identifier each stands for.
const QHash<QString, QString>& datumAliases()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        auto add = [&t](std::initializer_list<const char*> keys, const char* id) {
            for (const char* k : keys)
                t.insert(QString::fromUtf8(k), QString::fromUtf8(id));
        };
        add({"WGS84"}, "WGS84");
        add({"PSAD56", "PROVISIONAL1956"}, "PSAD56");
        add({"ITRF2014"}, "ITRF2014");
        add({"ITRF2008"}, "ITRF2008");
        add({"SIRGAS", "SIRGAS2000"}, "SIRGAS2000");
        add({"SIRGAS1995"}, "SIRGAS1995");
        add({"SIRGASCON"}, "SIRGASCON");
        add({"MAGNASIRGAS"}, "MAGNASIRGAS");
        add({"MAGNASIRGAS2018"}, "MAGNASIRGAS2018");
        add({"SIRGASCHILE", "SIRGASCHILE2021"}, "SIRGASCHILE2021");
        add({"SIRGASCHILE2016"}, "SIRGASCHILE2016");
        add({"SIRGASCHILE2002"}, "SIRGASCHILE2002");
        add({"SIRGASROU98"}, "SIRGASROU98");
        add({"SIRGASES20078"}, "SIRGASES20078");
        add({"REGVEN"}, "REGVEN");
        add({"MARGEN"}, "MARGEN");
        add({"POSGAR07", "POSGAR2007"}, "POSGAR2007");
        add({"POSGAR98"}, "POSGAR98");
        add({"POSGAR94"}, "POSGAR94");
        add({"SAD69"}, "SAD69");
        add({"SAD6996"}, "SAD6996");
        add({"NAD83"}, "NAD83");
        add({"NAD832011"}, "NAD832011");
        add({"NAD27", "NAD27CENTRAL", "NAD27CENTRALAMERICA"}, "NAD27");
        add({"YACARE", "YACARÉ"}, "YACARE");
        add({"HITOXVIII1963"}, "HITOXVIII1963");
        add({"LACANOA"}, "LACANOA");
        add({"BOGOTA1975", "BOGOTÁ1975"}, "BOGOTA1975");
        add({"CHUA"}, "CHUA");
        add({"CORREGOALEGRE", "CÓRREGOALEGRE", "CORREGOALEGRE1970", "CÓRREGOALEGRE1970",
             "CORREGOALEGRE197072", "CÓRREGOALEGRE197072"},
            "CORREGOALEGRE");
        add({"CAMPOINCHAUSPE"}, "CAMPOINCHAUSPE");
        add({"ETRS89"}, "ETRS89");
        add({"GRS80", "GRS1980"}, "GRS1980");
        add({"INTERNATIONAL1924"}, "INTERNATIONAL1924");
        add({"CR05"}, "CR05");
        return t;
    }();
    return table;
}

} // namespace

bool CoordSystemParams::isLocal() const
{
    return coordinate_mode.trimmed().compare(QLatin1String("local"), Qt::CaseInsensitive) == 0;
}

bool CoordSystemParams::isValid() const
{
    return isLocal() || (zone >= 1 && zone <= 60);
}

bool CoordSystemParams::isCustomProjectedSystem() const
{
    return !isLocal() && !projected_system_id.isEmpty();
}

QString CoordSystemParams::projectionFamily() const
{
    if (isLocal())
        return QStringLiteral("LOCAL");
    if (isCustomProjectedSystem())
        return QStringLiteral("TM");
    return QStringLiteral("UTM");
}

void CoordSystemParams::setLocal(bool local)
{
    coordinate_mode = local ? QStringLiteral("local") : QStringLiteral("utm");
    if (local)
        projected_system_id.clear();
}

QString CoordSystemParams::resolvedDatumLabel() const
{
    if (datum_label.isEmpty())
        return datum == Datum::PSAD56 ? QStringLiteral("PSAD 56") : QStringLiteral("WGS 84");
    const QString trimmed = datum_label.trimmed();
    QString key = trimmed.toUpper();
    key.remove(QLatin1Char(' '));
    key.remove(QLatin1Char('-'));
    if (key == QLatin1String("PSAD56"))
        return QStringLiteral("PSAD 56");
    if (key == QLatin1String("WGS84"))
        return QStringLiteral("WGS 84");
    return trimmed;
}

QString CoordSystemParams::normalizedDatumId() const
{
    const QString label = resolvedDatumLabel().trimmed();
    if (label.isEmpty())
        return QStringLiteral("WGS84");
    QString key = label.toUpper();
    for (const QChar c : {QLatin1Char(' '), QLatin1Char('-'), QLatin1Char('_'), QLatin1Char('.'),
                          QLatin1Char('('), QLatin1Char(')'), QLatin1Char('/')})
        key.remove(c);
    const auto& table = datumAliases();
    const auto it = table.constFind(key);
    return it == table.constEnd() ? key : it.value();
}

int CoordSystemParams::epsgCode() const
{
    if (!isValid() || isLocal())
        return 0;
    const QString id = normalizedDatumId();
    const bool north = upperHemisphere() == QLatin1Char('N');
    if (id == QLatin1String("WGS84"))
        return (north ? 32600 : 32700) + zone;
    if (id == QLatin1String("PSAD56"))
        return (!north && zone >= 17 && zone <= 19) ? 24860 + zone : 0;
    return 0;
}

QString CoordSystemParams::epsgLabel() const
{
    const int code = epsgCode();
    return code > 0 ? QStringLiteral("EPSG:%1").arg(code) : QString();
}

bool CoordSystemParams::configureFromEpsg(int code, CoordSystemParams& params)
{
    int zone = 0;
    char hemisphere = 'S';
    Datum datum = Datum::WGS84;
    if (code >= 32601 && code <= 32660) {
        zone = code - 32600;
        hemisphere = 'N';
    } else if (code >= 32701 && code <= 32760) {
        zone = code - 32700;
    } else if (code >= 24877 && code <= 24879) {
        zone = code - 24860;
        datum = Datum::PSAD56;
    } else {
        return false;
    }
    params.zone = zone;
    params.hemisphere = QLatin1Char(hemisphere);
    params.datum = datum;
    params.datum_label =
        datum == Datum::PSAD56 ? QStringLiteral("PSAD 56") : QStringLiteral("WGS 84");
    params.coordinate_mode = QStringLiteral("utm");
    params.projected_system_id.clear();
    return true;
}

bool CoordSystemParams::canConvertDatum() const
{
    if (isLocal() || isCustomProjectedSystem())
        return false;
    const QString id = normalizedDatumId();
    if (id != QLatin1String("WGS84") && id != QLatin1String("PSAD56"))
        return false;
    const QChar h = upperHemisphere();
    if (h != QLatin1Char('N') && h != QLatin1Char('S'))
        return false;
    return zone >= 17 && zone <= 19;
}

} // namespace Corva
