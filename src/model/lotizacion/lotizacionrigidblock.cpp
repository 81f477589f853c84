#include "model/lotizacion/lotizacionrigidblock.h"

#include "model/file/jsonfieldreaders.h"
#include "model/lotizacion/lotizacionjsonarrays.h"
#include "model/lotizacion/lotizacionring.h"

#include <cmath>
#include <limits>

namespace Corva {

using namespace LotizacionJson;

namespace {

struct Rotation
{
    double cx = 0.0, cy = 0.0, c = 1.0, s = 0.0;

    Vec3 operator()(const Vec3& p) const
    {
        const double rx = p.x - cx;
        const double ry = p.y - cy;
        return Vec3{cx + rx * c - ry * s, cy + rx * s + ry * c, p.z};
    }
};

Rotation rotationOf(const LotizacionRigidBlock& b)
{
    Rotation r;
    r.cx = b.pivot.x;
    r.cy = b.pivot.y;
    if (std::isfinite(b.angleDeg)) {
        const double a = b.angleDeg * 3.141592653589793 / 180.0;
        r.c = std::cos(a);
        r.s = std::sin(a);
    }
    return r;
}

} // namespace

double lotizacionNormalizedLabelAngle(double degrees)
{
    if (!std::isfinite(degrees))
        return std::numeric_limits<double>::quiet_NaN();
    // remainder() is exact and gives [−90, 90] in one step, whatever the magnitude; only
    // −90 itself needs turning to its equivalent 90.
    const double r = std::remainder(degrees, 180.0);
    return r <= -90.0 ? r + 180.0 : r;
}

QList<Vec3> LotizacionRigidBlock::rotatedRing() const
{
    const Rotation rotate = rotationOf(*this);
    QList<Vec3> out;
    out.reserve(baseRing.size());
    for (const Vec3& p : baseRing)
        out.append(rotate(p));
    return out;
}

QList<LotizacionLotPreview> LotizacionRigidBlock::rotatedLots() const
{
    const Rotation rotate = rotationOf(*this);
    const double turn = std::isfinite(angleDeg) ? angleDeg : 0.0;
    QList<LotizacionLotPreview> out = baseLots;
    for (LotizacionLotPreview& lot : out) {
        for (Vec3& p : lot.ring)
            p = rotate(p);
        if (std::isfinite(lot.labelAngleDeg))
            lot.labelAngleDeg = lotizacionNormalizedLabelAngle(lot.labelAngleDeg + turn);
    }
    return out;
}

void LotizacionRigidBlock::translate(double dx, double dy)
{
    for (Vec3& p : baseRing) {
        p.x += dx;
        p.y += dy;
    }
    pivot.x += dx;
    pivot.y += dy;
    for (LotizacionLotPreview& lot : baseLots)
        lot.translate(dx, dy);
}

QJsonObject LotizacionRigidBlock::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("name"), name);
    o.insert(QStringLiteral("base_ring"), vec3ArrayToJson(baseRing));
    QJsonArray lots;
    for (const LotizacionLotPreview& lot : baseLots)
        lots.append(lot.toJson());
    o.insert(QStringLiteral("base_lots"), lots);
    o.insert(QStringLiteral("pivot"), planPointToJson(pivot));
    o.insert(QStringLiteral("angle_deg"), angleDeg);
    return o;
}

LotizacionRigidBlock LotizacionRigidBlock::fromJson(const QJsonObject& o)
{
    LotizacionRigidBlock b;
    b.name = FileRead::string(o, QStringLiteral("name"));
    b.baseRing =
        lotizacionNormalizeRing(vec3ArrayFromJson(FileRead::array(o, QStringLiteral("base_ring"))));
    for (const QJsonValue& v : FileRead::array(o, QStringLiteral("base_lots")))
        b.baseLots.append(LotizacionLotPreview::fromJson(v.toObject()));
    const QJsonArray pivot = FileRead::array(o, QStringLiteral("pivot"));
    if (pivot.size() >= 2) {
        b.pivot = Vec3{FileRead::numberValue(pivot.at(0), 0.0),
                       FileRead::numberValue(pivot.at(1), 0.0), 0.0};
    }
    const double angle = FileRead::number(o, QStringLiteral("angle_deg"), 0.0);
    b.angleDeg = std::isfinite(angle) ? angle : 0.0;
    return b;
}

} // namespace Corva
