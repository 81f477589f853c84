#include "model/lotizacion/lotizacionautolayout.h"

#include "model/file/jsonfieldreaders.h"
#include "model/lotizacion/lotizacionjsonarrays.h"

#include <QJsonArray>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace Corva {

using namespace LotizacionJson;

namespace {

const char* const kEndStyleTokens[] = {"automatico", "tipicos", "ambos", "inicio", "fin"};

double finiteNumber(const QJsonObject& o, const char* key, double def)
{
    const double v = FileRead::number(o, QLatin1String(key), def);
    return std::isfinite(v) ? v : def;
}

void shift(QList<Vec3>& points, double dx, double dy)
{
    for (Vec3& p : points) {
        p.x += dx;
        p.y += dy;
    }
}

} // namespace

void LotizacionAutoLayout::translate(double dx, double dy)
{
    lotRule.translate(dx, dy);
    shift(rotatedCells, dx, dy);
    for (LotizacionUsoManzana& u : usosManzana) {
        u.position.x += dx;
        u.position.y += dy;
    }
    for (LotizacionAporte& a : aportes) {
        shift(a.anclas, dx, dy);
        shift(a.anclasResueltas, dx, dy);
    }
    gridOrigin.x += dx;
    gridOrigin.y += dy;
    shift(gridPoints, dx, dy);
    for (QList<Vec3>& ring : gridRingsA)
        shift(ring, dx, dy);
    for (QList<Vec3>& ring : gridRingsB)
        shift(ring, dx, dy);
    shift(rotatedCellsAtRebuild, dx, dy);
    resolutionSignature.clear();
}

QJsonObject LotizacionAutoLayout::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("auto_streets"), autoStreets);
    o.insert(QStringLiteral("auto_orientation"), autoOrientation);
    o.insert(QStringLiteral("double_loaded"), doubleLoaded);
    o.insert(QStringLiteral("perimeter_road"), perimeterRoad);
    o.insert(QStringLiteral("fit_to_matrix"), fitToMatrix);
    o.insert(QStringLiteral("drag_moves_blocks"), dragMovesBlocks);
    o.insert(QStringLiteral("chamfer_corners"), chamferCorners);
    o.insert(QStringLiteral("chamfer_curved"), chamferCurved);
    o.insert(QStringLiteral("sidewalks"), sidewalks);
    o.insert(QStringLiteral("crosswalks"), crosswalks);
    o.insert(QStringLiteral("uniform_lots"), uniformLots);
    if (edgeToEdgeBlocks)
        o.insert(QStringLiteral("edge_to_edge_blocks"), true);
    if (blockByArea)
        o.insert(QStringLiteral("block_by_area"), true);
    if (dividirManzana)
        o.insert(QStringLiteral("dividir_manzana"), true);
    o.insert(QStringLiteral("orientation_deg"), orientationDeg);
    o.insert(QStringLiteral("road_width"), roadWidth);
    o.insert(QStringLiteral("perimeter_road_width"), perimeterRoadWidth);
    o.insert(QStringLiteral("offset_long"), offsetLong);
    o.insert(QStringLiteral("offset_trans"), offsetTrans);
    o.insert(QStringLiteral("chamfer_size"), chamferSize);
    o.insert(QStringLiteral("sidewalk_width"), sidewalkWidth);
    o.insert(QStringLiteral("resolved_orientation_deg"), resolvedOrientationDeg);
    o.insert(QStringLiteral("lots_per_row"), lotsPerRow);
    o.insert(QStringLiteral("block_style"), blockStyle == LotizacionBlockStyle::Adaptado
                                                ? QStringLiteral("adaptado")
                                                : QStringLiteral("uniforme"));
    const int end = int(endStyle);
    o.insert(QStringLiteral("end_style"),
             QLatin1String(kEndStyleTokens[end >= 0 && end <= 4 ? end : 0]));
    QJsonObject shifts;
    for (auto it = axisShifts.cbegin(); it != axisShifts.cend(); ++it)
        shifts.insert(it.key(), it.value());
    o.insert(QStringLiteral("axis_shifts"), shifts);
    QJsonObject widths;
    for (auto it = axisWidths.cbegin(); it != axisWidths.cend(); ++it)
        widths.insert(it.key(), it.value());
    o.insert(QStringLiteral("axis_widths"), widths);
    o.insert(QStringLiteral("detached_keys"), QJsonArray::fromStringList(detachedKeys));
    if (!rotatedCells.isEmpty())
        o.insert(QStringLiteral("rotated_cells"), vec3ArrayToJson(rotatedCells));
    if (!usosManzana.isEmpty()) {
        QJsonArray usos;
        for (const LotizacionUsoManzana& u : usosManzana) {
            usos.append(QJsonObject{{QStringLiteral("x"), u.position.x},
                                    {QStringLiteral("y"), u.position.y},
                                    {QStringLiteral("uso"), u.uso},
                                    {QStringLiteral("pieza_unica"), u.piezaUnica}});
        }
        o.insert(QStringLiteral("usos_manzana"), usos);
    }
    o.insert(QStringLiteral("grid_signature"), gridSignature);
    o.insert(QStringLiteral("lot_rule"), lotRule.toJson());
    if (aportesActivos || !aportes.isEmpty()) {
        QJsonArray lista;
        for (const LotizacionAporte& a : aportes)
            lista.append(a.toJson());
        o.insert(QStringLiteral("aportes"),
                 QJsonObject{{QStringLiteral("activos"), aportesActivos},
                             {QStringLiteral("plantilla"), aportesPlantilla},
                             {QStringLiteral("descuento"), aportesDescuento},
                             {QStringLiteral("variante"), aportesVariante},
                             {QStringLiteral("lista"), lista}});
    }
    o.insert(QStringLiteral("normativa"), normativa.toJson());
    o.insert(QStringLiteral("nombres_vias"), nombresVias.toJson());
    return o;
}

LotizacionAutoLayout LotizacionAutoLayout::fromJson(const QJsonObject& o)
{
    LotizacionAutoLayout a;
    a.autoStreets = FileRead::boolean(o, QStringLiteral("auto_streets"), false);
    a.autoOrientation = FileRead::boolean(o, QStringLiteral("auto_orientation"), true);
    a.orientationDeg = finiteNumber(o, "orientation_deg", 0.0);
    // Files without a width predate the regulation default and were laid out with 8 m roads.
    a.roadWidth = std::clamp(finiteNumber(o, "road_width", 8.0), 0.5, 200.0);
    a.lotsPerRow = std::clamp(FileRead::integer(o, QStringLiteral("lots_per_row"), 10), 1, 200);
    a.doubleLoaded = FileRead::boolean(o, QStringLiteral("double_loaded"), true);
    a.perimeterRoad = FileRead::boolean(o, QStringLiteral("perimeter_road"), false);
    a.perimeterRoadWidth = std::clamp(finiteNumber(o, "perimeter_road_width", 8.0), 0.5, 200.0);
    a.fitToMatrix = FileRead::boolean(o, QStringLiteral("fit_to_matrix"), true);
    a.edgeToEdgeBlocks = FileRead::boolean(o, QStringLiteral("edge_to_edge_blocks"), false);
    a.blockByArea = FileRead::boolean(o, QStringLiteral("block_by_area"), false);
    a.offsetLong = finiteNumber(o, "offset_long", 0.0);
    a.offsetTrans = finiteNumber(o, "offset_trans", 0.0);
    a.dragMovesBlocks = FileRead::boolean(o, QStringLiteral("drag_moves_blocks"), false);
    a.dividirManzana = FileRead::boolean(o, QStringLiteral("dividir_manzana"), false);
    a.blockStyle = FileRead::string(o, QStringLiteral("block_style")) == QLatin1String("adaptado")
                       ? LotizacionBlockStyle::Adaptado
                       : LotizacionBlockStyle::Uniforme;
    const QString end = FileRead::string(o, QStringLiteral("end_style"));
    for (int i = 1; i <= 4; ++i) {
        if (end == QLatin1String(kEndStyleTokens[i]))
            a.endStyle = LotizacionEndStyle(i);
    }
    const QJsonObject shifts = FileRead::object(o, QStringLiteral("axis_shifts"));
    for (auto it = shifts.constBegin(); it != shifts.constEnd(); ++it) {
        const double v = FileRead::numberValue(it.value(), 0.0);
        if (std::isfinite(v) && std::abs(v) > 1e-9)
            a.axisShifts.insert(it.key(), v);
    }
    const QJsonObject widths = FileRead::object(o, QStringLiteral("axis_widths"));
    for (auto it = widths.constBegin(); it != widths.constEnd(); ++it) {
        const double v = FileRead::numberValue(it.value(), 0.0);
        if (std::isfinite(v) && v >= 0.5)
            a.axisWidths.insert(it.key(), std::min(v, 200.0));
    }
    QSet<QString> seenKeys;
    for (const QJsonValue& v : FileRead::array(o, QStringLiteral("detached_keys"))) {
        const QString key = v.toString();
        if (!key.isEmpty() && !seenKeys.contains(key)) {
            seenKeys.insert(key);
            a.detachedKeys.append(key);
        }
    }
    a.chamferCorners = FileRead::boolean(o, QStringLiteral("chamfer_corners"), false);
    a.chamferSize = std::clamp(finiteNumber(o, "chamfer_size", 3.0), 0.1, 50.0);
    a.chamferCurved = FileRead::boolean(o, QStringLiteral("chamfer_curved"), false);
    a.sidewalks = FileRead::boolean(o, QStringLiteral("sidewalks"), false);
    a.sidewalkWidth = std::clamp(finiteNumber(o, "sidewalk_width", 1.2), 0.1, 20.0);
    a.crosswalks = FileRead::boolean(o, QStringLiteral("crosswalks"), false);
    a.gridSignature = FileRead::string(o, QStringLiteral("grid_signature"));
    a.uniformLots = FileRead::boolean(o, QStringLiteral("uniform_lots"), false);
    if (o.contains(QLatin1String("lot_rule")))
        a.lotRule = LotizacionLotRule::fromJson(FileRead::object(o, QStringLiteral("lot_rule")));
    a.resolvedOrientationDeg = finiteNumber(o, "resolved_orientation_deg", 0.0);
    a.rotatedCells = vec3ArrayFromJson(FileRead::array(o, QStringLiteral("rotated_cells")));
    for (const QJsonValue& v : FileRead::array(o, QStringLiteral("usos_manzana"))) {
        const QJsonObject u = v.toObject();
        LotizacionUsoManzana uso;
        uso.position = Vec3{finiteNumber(u, "x", 0.0), finiteNumber(u, "y", 0.0), 0.0};
        uso.uso = FileRead::string(u, QStringLiteral("uso"));
        uso.piezaUnica = FileRead::boolean(u, QStringLiteral("pieza_unica"), false);
        a.usosManzana.append(uso);
    }
    const QJsonObject aportes = FileRead::object(o, QStringLiteral("aportes"));
    a.aportesActivos = FileRead::boolean(aportes, QStringLiteral("activos"), false);
    if (aportes.contains(QLatin1String("plantilla")))
        a.aportesPlantilla = FileRead::string(aportes, QStringLiteral("plantilla"));
    a.aportesDescuento = std::max(finiteNumber(aportes, "descuento", 0.0), 0.0);
    a.aportesVariante =
        std::clamp(FileRead::integer(aportes, QStringLiteral("variante"), 0), 0, 10000);
    for (const QJsonValue& v : FileRead::array(aportes, QStringLiteral("lista")))
        a.aportes.append(LotizacionAporte::fromJson(v.toObject()));
    a.normativa = LotizacionNormativa::fromJson(FileRead::object(o, QStringLiteral("normativa")));
    a.nombresVias =
        LotizacionNombresVias::fromJson(FileRead::object(o, QStringLiteral("nombres_vias")));
    return a;
}

} // namespace Corva
