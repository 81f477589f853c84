#pragma once

#include <QJsonObject>
#include <QString>

namespace Corva {

// One GNSS processing session of the project ("gnss_sessions"). The GNSS tools own its full
// form; the project model keeps the session's JSON form as read and writes it back.
struct GnssSession
{
    QString id;
    QString name;
    QJsonObject data;

    QJsonObject toJson() const;
    static GnssSession fromJson(const QJsonObject& object);
};

} // namespace Corva
