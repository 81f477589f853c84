#include "model/project/gnsssession.h"

namespace Corva {

QJsonObject GnssSession::toJson() const
{
    QJsonObject o = data;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("name"), name);
    return o;
}

GnssSession GnssSession::fromJson(const QJsonObject& object)
{
    GnssSession s;
    s.id = object.value(QStringLiteral("id")).toString();
    s.name = object.value(QStringLiteral("name")).toString();
    s.data = object;
    s.data.remove(QStringLiteral("id"));
    s.data.remove(QStringLiteral("name"));
    return s;
}

} // namespace Corva
