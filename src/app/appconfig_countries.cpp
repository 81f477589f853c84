#include "app/appconfig.h"

#include <algorithm>

namespace Corva {

namespace {

struct BuiltinCountry
{
    const char* key;
    const char* labels[4];
    const char* exportFormat;
    bool requireN3;
};

// Key spellings (some without accents) are part of the settings files: keep them as written.
const BuiltinCountry kBuiltinCountries[] = {
    {"Peru",
     {"Departamento", "Provincia", "Distrito", "Sector"},
     "Distrito de {Nivel3}, Provincia de {Nivel2}, Departamento de {Nivel1}",
     true},
    {"Colombia",
     {"Departamento", "Municipio", "Localidad/Vereda", "Sector"},
     "Municipio de {Nivel2}, Departamento de {Nivel1}{opt3}",
     false},
    {"Mexico",
     {"Estado", "Municipio", "Localidad", "Sector"},
     "Municipio de {Nivel2}, Estado de {Nivel1}{opt3}",
     false},
    {"Argentina",
     {"Provincia", "Departamento/Partido", "Municipio/Localidad", "Sector"},
     "{n3_or_n2}, Provincia de {Nivel1}",
     false},
    {"Chile",
     {"Región", "Provincia", "Comuna", "Sector"},
     "Comuna de {Nivel3}, Provincia de {Nivel2}, Región de {Nivel1}",
     true},
    {"Ecuador",
     {"Provincia", "Cantón", "Parroquia", "Sector"},
     "Parroquia {Nivel3}, Cantón {Nivel2}, Provincia {Nivel1}",
     true},
    {"Bolivia",
     {"Departamento", "Provincia", "Municipio", "Sector"},
     "Municipio {Nivel3}, Provincia {Nivel2}, Departamento {Nivel1}",
     true},
    {"Paraguay",
     {"Departamento", "Distrito (Municipio)", "Barrio/Compañía/Localidad", "Sector"},
     "Distrito de {Nivel2}, Departamento de {Nivel1}{opt3}",
     false},
    {"Uruguay",
     {"Departamento", "Municipio", "Localidad/Barrio", "Sector"},
     "Municipio {Nivel2}, Departamento {Nivel1}{opt3}",
     false},
    {"Venezuela",
     {"Estado", "Municipio", "Parroquia", "Sector"},
     "Parroquia {Nivel3}, Municipio {Nivel2}, Estado {Nivel1}",
     true},
    {"Brasil",
     {"Estado", "Município", "Distrito", "Sector"},
     "Município de {Nivel2}, Estado de {Nivel1}{opt3}",
     false},
    {"Cuba",
     {"Provincia", "Municipio", "Consejo Popular", "Sector"},
     "Consejo Popular {Nivel3}, Municipio {Nivel2}, Provincia {Nivel1}",
     false},
    {"Republica Dominicana",
     {"Provincia/Distrito Nacional", "Municipio", "Distrito Municipal", "Sector"},
     "Distrito Municipal {Nivel3}, Municipio {Nivel2}, {Nivel1}",
     false},
    {"Puerto Rico",
     {"Municipio", "Barrio", "Sector", "Subsector"},
     "Sector {Nivel3}, Barrio {Nivel2}, Municipio {Nivel1}",
     false},
    {"Honduras",
     {"Departamento", "Municipio", "Aldea/Caserío", "Sector"},
     "Aldea/Caserío {Nivel3}, Municipio {Nivel2}, Departamento {Nivel1}",
     false},
    {"Guatemala",
     {"Departamento", "Municipio", "Aldea/Caserío", "Sector"},
     "Aldea/Caserío {Nivel3}, Municipio {Nivel2}, Departamento {Nivel1}",
     false},
    {"El Salvador",
     {"Departamento", "Municipio", "Cantón/Caserío", "Sector"},
     "Cantón/Caserío {Nivel3}, Municipio {Nivel2}, Departamento {Nivel1}",
     false},
    {"Nicaragua",
     {"Departamento/Región Autónoma", "Municipio", "Comarca/Comunidad", "Sector"},
     "Comarca/Comunidad {Nivel3}, Municipio {Nivel2}, {Nivel1}",
     false},
    {"Costa Rica",
     {"Provincia", "Cantón", "Distrito", "Sector"},
     "Distrito {Nivel3}, Cantón {Nivel2}, Provincia {Nivel1}",
     true},
    {"Panama",
     {"Provincia/Comarca indígena", "Distrito", "Corregimiento", "Sector"},
     "Corregimiento {Nivel3}, Distrito {Nivel2}, {Nivel1}",
     true},
    {"Haiti",
     {"Departamento", "Arrondissement", "Commune/Sección comunal", "Sector"},
     "Commune/Sección {Nivel3}, Arrondissement {Nivel2}, Departamento {Nivel1}",
     false},
    {"Belice",
     {"Distrito", "Ciudad/Pueblo", "Aldea (Village)", "Sector"},
     "Aldea {Nivel3}, {Nivel2}, Distrito {Nivel1}",
     false},
    {"Guyana",
     {"Región", "Municipio/NDC", "Villa/Comunidad", "Sector"},
     "Villa/Comunidad {Nivel3}, {Nivel2}, Región {Nivel1}",
     false},
    {"Surinam",
     {"Distrito", "Resort", "Localidad/Comunidad", "Sector"},
     "Localidad {Nivel3}, Resort {Nivel2}, Distrito {Nivel1}",
     false},
};

} // namespace

void AppConfig::initBuiltinCountries()
{
    for (const BuiltinCountry& country : kBuiltinCountries) {
        AdminSystem system;
        for (const char* label : country.labels) {
            system.labels.append(QString::fromUtf8(label));
        }
        system.exportFormat = QString::fromUtf8(country.exportFormat);
        system.requireN3 = country.requireN3;
        builtinAdminSystems.insert(QString::fromUtf8(country.key), system);
    }
}

QStringList AppConfig::availableCountries() const
{
    QStringList names = builtinAdminSystems.keys();
    for (auto it = customAdminSystems.keyBegin(); it != customAdminSystems.keyEnd(); ++it) {
        if (!names.contains(*it, Qt::CaseSensitive)) {
            names.append(*it);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

QStringList AppConfig::builtinCountries() const
{
    QStringList names = builtinAdminSystems.keys();
    std::sort(names.begin(), names.end());
    return names;
}

AdminSystem AppConfig::adminSystem(const QString& country) const
{
    const auto custom = customAdminSystems.constFind(country);
    if (custom != customAdminSystems.constEnd()) {
        return *custom;
    }
    const auto builtin = builtinAdminSystems.constFind(country);
    if (builtin != builtinAdminSystems.constEnd()) {
        return *builtin;
    }
    return builtinAdminSystems.value(QStringLiteral("Peru"));
}

void AppConfig::addCustomCountry(const QString& country, const AdminSystem& system)
{
    customAdminSystems.insert(country, system);
}

void AppConfig::removeCustomCountry(const QString& country)
{
    customAdminSystems.remove(country);
}

bool AppConfig::isCustomCountry(const QString& country) const
{
    return customAdminSystems.contains(country);
}

} // namespace Corva
