#include "cad/kit/labels/lotcentroidlabel.h"

#include "model/format/coordinateorder.h"
#include "model/format/formatconfig.h"

#include <cmath>

namespace Corva {

namespace LotCentroidLabel {

QList<QLineF> crossArms(const QString& shape, double size)
{
    if (shape == QLatin1String("plus"))
        return {QLineF(-size, 0, size, 0), QLineF(0, -size, 0, size)};
    const double d = size / std::sqrt(2.0);
    return {QLineF(-d, -d, d, d), QLineF(-d, d, d, -d)};
}

QStringList lines(const QPointF& centroid, const FormatConfig& format)
{
    const int d = std::max(format.decimales_coordenada, 0);
    const QString e = QStringLiteral("E: %1").arg(centroid.x(), 0, 'f', d);
    const QString n = QStringLiteral("N: %1").arg(centroid.y(), 0, 'f', d);
    return QStringList{QStringLiteral("Centroide:")}
           + cdtCoordinatePair(cdtCoordinateOrderIsNorthEast(cdtCoordinateOrder(format)), e, n);
}

} // namespace LotCentroidLabel

void SharedVertexLabelClaims::offer(const QString& lotUuid, const QList<std::int32_t>& sharedNumbers,
                                    const std::function<std::optional<Placement>(int)>& placement)
{
    for (qsizetype i = 0; i < sharedNumbers.size(); ++i) {
        const std::int32_t k = sharedNumbers.at(i);
        if (k <= 0 || !placement)
            continue;
        const std::optional<Placement> p = placement(static_cast<int>(i));
        if (!p)
            continue;
        const Owner candidate{lotUuid, static_cast<std::int32_t>(i), p->viewportBound ? 2 : (p->profileBound ? 1 : 0),
                              p->hidden};
        const auto it = owners.find(k);
        if (it == owners.end()) {
            owners.insert(k, candidate);
            continue;
        }
        const Owner& o = *it;
        bool wins = false;
        if (candidate.hidden != o.hidden)
            wins = candidate.hidden;
        else if (candidate.scopePriority != o.scopePriority)
            wins = candidate.scopePriority > o.scopePriority;
        else if (candidate.lotUuid != o.lotUuid)
            wins = candidate.lotUuid.compare(o.lotUuid, Qt::CaseSensitive) < 0;
        else
            wins = candidate.vertexIndex < o.vertexIndex;
        if (wins)
            *it = candidate;
    }
}

bool SharedVertexLabelClaims::allows(std::int32_t sharedNumber, const QString& lotUuid, std::int32_t vertexIndex) const
{
    const auto it = owners.constFind(sharedNumber);
    if (it == owners.cend())
        return true;
    return it->lotUuid == lotUuid && it->vertexIndex == vertexIndex;
}

} // namespace Corva
