#include "cad/kit/leader/dxfleaderentity.h"

#include <QCoreApplication>

#include <algorithm>

namespace Corva::DxfLeader {

QString nativeExportError(const QJsonObject& leader)
{
    if (leader.isEmpty())
        return QString();
    const QString unsupported = leader.value(QLatin1String("unsupported")).toString();
    if (!unsupported.isEmpty())
        return QCoreApplication::translate("DxfLeader", "Directriz DXF pendiente de compatibilidad: %1").arg(unsupported);
    const QTransform m = matrix(leader);
    const double a = std::hypot(m.m11(), m.m12());
    const double b = std::hypot(m.m21(), m.m22());
    if (std::abs(a - b) > 1e-7 * std::max(a, b) || std::abs(m.m11() * m.m21() + m.m12() * m.m22()) > 1e-7 * a * b)
        return QCoreApplication::translate(
            "DxfLeader", "La directriz tiene una escala no uniforme. Use una escala proporcional para exportarla como "
                         "entidad CAD nativa.");
    return QString();
}

} // namespace Corva::DxfLeader
