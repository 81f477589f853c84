#include "model/surveypointuuid.h"

#include <QUuid>

namespace Corva {

QString canonicalSurveyPointUuid(const QString& text)
{
    QString s = text.trimmed();
    if (s.startsWith(u"UUID:", Qt::CaseInsensitive))
        s = s.mid(5).trimmed();
    const QUuid uuid = QUuid::fromString(s);
    if (uuid.isNull())
        return QString();
    return uuid.toString(QUuid::WithoutBraces).toLower();
}

} // namespace Corva
