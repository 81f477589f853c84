#pragma once

#include <QList>
#include <QString>

namespace Corva {

// One row of the reference catalogue of road cross sections, from which the user adds
// sections to a norms profile.
struct LotizacionSeccionCatalogo
{
    QString grupo; // the source the row belongs to
    QString nombre;
    double ancho = 0.0;  // metres
    double vereda = 0.0; // metres; 0 = none given
    QString nota;
};

// The 41 rows: RNE GH.020 local roads, Lima's Ord. 341-MML, the VCHI manual, MTC DG-2018
// roads and a cycle lane, in this order.
QList<LotizacionSeccionCatalogo> lotizacionCatalogoSeccionesViales();

} // namespace Corva
