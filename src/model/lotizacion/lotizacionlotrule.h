#pragma once

#include "core/vec3.h"
#include "model/lotizacion/lotizacionvocabulary.h"

#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QString>

namespace Corva {

// How one block (manzana) is cut into lots. Carried by every block, every block zone and, as
// the rule for automatic blocks, by the automatic layout settings. The reader keeps the
// invariants: front and depth in [0.1, 10000] m, area in [0.1, 1e8] m², angle in [15, 165]°,
// start number ≥ 1, lot count ≤ 500, exact count ≤ 100000, rows in {−1, 0, 1, 2}, positive
// finite minimums and proportions, numbering always clockwise.
struct LotizacionLotRule
{
    QString id;
    LotizacionLotMode mode = LotizacionLotMode::Auto;
    double frenteIdeal = 8.0;
    double fondoIdeal = 20.0;
    double areaIdeal = 160.0;
    LotizacionLotSizingPriority sizingPriority = LotizacionLotSizingPriority::FrenteArea;
    double angleDeg = 90.0;
    int selectedEdgeIndex = -1;
    int startNumber = 1;
    bool clockwise = true;
    bool bothSides = true;
    LotizacionRemainderPolicy remainderPolicy = LotizacionRemainderPolicy::MergeToNearest;
    QPointF anchor;
    QList<Vec3> axisPoints;
    QString uso;
    QString servicioEquipamiento;
    int lotCount = 0;
    QList<double> proportions;
    double frenteMinimo = 0.0;
    double areaMinima = 0.0;
    bool cabeceras = false;
    bool igualarFilas = false;
    bool areaExacta = false;
    int cantidadExacta = 0;
    bool repartirSobrante = false;
    bool sobranteAlInicio = false;
    // −1 automatic by the better lot proportion, 0 automatic by depth, 1 or 2 rows.
    int filas = 0;

    // Moves the rule's plan positions (anchor and interior axis).
    void translate(double dx, double dy);

    QJsonObject toJson() const;
    static LotizacionLotRule fromJson(const QJsonObject& object);
};

} // namespace Corva
