#pragma once

#include "core/vec3.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace Corva {

// Types of reserved area (aporte). Any value outside 0 to 3 behaves as Otro.
enum class LotizacionAporteTipo : int {
    Recreacion = 0,
    ParquesZonales = 1,
    Educacion = 2,
    OtrosFines = 3,
    Otro = 4,
};

// "Aporte: Recreación pública / Área verde": the use text of green areas.
QString lotizacionGreenAreaUso();
QString lotizacionAporteTipoNombre(LotizacionAporteTipo tipo);
// The type's token in JSON and in the settings key ("recreacion" … "otro").
QString lotizacionAporteTipoToken(LotizacionAporteTipo tipo);
QColor lotizacionAporteColorDeFabrica(LotizacionAporteTipo tipo);
// The user's default colour of the type from the settings
// ("lotizacion/aportes/colores/<token>"), else the factory colour.
QColor lotizacionAporteColorPredeterminado(LotizacionAporteTipo tipo);
// Stores a valid colour as #rrggbb; an invalid colour removes the user's default.
void lotizacionGuardarAporteColorPredeterminado(LotizacionAporteTipo tipo, const QColor& color);

// Land set aside for a public use, as a share of the area or a fixed area. The result fields
// are written by the engine at each placement; of them only `anclasResueltas` is stored.
struct LotizacionAporte
{
    QString id;
    QString nombre;
    LotizacionAporteTipo tipo = LotizacionAporteTipo::Otro;
    bool activo = true;
    double porcentaje = 0.0;
    double areaFija = 0.0;
    double areaMinima = 0.0;
    double anchoMinimo = 0.0;
    bool redimir = false;
    QList<Vec3> anclas;
    QColor color; // invalid: the type's default colour
    double areaObjetivo = 0.0;
    double areaUbicada = 0.0;
    int piezas = 0;
    QString mensaje;
    QList<Vec3> anclasResueltas;

    // "Aporte: <trimmed name>", or the type's display name when the name is blank.
    QString uso() const;
    QString prefijo() const;
    QColor colorEfectivo() const;

    QJsonObject toJson() const;
    static LotizacionAporte fromJson(const QJsonObject& object);
};

} // namespace Corva
