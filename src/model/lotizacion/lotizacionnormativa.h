#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

namespace Corva {

// A local road section of a norms profile.
struct LotizacionSeccionVial
{
    QString nombre;
    double ancho = 0.0;  // total road width, metres
    double vereda = 0.0; // sidewalk width, metres; 0 = none given
    QString nota;
};

// A development type (tipo de habilitación): its aporte percentages and minimum lot.
struct LotizacionAportePlantilla
{
    QString clave;
    QString nombre;
    double recreacion = 0.0;
    double parquesZonales = 0.0;
    double educacion = 0.0;
    double otrosFines = 0.0;
    double loteMinimo = 0.0;   // m², 0 = none
    double frenteMinimo = 0.0; // m, 0 = none
};

// A norms profile (perfil normativo) that an urban layout is laid out and checked against.
// New layouts start from the built-in profile of Peru's national building regulation.
struct LotizacionNormativa
{
    QString nombre;
    double recreacionDistanciaMax = 0.0;
    double recreacionAreaMinima = 0.0;
    double recreacionAnchoMinimo = 0.0;
    double recreacionConcentradaPct = 0.0;
    double recreacionConcentradaHa = 0.0;
    double cruceDistanciaMin = 0.0;
    double cruceDistanciaMax = 0.0;
    double pasajeAnchoMinimo = 0.0;
    double pasajeRelacion = 0.0;
    double ochavoDiagonalMinima = 0.0;
    QList<LotizacionSeccionVial> secciones;
    QList<LotizacionAportePlantilla> tipos;

    static LotizacionNormativa peruRne();

    // The development type with exactly this key, else the first one; null without types.
    // The pointer is valid while this profile is alive and unchanged.
    const LotizacionAportePlantilla* tipo(const QString& clave) const;

    QJsonObject toJson() const;
    // Starts from the Peru RNE profile; never fails.
    static LotizacionNormativa fromJson(const QJsonObject& object);
};

// The default local road width of a profile: its "Local secundaria" section (exact name, else
// the first whose name begins so), or 11.4 m with a 1.2 m sidewalk when it has none.
double lotizacionAnchoViaPorDefecto(const LotizacionNormativa& normativa, double* vereda = nullptr);

} // namespace Corva
