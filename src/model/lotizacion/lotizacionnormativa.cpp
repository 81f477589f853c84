#include "model/lotizacion/lotizacionnormativa.h"

#include "model/file/jsonfieldreaders.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

// Non-negative finite number, else `current` (missing, wrong type, not finite).
double readMeasure(const QJsonObject& o, const QString& key, double current)
{
    const QJsonValue v = o.value(key);
    if (!v.isDouble() || !std::isfinite(v.toDouble()))
        return current;
    return std::max(v.toDouble(), 0.0);
}

struct NumberField
{
    const char* key;
    double LotizacionNormativa::*member;
};

const NumberField kNumbers[] = {
    {"recreacion_distancia_max", &LotizacionNormativa::recreacionDistanciaMax},
    {"recreacion_area_minima", &LotizacionNormativa::recreacionAreaMinima},
    {"recreacion_ancho_minimo", &LotizacionNormativa::recreacionAnchoMinimo},
    {"recreacion_concentrada_pct", &LotizacionNormativa::recreacionConcentradaPct},
    {"recreacion_concentrada_ha", &LotizacionNormativa::recreacionConcentradaHa},
    {"cruce_distancia_min", &LotizacionNormativa::cruceDistanciaMin},
    {"cruce_distancia_max", &LotizacionNormativa::cruceDistanciaMax},
    {"pasaje_ancho_minimo", &LotizacionNormativa::pasajeAnchoMinimo},
    {"pasaje_relacion", &LotizacionNormativa::pasajeRelacion},
    {"ochavo_diagonal_minima", &LotizacionNormativa::ochavoDiagonalMinima},
};

struct PlantillaField
{
    const char* key;
    double LotizacionAportePlantilla::*member;
};

const PlantillaField kPlantillaNumbers[] = {
    {"recreacion", &LotizacionAportePlantilla::recreacion},
    {"parques_zonales", &LotizacionAportePlantilla::parquesZonales},
    {"educacion", &LotizacionAportePlantilla::educacion},
    {"otros_fines", &LotizacionAportePlantilla::otrosFines},
    {"lote_minimo", &LotizacionAportePlantilla::loteMinimo},
    {"frente_minimo", &LotizacionAportePlantilla::frenteMinimo},
};

LotizacionAportePlantilla plantilla(const char* clave, const char* nombre, double rec, double pz,
                                    double edu, double of, double lote, double frente)
{
    return {QString::fromUtf8(clave), QString::fromUtf8(nombre), rec, pz, edu, of, lote, frente};
}

} // namespace

LotizacionNormativa LotizacionNormativa::peruRne()
{
    LotizacionNormativa n;
    n.nombre = QStringLiteral("Perú · RNE (TH.010, GH.020, A.010)");
    n.recreacionDistanciaMax = 300;
    n.recreacionAreaMinima = 800;
    n.recreacionAnchoMinimo = 25;
    n.recreacionConcentradaPct = 30;
    n.recreacionConcentradaHa = 10;
    n.cruceDistanciaMin = 40;
    n.cruceDistanciaMax = 300;
    n.pasajeAnchoMinimo = 4;
    n.pasajeRelacion = 20;
    n.ochavoDiagonalMinima = 3;
    n.secciones = {
        {QStringLiteral("Local principal"), 15.6, 1.8,
         QStringLiteral("GH.020 Art. 8 y 9: veredas 1,80 + estacionamiento 2,40 a cada lado + "
                        "calzada 2 × 3,60 m.")},
        {QStringLiteral("Local secundaria"), 11.4, 1.2,
         QStringLiteral("GH.020 Art. 8 y 10: veredas 1,20 + estacionamiento 1,80 a cada lado + "
                        "calzada 2 × 2,70 m.")},
        {QStringLiteral("Local secundaria (un estacionamiento)"), 9.6, 1.2,
         QStringLiteral("GH.020 Art. 10: veredas 1,20 a cada lado, un estacionamiento de 1,80 y "
                        "calzada 2 × 2,70 m.")},
        {QStringLiteral("Acceso exclusivo"), 7.2, 0,
         QStringLiteral("GH.020 Art. 11: acceso exclusivo a viviendas en programas de vivienda "
                        "(hasta 100 m).")},
        {QStringLiteral("Pasaje peatonal"), 4, 0,
         QStringLiteral("GH.020 Art. 16: 1/20 de su largo y 4 m como mínimo.")},
    };
    n.tipos = {
        plantilla("tipo1", "Tipo 1 · baja densidad (R1 / RDB) · lote 450 m²", 8, 2, 2, 1, 450, 15),
        plantilla("tipo2", "Tipo 2 · baja densidad (R2 / RDB) · lote 300 m²", 8, 2, 2, 1, 300, 10),
        plantilla("tipo3", "Tipo 3 · densidad media (R3 / RDM) · lote 160 m²", 8, 1, 2, 2, 160, 8),
        plantilla("tipo4", "Tipo 4 · densidad media (R4 / RDM) · lote 90 m²", 8, 0, 2, 3, 90, 6),
        plantilla("tipo5", "Tipo 5 · construcción simultánea", 8, 0, 2, 0, 0, 0),
        plantilla("tipo6", "Tipo 6 · densidad alta (R5–R8 / RDA) · multifamiliar", 15, 2, 3, 4,
                  450, 15),
        plantilla("taller", "Vivienda taller (I1-R) · diseño como Tipo 3", 8, 1, 2, 2, 160, 8),
        plantilla("club", "Vivienda tipo club, temporal o vacacional", 0, 0, 1, 1, 0, 0),
        plantilla("personalizado", "Personalizado (ordenanza local)", 8, 0, 2, 2, 0, 0),
    };
    return n;
}

const LotizacionAportePlantilla* LotizacionNormativa::tipo(const QString& clave) const
{
    if (tipos.isEmpty())
        return nullptr;
    for (const LotizacionAportePlantilla& t : tipos) {
        if (t.clave == clave)
            return &t;
    }
    return &tipos.first();
}

QJsonObject LotizacionNormativa::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("nombre"), nombre);
    for (const NumberField& f : kNumbers)
        o.insert(QLatin1String(f.key), this->*f.member);
    QJsonArray s;
    for (const LotizacionSeccionVial& v : secciones) {
        s.append(QJsonObject{{QStringLiteral("nombre"), v.nombre},
                             {QStringLiteral("ancho"), v.ancho},
                             {QStringLiteral("vereda"), v.vereda},
                             {QStringLiteral("nota"), v.nota}});
    }
    o.insert(QStringLiteral("secciones"), s);
    QJsonArray t;
    for (const LotizacionAportePlantilla& p : tipos) {
        QJsonObject po{{QStringLiteral("clave"), p.clave}, {QStringLiteral("nombre"), p.nombre}};
        for (const PlantillaField& f : kPlantillaNumbers)
            po.insert(QLatin1String(f.key), p.*f.member);
        t.append(po);
    }
    o.insert(QStringLiteral("tipos"), t);
    return o;
}

LotizacionNormativa LotizacionNormativa::fromJson(const QJsonObject& o)
{
    LotizacionNormativa n = peruRne();
    n.nombre = FileRead::string(o, QStringLiteral("nombre"), n.nombre);
    for (const NumberField& f : kNumbers)
        n.*f.member = readMeasure(o, QLatin1String(f.key), n.*f.member);

    if (o.contains(QLatin1String("secciones"))) {
        n.secciones.clear();
        for (const QJsonValue& v : FileRead::array(o, QStringLiteral("secciones"))) {
            const QJsonObject e = v.toObject();
            n.secciones.append({FileRead::string(e, QStringLiteral("nombre")),
                                readMeasure(e, QStringLiteral("ancho"), 0.0),
                                readMeasure(e, QStringLiteral("vereda"), 0.0),
                                FileRead::string(e, QStringLiteral("nota"))});
        }
    }
    if (o.contains(QLatin1String("tipos"))) {
        n.tipos.clear();
        for (const QJsonValue& v : FileRead::array(o, QStringLiteral("tipos"))) {
            const QJsonObject e = v.toObject();
            LotizacionAportePlantilla p;
            p.clave = FileRead::string(e, QStringLiteral("clave"));
            if (p.clave.isEmpty())
                continue;
            p.nombre = FileRead::string(e, QStringLiteral("nombre"));
            for (const PlantillaField& f : kPlantillaNumbers)
                p.*f.member = readMeasure(e, QLatin1String(f.key), 0.0);
            n.tipos.append(p);
        }
    }
    return n;
}

double lotizacionAnchoViaPorDefecto(const LotizacionNormativa& normativa, double* vereda)
{
    const QString name = QStringLiteral("Local secundaria");
    const LotizacionSeccionVial* found = nullptr;
    for (const LotizacionSeccionVial& s : normativa.secciones) {
        if (s.ancho > 0.0 && s.nombre.compare(name, Qt::CaseInsensitive) == 0) {
            found = &s;
            break;
        }
    }
    if (!found) {
        for (const LotizacionSeccionVial& s : normativa.secciones) {
            if (s.ancho > 0.0 && s.nombre.startsWith(name, Qt::CaseInsensitive)) {
                found = &s;
                break;
            }
        }
    }
    if (vereda)
        *vereda = found ? found->vereda : 1.2;
    return found ? found->ancho : 11.4;
}

} // namespace Corva
