#include "canvas/hit/overlappickmenu.h"

#include "model/entities/linedata.h"
#include "model/entities/polylinedata.h"
#include "model/entities/surveypoint.h"
#include "model/lot/lot.h"
#include "canvas/canvasgeometry.h"

namespace Corva {

namespace {

template <class T>
const T* at(const QList<T>* list, int i)
{
    return list && i >= 0 && i < list->size() ? &list->at(i) : nullptr;
}

} // namespace

QString overlapCandidateId(const OverlapSelectionCandidate& c, const OverlapPickLists& lists)
{
    switch (c.type) {
    case OverlapSelectionCandidate::BaseGeometry:
        if (const LineData* l = at(lists.lines, c.index))
            return l->id;
        break;
    case OverlapSelectionCandidate::Lot:
        if (const Lot* l = at(lists.lots, c.index))
            return l->uuid;
        break;
    case OverlapSelectionCandidate::Polyline:
        if (const PolylineData* p = at(lists.polylines, c.index))
            return p->id;
        break;
    case OverlapSelectionCandidate::SurveyPoint:
        if (const SurveyPoint* p = at(lists.surveyPoints, c.index))
            return p->uuid;
        break;
    default:
        break;
    }
    return {};
}

OverlapPickItem overlapPickItem(const OverlapSelectionCandidate& c, int row, const OverlapPickLists& lists)
{
    OverlapPickItem item;
    QString layer;
    QString pattern;
    switch (c.type) {
    case OverlapSelectionCandidate::Lot:
        if (const Lot* l = at(lists.lots, c.index))
            item.title = formatLotCenterName(*l, c.index);
        item.kindLabel = QStringLiteral("Lote del plano");
        item.badge = 2;
        pattern = QStringLiteral("Plano / lote | %1 | Capa: %2");
        break;
    case OverlapSelectionCandidate::SurveyPoint:
        if (const SurveyPoint* p = at(lists.surveyPoints, c.index)) {
            item.title = p->nombre.trimmed();
            layer = p->layer.trimmed().isEmpty() ? QStringLiteral("Puntos CSV") : p->layer;
        }
        if (item.title.isEmpty())
            item.title = QStringLiteral("Punto %1").arg(c.index + 1);
        item.kindLabel = QStringLiteral("Punto topográfico");
        item.badge = 3;
        pattern = QStringLiteral("Punto topográfico | %1 | Capa: %2");
        break;
    case OverlapSelectionCandidate::Polyline:
        if (const PolylineData* p = at(lists.polylines, c.index)) {
            item.title = p->display_name.trimmed();
            layer = p->layer;
        }
        if (item.title.isEmpty())
            item.title = QStringLiteral("Entidad Lineal %1").arg(c.index + 1);
        item.kindLabel = QStringLiteral("Entidad lineal");
        item.badge = 1;
        pattern = QStringLiteral("Entidad lineal | %1 | Capa: %2");
        break;
    case OverlapSelectionCandidate::BaseGeometry: {
        const LineData* l = at(lists.lines, c.index);
        const QString key = l ? l->geometry_type.trimmed().toLower() : QString();
        if (l) {
            item.title = l->display_name.trimmed();
            layer = l->layer;
        }
        if (item.title.isEmpty()) {
            const bool point = l && (l->vertices.size() == 1 || key == QLatin1String("point"));
            item.title = (point ? QStringLiteral("Punto Base %1")
                                : key == QLatin1String("polygon") ? QStringLiteral("Polígono Base %1")
                                                                  : QStringLiteral("Polilínea Base %1"))
                             .arg(c.index + 1);
        }
        item.kindLabel = QStringLiteral("Geometría base");
        item.badge = key == QLatin1String("polygon") ? 2 : 0;
        pattern = QStringLiteral("%1 | Capa: %2");
        break;
    }
    default:
        return item;
    }
    item.layer = layer.trimmed().isEmpty() ? QStringLiteral("0") : layer.trimmed();
    item.text = QStringLiteral("%1. %2").arg(row + 1).arg(pattern.arg(item.title, item.layer));
    item.entityId = overlapCandidateId(c, lists);
    return item;
}

} // namespace Corva
