#include "model/entities/surveypointuuid.h"

#include <QUuid>

namespace Corva {

QString canonicalSurveyPointUuid(const QString& text)
{
    QString s = text.trimmed();
    if (s.startsWith(u"UUID:", Qt::CaseInsensitive))
        s = s.mid(5).trimmed();
    // QUuid reads the first 36 hex-and-dash characters and ignores what follows, so a text
    // such as "<uuid>-2" would pass for the uuid it starts with: only the whole text counts.
    const bool braced = s.size() == 38 && s.startsWith(u'{') && s.endsWith(u'}');
    if (s.size() != 36 && !braced)
        return QString();
    const QUuid uuid = QUuid::fromString(s);
    if (uuid.isNull())
        return QString();
    return uuid.toString(QUuid::WithoutBraces).toLower();
}

} // namespace Corva
