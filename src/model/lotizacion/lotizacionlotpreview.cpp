#include "model/lotizacion/lotizacionlotpreview.h"

#include "model/file/jsonfieldreaders.h"
#include "model/lotizacion/lotizacionjsonarrays.h"
#include "model/lotizacion/lotizacionring.h"

#include <cmath>

namespace Corva {

using namespace LotizacionJson;

QPointF LotizacionLotPreview::centroid() const
{
    return lotizacionPolygonCentroid(ring);
}

void LotizacionLotPreview::translate(double dx, double dy)
{
    for (Vec3& p : ring) {
        p.x += dx;
        p.y += dy;
    }
}

QJsonObject LotizacionLotPreview::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("name"), name);
    o.insert(QStringLiteral("block_id"), blockId);
    o.insert(QStringLiteral("block_name"), blockName);
    o.insert(QStringLiteral("uso"), uso);
    o.insert(QStringLiteral("servicio_equipamiento"), servicioEquipamiento);
    o.insert(QStringLiteral("ring"), vec3ArrayToJson(ring));
    if (!bulges.isEmpty())
        o.insert(QStringLiteral("bulges"), doubleArrayToJson(bulges));
    o.insert(QStringLiteral("area"), area);
    o.insert(QStringLiteral("perimeter"), perimeter);
    const QString warning = qualityWarning.trimmed();
    if (!warning.isEmpty())
        o.insert(QStringLiteral("quality_warning"), warning);
    if (mergeGroup >= 0)
        o.insert(QStringLiteral("merge_group"), mergeGroup);
    if (std::isfinite(labelAngleDeg))
        o.insert(QStringLiteral("label_angle_deg"), labelAngleDeg);
    if (!aporteId.isEmpty())
        o.insert(QStringLiteral("aporte_id"), aporteId);
    return o;
}

LotizacionLotPreview LotizacionLotPreview::fromJson(const QJsonObject& o)
{
    LotizacionLotPreview l;
    l.id = FileRead::string(o, QStringLiteral("id"));
    l.name = FileRead::string(o, QStringLiteral("name"));
    l.blockId = FileRead::string(o, QStringLiteral("block_id"));
    l.blockName = FileRead::string(o, QStringLiteral("block_name"));
    l.uso = FileRead::string(o, QStringLiteral("uso"));
    l.servicioEquipamiento = FileRead::string(o, QStringLiteral("servicio_equipamiento"));
    l.ring = lotizacionNormalizeRing(vec3ArrayFromJson(FileRead::array(o, QStringLiteral("ring"))));
    l.bulges = doubleArrayFromJson(FileRead::array(o, QStringLiteral("bulges")));
    if (!l.bulges.isEmpty() && l.bulges.size() != l.ring.size())
        l.bulges.clear();
    const double ringArea = std::abs(lotizacionPolygonArea(l.ring));
    const double area = FileRead::number(o, QStringLiteral("area"), ringArea);
    l.area = std::isfinite(area) && area > 0.0 ? area : ringArea;
    const double ringPerimeter = lotizacionPolygonPerimeter(l.ring);
    const double perimeter = FileRead::number(o, QStringLiteral("perimeter"), ringPerimeter);
    l.perimeter = std::isfinite(perimeter) && perimeter > 0.0 ? perimeter : ringPerimeter;
    l.qualityWarning = FileRead::string(o, QStringLiteral("quality_warning")).trimmed();
    l.mergeGroup = FileRead::integer(o, QStringLiteral("merge_group"), -1);
    const QJsonValue angle = o.value(QLatin1String("label_angle_deg"));
    if (angle.isDouble())
        l.labelAngleDeg = angle.toDouble();
    l.aporteId = FileRead::string(o, QStringLiteral("aporte_id"));
    return l;
}

} // namespace Corva
