#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace Corva {

// Where street names come from.
enum class LotizacionNombresViasModo : int {
    Numerico = 0, // streets are numbered
    Peru = 1,     // the built-in list of street names
    Usuario = 2,  // the user's list
};

// How the roads of an urban layout are named and labelled.
struct LotizacionNombresVias
{
    LotizacionNombresViasModo modo = LotizacionNombresViasModo::Numerico;
    QString prefijo = QStringLiteral("Calle");
    // Roads at most this wide (1e-6 tolerance) are passages; 0 names none so; 0 to 100 m.
    double pasajeAnchoMax = 2.0;
    QString prefijoPasaje = QStringLiteral("Psj.");
    bool pasajeEnLetras = true;
    QStringList lista; // simplified, none empty
    QString archivo;
    bool aleatorio = false;
    int semilla = 1;
    bool rotular = true;
    double alturaTexto = 0.0; // 0 to 100 m; 0 automatic
    // Street key to pinned name (simplified, not empty).
    QHash<QString, QString> fijos;

    QJsonObject toJson() const;
    static LotizacionNombresVias fromJson(const QJsonObject& object);
};

// One street-name label placed along a road; rebuilt at each regeneration, never stored.
struct LotizacionStreetLabel
{
    QString text;
    double x = 0.0; // east
    double y = 0.0; // north
    double placement = 0.0;
    double angleDeg = 0.0; // in (−90, 90]
    double height = 0.0;   // metres
    QString roadId;
};

} // namespace Corva
