#include "lots/urban/lotizacionaportes.h"

#include <cmath>

namespace Corva {

bool lotizacionAporteTipoDeUso(const QString& uso, LotizacionAporteTipo* tipo)
{
    const QString text = uso.trimmed();
    if (!text.startsWith(QLatin1String("Aporte"), Qt::CaseInsensitive))
        return false;
    const QString lower = text.toLower();
    LotizacionAporteTipo found = LotizacionAporteTipo::Otro;
    if (lower.contains(QLatin1String("recrea")))
        found = LotizacionAporteTipo::Recreacion;
    else if (lower.contains(QLatin1String("parques zonales")) ||
             lower.contains(QLatin1String("parque zonal")))
        found = LotizacionAporteTipo::ParquesZonales;
    else if (lower.contains(QLatin1String("educa")))
        found = LotizacionAporteTipo::Educacion;
    else if (lower.contains(QLatin1String("otros fines")))
        found = LotizacionAporteTipo::OtrosFines;
    if (tipo)
        *tipo = found;
    return true;
}

QColor lotizacionAporteColorPorUso(const QString& uso, const QList<LotizacionAporte>& aportes)
{
    LotizacionAporteTipo tipo = LotizacionAporteTipo::Otro;
    if (!lotizacionAporteTipoDeUso(uso, &tipo))
        return QColor();
    const QString text = uso.trimmed();
    for (const LotizacionAporte& a : aportes) {
        if (a.uso().compare(text, Qt::CaseInsensitive) == 0)
            return a.colorEfectivo();
    }
    return lotizacionAporteColorPredeterminado(tipo);
}

QList<LotizacionAportePlantilla> lotizacionAportePlantillas()
{
    return LotizacionNormativa::peruRne().tipos;
}

QList<LotizacionAporte> lotizacionAportesDePlantilla(const LotizacionNormativa& normativa,
                                                     const QString& clave, double areaReferencia)
{
    const LotizacionAportePlantilla* t = normativa.tipo(clave);
    const LotizacionAportePlantilla plantilla = t ? *t : LotizacionAportePlantilla();
    // NaN compares false and so also becomes 1.
    const double area = areaReferencia >= 1.0 ? areaReferencia : 1.0;
    const auto make = [](const char* id, const char* nombre, LotizacionAporteTipo tipo,
                         double porcentaje, double areaMinima, double anchoMinimo) {
        LotizacionAporte a;
        a.id = QString::fromLatin1(id);
        a.nombre = QString::fromUtf8(nombre);
        a.tipo = tipo;
        a.porcentaje = porcentaje;
        a.areaMinima = areaMinima;
        a.anchoMinimo = anchoMinimo;
        a.activo = porcentaje > 0.0;
        return a;
    };
    return {
        make("rec", "Recreación pública", LotizacionAporteTipo::Recreacion, plantilla.recreacion,
             normativa.recreacionAreaMinima, normativa.recreacionAnchoMinimo),
        make("edu", "Educación", LotizacionAporteTipo::Educacion, plantilla.educacion, area, 0.0),
        make("of", "Otros fines", LotizacionAporteTipo::OtrosFines, plantilla.otrosFines, area, 0.0),
        make("pz", "Parques zonales", LotizacionAporteTipo::ParquesZonales,
             plantilla.parquesZonales, area, 0.0),
    };
}

QList<LotizacionAporte> lotizacionAportesDePlantilla(const QString& clave, double areaReferencia)
{
    return lotizacionAportesDePlantilla(LotizacionNormativa::peruRne(), clave, areaReferencia);
}

} // namespace Corva
