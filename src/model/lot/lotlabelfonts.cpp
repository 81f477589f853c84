#include "model/lot/lotlabelfonts.h"

namespace Corva {

bool LotLabelFonts::isDefault() const
{
    return *this == LotLabelFonts();
}

QString LotLabelFonts::family(LotLabelFontKind kind) const
{
    const QString* own = nullptr;
    switch (kind) {
    case LotLabelFontKind::Vertex: own = &vertex; break;
    case LotLabelFontKind::Distance: own = &distance; break;
    case LotLabelFontKind::Central: own = &central; break;
    case LotLabelFontKind::Centroid: own = &centroid; break;
    case LotLabelFontKind::Angle: own = &angle; break;
    case LotLabelFontKind::Bearing: own = &bearing; break;
    case LotLabelFontKind::Manzana: own = &manzana; break;
    }
    if (own && !own->trimmed().isEmpty())
        return own->trimmed();
    if (!global.trimmed().isEmpty())
        return global.trimmed();
    return QStringLiteral("Arial");
}

QJsonObject LotLabelFonts::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("global"), global);
    o.insert(QStringLiteral("vertex"), vertex);
    o.insert(QStringLiteral("distance"), distance);
    o.insert(QStringLiteral("central"), central);
    o.insert(QStringLiteral("centroid"), centroid);
    o.insert(QStringLiteral("angle"), angle);
    o.insert(QStringLiteral("bearing"), bearing);
    o.insert(QStringLiteral("manzana"), manzana);
    return o;
}

LotLabelFonts LotLabelFonts::fromJson(const QJsonObject& o)
{
    LotLabelFonts f;
    f.global = o.value(QStringLiteral("global")).toString().trimmed();
    f.vertex = o.value(QStringLiteral("vertex")).toString().trimmed();
    f.distance = o.value(QStringLiteral("distance")).toString().trimmed();
    f.central = o.value(QStringLiteral("central")).toString().trimmed();
    f.centroid = o.value(QStringLiteral("centroid")).toString().trimmed();
    f.angle = o.value(QStringLiteral("angle")).toString().trimmed();
    f.bearing = o.value(QStringLiteral("bearing")).toString().trimmed();
    f.manzana = o.value(QStringLiteral("manzana")).toString().trimmed();
    return f;
}

} // namespace Corva
