#pragma once

#include "model/lotizacion/lotizacionaporte.h"
#include "model/lotizacion/lotizacionnormativa.h"

#include <QColor>
#include <QList>
#include <QString>

// Recognising reserved areas (aportes) by the use text of lots, and the standard aportes of a
// development type.
namespace Corva {

// Whether the trimmed text is an aporte use (it begins with "Aporte", any case); writes the
// type recognised in it ("recrea", "parques zonales"/"parque zonal", "educa", "otros fines",
// else Otro). A rejected text leaves `tipo` untouched.
bool lotizacionAporteTipoDeUso(const QString& uso, LotizacionAporteTipo* tipo = nullptr);
// Colour of a lot of that use: the first aporte whose use matches (case-insensitive) with its
// own or default colour, else the default colour of the recognised type; invalid for a text
// that is not an aporte use.
QColor lotizacionAporteColorPorUso(const QString& uso, const QList<LotizacionAporte>& aportes);

// The built-in development types (those of the Peru RNE profile).
QList<LotizacionAportePlantilla> lotizacionAportePlantillas();
// The four standard aportes (recreation, education, other purposes, zonal parks) of the
// development type `clave` (the first type when none matches); the minimum area of the last
// three is the reference area, at least 1 m². An aporte is active when its share is above 0.
QList<LotizacionAporte> lotizacionAportesDePlantilla(const LotizacionNormativa& normativa,
                                                     const QString& clave, double areaReferencia);
QList<LotizacionAporte> lotizacionAportesDePlantilla(const QString& clave, double areaReferencia);

} // namespace Corva
