#include "lots/urban/lotizacionstreetkey.h"

#include <QRegularExpression>

namespace Corva {

QString lotizacionStreetKey(const LotizacionRoadAxis& axis)
{
    if (!axis.autoKey.isEmpty()) {
        // Grid pieces of one street ("L3g0", "L3g1" …) share the street's key "L3".
        static const QRegularExpression gridPiece(QStringLiteral("^([LT]\\d+)g\\d+$"));
        QString key = axis.autoKey.section(QLatin1Char('.'), 0, 0);
        const QRegularExpressionMatch m = gridPiece.match(key);
        if (m.hasMatch())
            key = m.captured(1);
        return QStringLiteral("auto:") + key;
    }
    QString id = axis.id;
    const qsizetype cut = id.indexOf(QLatin1String("_u"), 1);
    if (cut > 0)
        id.truncate(cut);
    return QStringLiteral("eje:") + id;
}

} // namespace Corva
