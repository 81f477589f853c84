#include "model/lotizacion/lotizacionblock.h"

#include "model/file/jsonfieldreaders.h"
#include "model/lotizacion/lotizacionjsonarrays.h"
#include "model/lotizacion/lotizacionring.h"

#include <cmath>

namespace Corva {

using namespace LotizacionJson;

namespace {

void shift(QList<Vec3>& points, double dx, double dy)
{
    for (Vec3& p : points) {
        p.x += dx;
        p.y += dy;
    }
}

void shift(Vec3& p, double dx, double dy)
{
    p.x += dx;
    p.y += dy;
}

QList<Vec3> ringAt(const QJsonObject& o, const char* key)
{
    return lotizacionNormalizeRing(vec3ArrayFromJson(FileRead::array(o, QLatin1String(key))));
}

} // namespace

QPointF LotizacionBlock::centroid() const
{
    return lotizacionPolygonCentroid(ring);
}

void LotizacionBlock::translate(double dx, double dy)
{
    shift(ring, dx, dy);
    shift(manualRing, dx, dy);
    shift(manualReferenceRing, dx, dy);
    shift(lotGuide, dx, dy);
    shift(curvedRing, dx, dy);
    rule.translate(dx, dy);
    shift(engineRing, dx, dy);
    shift(enginePoints, dx, dy);
    for (QPair<Vec3, Vec3>& pair : enginePointPairs) {
        shift(pair.first, dx, dy);
        shift(pair.second, dx, dy);
    }
    for (QPair<int, QList<Vec3>>& piece : aportePieces)
        shift(piece.second, dx, dy);
    signature.clear();
}

QJsonObject LotizacionBlock::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("name"), name);
    o.insert(QStringLiteral("uso"), uso);
    o.insert(QStringLiteral("servicio_equipamiento"), servicioEquipamiento);
    o.insert(QStringLiteral("source_type"), sourceType);
    o.insert(QStringLiteral("source_id"), sourceId);
    o.insert(QStringLiteral("ring"), vec3ArrayToJson(ring));
    o.insert(QStringLiteral("manual_ring"), vec3ArrayToJson(manualRing));
    if (hasManualRing && !manualReferenceRing.isEmpty())
        o.insert(QStringLiteral("manual_reference_ring"), vec3ArrayToJson(manualReferenceRing));
    o.insert(QStringLiteral("has_rule"), hasRule);
    o.insert(QStringLiteral("custom_rule"), customRule);
    if (lotsRotated)
        o.insert(QStringLiteral("lots_rotated"), true);
    if (cabeceras >= 0)
        o.insert(QStringLiteral("cabeceras"), cabeceras != 0);
    if (std::isfinite(lotLineAngleDeg))
        o.insert(QStringLiteral("lot_line_angle_deg"), lotLineAngleDeg);
    if (lotGuide.size() == 2)
        o.insert(QStringLiteral("lot_guide"), vec3ArrayToJson(lotGuide));
    o.insert(QStringLiteral("custom_name"), customName);
    o.insert(QStringLiteral("has_manual_ring"), hasManualRing);
    o.insert(QStringLiteral("lotizable"), lotizable);
    o.insert(QStringLiteral("remnant"), remnant);
    o.insert(QStringLiteral("remnant_reason"), remnantReason);
    o.insert(QStringLiteral("street_front_edge_indices"), intArrayToJson(streetFrontEdgeIndices));
    o.insert(QStringLiteral("rule"), rule.toJson());
    o.insert(QStringLiteral("area"), area);
    return o;
}

LotizacionBlock LotizacionBlock::fromJson(const QJsonObject& o)
{
    LotizacionBlock b;
    b.id = FileRead::string(o, QStringLiteral("id"));
    b.name = FileRead::string(o, QStringLiteral("name"));
    b.uso = FileRead::string(o, QStringLiteral("uso"));
    b.servicioEquipamiento = FileRead::string(o, QStringLiteral("servicio_equipamiento"));
    b.sourceType = FileRead::string(o, QStringLiteral("source_type"));
    b.sourceId = FileRead::string(o, QStringLiteral("source_id"));
    b.ring = ringAt(o, "ring");
    b.manualRing = ringAt(o, "manual_ring");
    b.manualReferenceRing = ringAt(o, "manual_reference_ring");
    b.hasRule = FileRead::boolean(o, QStringLiteral("has_rule"), false);
    b.customRule = FileRead::boolean(o, QStringLiteral("custom_rule"), false);
    b.lotsRotated = FileRead::boolean(o, QStringLiteral("lots_rotated"), false);
    if (o.contains(QLatin1String("cabeceras")))
        b.cabeceras = FileRead::boolean(o, QStringLiteral("cabeceras"), false) ? 1 : 0;
    b.lotGuide = vec3ArrayFromJson(FileRead::array(o, QStringLiteral("lot_guide")));
    if (b.lotGuide.size() != 2)
        b.lotGuide.clear();
    const QJsonValue angle = o.value(QLatin1String("lot_line_angle_deg"));
    if (angle.isDouble() && std::isfinite(angle.toDouble()))
        b.lotLineAngleDeg = angle.toDouble();
    b.customName = FileRead::boolean(o, QStringLiteral("custom_name"), false);
    b.hasManualRing =
        FileRead::boolean(o, QStringLiteral("has_manual_ring"), false) && b.manualRing.size() > 2;
    b.lotizable = FileRead::boolean(o, QStringLiteral("lotizable"), true);
    b.remnant = FileRead::boolean(o, QStringLiteral("remnant"), false);
    b.remnantReason = FileRead::string(o, QStringLiteral("remnant_reason"));
    b.streetFrontEdgeIndices = normalizedEdgeIndices(
        intArrayFromJson(FileRead::array(o, QStringLiteral("street_front_edge_indices"))),
        b.ring.size());
    if (o.contains(QLatin1String("rule")))
        b.rule = LotizacionLotRule::fromJson(FileRead::object(o, QStringLiteral("rule")));
    const double ringArea = std::abs(lotizacionPolygonArea(b.ring));
    const double area = FileRead::number(o, QStringLiteral("area"), ringArea);
    b.area = std::isfinite(area) && area > 0.0 ? area : ringArea;
    return b;
}

} // namespace Corva
