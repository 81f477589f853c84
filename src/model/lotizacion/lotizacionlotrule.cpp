#include "model/lotizacion/lotizacionlotrule.h"

#include "model/file/jsonfieldreaders.h"
#include "model/lotizacion/lotizacionjsonarrays.h"

#include <algorithm>
#include <cmath>

namespace Corva {

using namespace LotizacionJson;

namespace {

double finiteOr(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}

double positiveOrZero(double v, double upper)
{
    return std::isfinite(v) && v > 0.0 ? std::min(v, upper) : 0.0;
}

} // namespace

void LotizacionLotRule::translate(double dx, double dy)
{
    anchor += QPointF(dx, dy);
    for (Vec3& p : axisPoints) {
        p.x += dx;
        p.y += dy;
    }
}

QJsonObject LotizacionLotRule::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("mode"), lotizacionLotModeToString(mode));
    o.insert(QStringLiteral("frente_ideal"), frenteIdeal);
    o.insert(QStringLiteral("fondo_ideal"), fondoIdeal);
    o.insert(QStringLiteral("area_ideal"), areaIdeal);
    o.insert(QStringLiteral("sizing_priority"), lotizacionLotSizingPriorityToString(sizingPriority));
    o.insert(QStringLiteral("angle_deg"), angleDeg);
    o.insert(QStringLiteral("selected_edge_index"), selectedEdgeIndex);
    o.insert(QStringLiteral("start_number"), startNumber);
    // Numbering always runs clockwise; the key is kept for readers of older files.
    o.insert(QStringLiteral("clockwise"), true);
    o.insert(QStringLiteral("both_sides"), bothSides);
    o.insert(QStringLiteral("remainder_policy"), lotizacionRemainderPolicyToString(remainderPolicy));
    o.insert(QStringLiteral("anchor"), QJsonArray{anchor.x(), anchor.y()});
    o.insert(QStringLiteral("axis_points"), vec3ArrayToJson(axisPoints));
    o.insert(QStringLiteral("uso"), uso);
    o.insert(QStringLiteral("servicio_equipamiento"), servicioEquipamiento);
    if (lotCount > 0)
        o.insert(QStringLiteral("lot_count"), lotCount);
    if (!proportions.isEmpty())
        o.insert(QStringLiteral("proportions"), doubleArrayToJson(proportions));
    if (frenteMinimo > 0.0)
        o.insert(QStringLiteral("frente_minimo"), frenteMinimo);
    if (areaMinima > 0.0)
        o.insert(QStringLiteral("area_minima"), areaMinima);
    if (cabeceras)
        o.insert(QStringLiteral("cabeceras"), true);
    if (igualarFilas)
        o.insert(QStringLiteral("igualar_filas"), true);
    if (areaExacta)
        o.insert(QStringLiteral("area_exacta"), true);
    if (cantidadExacta > 0)
        o.insert(QStringLiteral("cantidad_exacta"), cantidadExacta);
    if (repartirSobrante)
        o.insert(QStringLiteral("repartir_sobrante"), true);
    if (sobranteAlInicio)
        o.insert(QStringLiteral("sobrante_al_inicio"), true);
    if (filas != 0)
        o.insert(QStringLiteral("filas"), filas);
    return o;
}

LotizacionLotRule LotizacionLotRule::fromJson(const QJsonObject& o)
{
    LotizacionLotRule r;
    r.id = FileRead::string(o, QStringLiteral("id"));
    r.mode = lotizacionLotModeFromString(FileRead::string(o, QStringLiteral("mode")));
    r.frenteIdeal = std::clamp(finiteOr(FileRead::number(o, QStringLiteral("frente_ideal"), 8.0), 8.0),
                               0.1, 10000.0);
    r.fondoIdeal = std::clamp(finiteOr(FileRead::number(o, QStringLiteral("fondo_ideal"), 20.0), 20.0),
                              0.1, 10000.0);
    // The area defaults to the front and depth just read, so a file that gives only those
    // keeps a consistent ideal lot.
    const double product = r.frenteIdeal * r.fondoIdeal;
    r.areaIdeal = std::clamp(finiteOr(FileRead::number(o, QStringLiteral("area_ideal"), product), product),
                             0.1, 1e8);
    r.sizingPriority = lotizacionLotSizingPriorityFromString(
        FileRead::string(o, QStringLiteral("sizing_priority"), QStringLiteral("frente_area")));
    r.frenteMinimo = positiveOrZero(FileRead::number(o, QStringLiteral("frente_minimo"), 0.0), 10000.0);
    r.areaMinima = positiveOrZero(FileRead::number(o, QStringLiteral("area_minima"), 0.0), 1e8);
    r.angleDeg = std::clamp(finiteOr(FileRead::number(o, QStringLiteral("angle_deg"), 90.0), 90.0),
                            15.0, 165.0);
    r.selectedEdgeIndex = FileRead::integer(o, QStringLiteral("selected_edge_index"), -1);
    const int start = FileRead::integer(o, QStringLiteral("start_number"), 1);
    r.startNumber = start < 2 ? 1 : start;
    r.clockwise = true;
    r.bothSides = FileRead::boolean(o, QStringLiteral("both_sides"), true);
    r.cabeceras = FileRead::boolean(o, QStringLiteral("cabeceras"), false);
    r.igualarFilas = FileRead::boolean(o, QStringLiteral("igualar_filas"), false);
    r.areaExacta = FileRead::boolean(o, QStringLiteral("area_exacta"), false);
    r.cantidadExacta = std::clamp(FileRead::integer(o, QStringLiteral("cantidad_exacta"), 0), 0, 100000);
    r.repartirSobrante = FileRead::boolean(o, QStringLiteral("repartir_sobrante"), false);
    const int filas = FileRead::integer(o, QStringLiteral("filas"), 0);
    r.filas = filas < 0 ? -1 : std::min(filas, 2);
    // A legacy bool (or any non-text) gives the default policy.
    r.remainderPolicy = lotizacionRemainderPolicyFromString(
        FileRead::string(o, QStringLiteral("remainder_policy"), QStringLiteral("merge_to_nearest")));
    const QJsonArray anchor = FileRead::array(o, QStringLiteral("anchor"));
    if (anchor.size() >= 2) {
        const double x = FileRead::numberValue(anchor.at(0), 0.0);
        const double y = FileRead::numberValue(anchor.at(1), 0.0);
        if (std::isfinite(x) && std::isfinite(y))
            r.anchor = QPointF(x, y);
    }
    r.axisPoints =
        cleanPointSequence(vec3ArrayFromJson(FileRead::array(o, QStringLiteral("axis_points"))));
    r.uso = FileRead::string(o, QStringLiteral("uso"));
    r.servicioEquipamiento = FileRead::string(o, QStringLiteral("servicio_equipamiento"));
    r.lotCount = std::clamp(FileRead::integer(o, QStringLiteral("lot_count"), 0), 0, 500);
    r.sobranteAlInicio = FileRead::boolean(o, QStringLiteral("sobrante_al_inicio"), false);
    for (double v : doubleArrayFromJson(FileRead::array(o, QStringLiteral("proportions")))) {
        if (std::isfinite(v) && v > 0.0)
            r.proportions.append(v);
    }
    return r;
}

} // namespace Corva
