#pragma once

#include "model/lotizacion/lotizacionaporte.h"
#include "model/lotizacion/lotizacionlotpreview.h"

#include <QColor>
#include <QList>
#include <QString>

namespace Corva {

struct LotizacionSession;

// Class of a generated lot, from its use text.
enum class LotizacionClaseLote : int {
    Vivienda = 0,  // empty use, or "residencial…"
    UsoUrbano = 1, // "vivienda…", "comerci…", "industri…"
    Aporte = 2,    // placed for an aporte, or an aporte use
    AreaVerde = 3,
    Remanente = 4,
    Otro = 5,
};

// One row of the area table of an urban layout.
struct LotizacionAreaRow
{
    enum Kind : int {
        Housing = 0,
        NamedUse = 1,
        Aporte = 2,
        OtherUse = 3,
        GreenAreas = 4,
        Remnants = 5,
        Roads = 6,
        OtherAreas = 7,
        GrossArea = 8,
    };

    Kind kind = Housing;
    QString label;
    double area = 0.0; // m²
    int count = 0;
    QColor color; // invalid: no swatch
    int aporteIndex = -1;
    double areaPorUso = 0.0; // aporte rows: area of lots that carry no aporte id
    int lotesPorUso = 0;
};

// The area table: the gross area of the matrix split into housing lots, other uses, aportes,
// green areas, remnants, roads and unassigned edges.
struct LotizacionAreaSummary
{
    double areaBruta = 0.0;
    double areaVivienda = 0.0;
    int lotesVivienda = 0;
    double areaAportes = 0.0;
    // How much the rows exceeded the gross area when the roads row absorbed the rest.
    double exceso = 0.0;
    double areaAportesPorUso = 0.0;
    int lotesAportes = 0;
    QList<LotizacionAreaRow> rows;
    QList<double> areaPorAporte; // one per aporte of the session
    QList<int> lotesPorAporte;
};

LotizacionClaseLote lotizacionClaseDeLote(const LotizacionLotPreview& lot);
// Index of the aporte a lot of this use belongs to: matching use text (case-insensitive),
// else the first aporte of the recognised real type; −1 otherwise.
int lotizacionAporteDeUso(const QString& uso, const QList<LotizacionAporte>& aportes);
LotizacionAreaSummary lotizacionAreaSummary(const LotizacionSession& session);

} // namespace Corva
