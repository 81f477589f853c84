#include "model/lotizacion/lotizacionnombresvias.h"

#include "model/file/jsonfieldreaders.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace Corva {

QJsonObject LotizacionNombresVias::toJson() const
{
    QJsonObject o;
    QString modoText = QStringLiteral("numerico");
    if (modo == LotizacionNombresViasModo::Peru)
        modoText = QStringLiteral("peru");
    else if (modo == LotizacionNombresViasModo::Usuario)
        modoText = QStringLiteral("usuario");
    o.insert(QStringLiteral("modo"), modoText);
    o.insert(QStringLiteral("prefijo"), prefijo);
    o.insert(QStringLiteral("pasaje_ancho_max"), pasajeAnchoMax);
    o.insert(QStringLiteral("prefijo_pasaje"), prefijoPasaje);
    o.insert(QStringLiteral("pasaje_en_letras"), pasajeEnLetras);
    o.insert(QStringLiteral("aleatorio"), aleatorio);
    o.insert(QStringLiteral("semilla"), semilla);
    o.insert(QStringLiteral("rotular"), rotular);
    o.insert(QStringLiteral("altura_texto"), alturaTexto);
    if (!lista.isEmpty())
        o.insert(QStringLiteral("lista"), QJsonArray::fromStringList(lista));
    if (!archivo.isEmpty())
        o.insert(QStringLiteral("archivo"), archivo);
    if (!fijos.isEmpty()) {
        QJsonObject f;
        for (auto it = fijos.cbegin(); it != fijos.cend(); ++it)
            f.insert(it.key(), it.value());
        o.insert(QStringLiteral("fijos"), f);
    }
    return o;
}

LotizacionNombresVias LotizacionNombresVias::fromJson(const QJsonObject& o)
{
    LotizacionNombresVias n;
    const QString modo = FileRead::string(o, QStringLiteral("modo"));
    if (modo == QLatin1String("usuario"))
        n.modo = LotizacionNombresViasModo::Usuario;
    else if (modo == QLatin1String("peru"))
        n.modo = LotizacionNombresViasModo::Peru;
    // A present key replaces the prefix, also with an empty text (the user cleared it).
    if (o.contains(QLatin1String("prefijo")))
        n.prefijo = FileRead::string(o, QStringLiteral("prefijo"));
    if (o.contains(QLatin1String("pasaje_ancho_max"))) {
        const double w = FileRead::number(o, QStringLiteral("pasaje_ancho_max"), 2.0);
        n.pasajeAnchoMax = std::clamp(std::isfinite(w) ? w : 2.0, 0.0, 100.0);
    }
    if (o.contains(QLatin1String("prefijo_pasaje")))
        n.prefijoPasaje = FileRead::string(o, QStringLiteral("prefijo_pasaje"));
    n.pasajeEnLetras = FileRead::boolean(o, QStringLiteral("pasaje_en_letras"), true);
    for (const QJsonValue& v : FileRead::array(o, QStringLiteral("lista"))) {
        const QString name = v.toString().simplified();
        if (!name.isEmpty())
            n.lista.append(name);
    }
    n.archivo = FileRead::string(o, QStringLiteral("archivo"));
    n.aleatorio = FileRead::boolean(o, QStringLiteral("aleatorio"), false);
    n.semilla = FileRead::integer(o, QStringLiteral("semilla"), 1);
    n.rotular = FileRead::boolean(o, QStringLiteral("rotular"), true);
    const double h = FileRead::number(o, QStringLiteral("altura_texto"), 0.0);
    n.alturaTexto = std::clamp(std::isfinite(h) ? h : 0.0, 0.0, 100.0);
    const QJsonObject fijos = FileRead::object(o, QStringLiteral("fijos"));
    for (auto it = fijos.constBegin(); it != fijos.constEnd(); ++it) {
        const QString name = it.value().toString().simplified();
        if (!name.isEmpty())
            n.fijos.insert(it.key(), name);
    }
    return n;
}

} // namespace Corva
