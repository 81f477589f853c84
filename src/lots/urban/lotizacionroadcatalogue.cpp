#include "lots/urban/lotizacionroadcatalogue.h"

namespace Corva {

namespace {

struct Row
{
    int group;
    const char* nombre;
    double ancho;
    double vereda;
    const char* nota;
};

const char* const kGroups[] = {
    "RNE GH.020 · vías locales por tipo de habilitación",
    "Lima Metropolitana · Ord. 341-MML (sección normativa, ±10 %)",
    "Manual VCHI 2005 (ICG) · secciones típicas",
    "Carreteras · MTC DG-2018 (derecho de vía mínimo)",
    "Otros",
};

// Rows of group 0 flagged with this group number carry the GH.020 Art. 8 prefix.
constexpr int kGh020 = -1;

const char* const kGh020Prefix = "GH.020 Art. 8 (DS 006-2011-VIVIENDA). ";

const Row kRows[] = {
    {kGh020, "Local principal · vivienda", 15.6, 1.8,
     "V 1,80 + E 2,40 + C 2 × 3,60 + E 2,40 + V 1,80."},
    {kGh020, "Local principal · vivienda con separador (calzadas 3,00)", 21.6, 2.4,
     "V 2,40 + E 2,40 + 2 × 3,00 | separador | 2 × 3,00 + E 2,40 + V 2,40. 21,60 m sin el "
     "separador central: súmelo."},
    {kGh020, "Local principal · vivienda con separador (calzadas 3,30)", 25.2, 3,
     "V 3,00 + E 3,00 + 2 × 3,30 | separador | 2 × 3,30 + E 3,00 + V 3,00. 25,20 m sin el "
     "separador central: súmelo."},
    {kGh020, "Local principal · comercial (estacionamiento paralelo)", 19.2, 3,
     "V 3,00 + E 3,00 + C 2 × 3,60 + E 3,00 + V 3,00."},
    {kGh020, "Local principal · comercial (estacionamiento perpendicular u oblicuo)", 25.2, 3,
     "V 3,00 + E 6,00 + C 2 × 3,60 + E 6,00 + V 3,00. El estacionamiento de 6,00 solo en vías "
     "locales de la habilitación."},
    {kGh020, "Local principal · industrial", 18, 2.4,
     "V 2,40 + E 3,00 + C 2 × 3,60 + E 3,00 + V 2,40."},
    {kGh020, "Local principal · usos especiales", 18.6, 3,
     "V 3,00 + E 3,00 + C 2 × 3,30 + E 3,00 + V 3,00 (calzada de 3,30 a 3,60; estacionamiento "
     "de 3,00 a 6,00)."},
    {kGh020, "Local secundaria · vivienda (estacionamiento a un lado)", 9.6, 1.2,
     "V 1,20 + E 1,80 + C 2 × 2,70 + V 1,20 (Art. 10: al menos un módulo de estacionamiento)."},
    {kGh020, "Local secundaria · vivienda (estacionamiento a ambos lados)", 11.4, 1.2,
     "V 1,20 + E 1,80 + C 2 × 2,70 + E 1,80 + V 1,20."},
    {kGh020, "Local secundaria · comercial (estacionamiento a un lado)", 16.2, 2.4,
     "V 2,40 + E 5,40 + C 2 × 3,00 + V 2,40."},
    {kGh020, "Local secundaria · comercial (estacionamiento a ambos lados)", 21.6, 2.4,
     "V 2,40 + E 5,40 + C 2 × 3,00 + E 5,40 + V 2,40."},
    {kGh020, "Local secundaria · industrial (estacionamiento a un lado)", 13.8, 1.8,
     "V 1,80 + E 3,00 + C 2 × 3,60 + V 1,80."},
    {kGh020, "Local secundaria · industrial (estacionamiento a ambos lados)", 16.8, 1.8,
     "V 1,80 + E 3,00 + C 2 × 3,60 + E 3,00 + V 1,80."},
    {kGh020, "Local secundaria · usos especiales (estacionamiento a un lado)", 11.8, 1.8,
     "V 1,80 + E 2,20 + C 2 × 3,00 + V 1,80 (vereda de 1,80 a 2,40; estacionamiento de 2,20 a "
     "5,40)."},
    {kGh020, "Local secundaria · usos especiales (estacionamiento a ambos lados)", 14, 1.8,
     "V 1,80 + E 2,20 + C 2 × 3,00 + E 2,20 + V 1,80."},
    {0, "Acceso exclusivo a viviendas", 7.2, 0,
     "GH.020 Art. 11: tránsito mixto con reductores de velocidad; una sola entrada hasta 50 m y "
     "nunca más de 100 m."},
    {0, "Pasaje peatonal (mínimo)", 4, 0,
     "GH.020 Art. 16: 1/20 de su largo y 4,00 m como mínimo; solo vehículos de emergencia."},
    {1, "Colectora C-04", 12, 0, "Ord. 341-MML, Anexo 2: sección normativa 12 m."},
    {1, "Colectora C-03", 15, 0, "Ord. 341-MML, Anexo 2: 15 a 18 m."},
    {1, "Colectora C-02", 24, 0, "Ord. 341-MML, Anexo 2: 24 m."},
    {1, "Colectora C-01", 30, 0, "Ord. 341-MML, Anexo 2: 30 m."},
    {1, "Arterial A-05", 32, 0, "Ord. 341-MML, Anexo 2: 32 m."},
    {1, "Arterial A-04", 40, 0, "Ord. 341-MML, Anexo 2: 40 m."},
    {1, "Arterial A-03", 50, 0, "Ord. 341-MML, Anexo 2: 50 m."},
    {1, "Arterial A-02", 55, 0, "Ord. 341-MML, Anexo 2: 55 m."},
    {1, "Arterial A-01", 60, 0, "Ord. 341-MML, Anexo 2: 60 m."},
    {1, "Expresa E-02", 80, 0, "Ord. 341-MML, Anexo 2: 80 m."},
    {1, "Expresa E-01", 120, 0, "Ord. 341-MML, Anexo 2: 120 m."},
    {2, "Colectora de habilitación", 26.4, 0,
     "Manual VCHI Fig. 10.9.8: berma 3,0 + pista 6,6 + separador 7,2 + pista 6,6 + berma 3,0."},
    {2, "Colectora residencial", 32, 2.4,
     "Manual VCHI Fig. 10.9.9: jardín 1,0 + V 2,4 + E 2,4 + pista 6,6 + separador 7,2 + pista "
     "6,6 + E 2,4 + V 2,4 + jardín 1,0."},
    {2, "Colectora industrial", 41.4, 3,
     "Manual VCHI Fig. 10.9.11: V 3,0 + E 7,5 + pista 7,2 + separador 6,0 + pista 7,2 + E 7,5 + "
     "V 3,0."},
    {2, "Arterial 2 + 2 con pistas de servicio", 54, 2.4,
     "Manual VCHI Fig. 10.9.3: pistas principales 6,6, separador central 7,2 y pistas de "
     "servicio 6,0 con jardines, veredas y estacionamiento."},
    {2, "Arterial 3 + 3 con pistas de servicio", 64, 2.4,
     "Manual VCHI Figs. 10.9.4 y 10.9.10: pistas principales 10,8, separador 7,2 y pistas de "
     "servicio."},
    {2, "Expresa con vías locales", 82, 2.4,
     "Manual VCHI Fig. 10.9.2: pistas principales 10,8, separador central 12,0 y vías locales a "
     "ambos lados."},
    {3, "Autopista de primera clase", 40, 0,
     "DG-2018 Tabla 304.09: derecho de vía mínimo 40 m (calzadas ≥ 2 × 3,60, separador ≥ "
     "6,00)."},
    {3, "Autopista de segunda clase", 30, 0, "DG-2018 Tabla 304.09: derecho de vía mínimo 30 m."},
    {3, "Carretera de primera clase", 25, 0,
     "DG-2018 Tabla 304.09: derecho de vía mínimo 25 m (calzada 7,20; bermas 2,60 a 3,00)."},
    {3, "Carretera de segunda clase", 20, 0,
     "DG-2018 Tabla 304.09: derecho de vía mínimo 20 m (calzada 6,60 a 7,20)."},
    {3, "Carretera de tercera clase", 16, 0,
     "DG-2018 Tabla 304.09: derecho de vía mínimo 16 m (calzada 6,00 a 6,60)."},
    {3, "Trocha carrozable (calzada mínima)", 4, 0,
     "DG-2018 101.06: calzada de 4,00 m como mínimo, con plazoletas de cruce."},
    {4, "Ciclovía a un solo lado", 2, 0,
     "RNE CE.030, 6.1 y 6.2: 2,00 m de ancho efectivo; altura libre 2,50 m."},
};

} // namespace

QList<LotizacionSeccionCatalogo> lotizacionCatalogoSeccionesViales()
{
    QList<LotizacionSeccionCatalogo> out;
    for (const Row& r : kRows) {
        const bool gh020 = r.group == kGh020;
        QString nota = QString::fromUtf8(r.nota);
        if (gh020)
            nota.prepend(QString::fromUtf8(kGh020Prefix));
        out.append({QString::fromUtf8(kGroups[gh020 ? 0 : r.group]), QString::fromUtf8(r.nombre),
                    r.ancho, r.vereda, nota});
    }
    return out;
}

} // namespace Corva
