#include "mainwindow/documents/lotboundarystate.h"

#include "model/lot/vertexsequence.h"


#include <cmath>

namespace Corva {

SavedLotBoundaryState captureLotBoundaryState(const Lot& lot)
{
    SavedLotBoundaryState state;
    state.lotUuid = lot.uuid;
    for (const Vertex& v : lot.vertices) {
        const QString id = v.id.trimmed();
        if (!id.isEmpty()) {
            state.vertexPositionsById.insert(id, v.pos);
        }
    }
    state.linderos = lot.linderos;
    state.colindantesPorTramo = lot.colindantes_por_tramo;
    return state;
}

QString remapSavedVertexIdForGeometryEdit(const SavedLotBoundaryState& saved, const Lot& lot,
                                          const QString& oldId)
{
    const QString id = oldId.trimmed();
    if (id.isEmpty()) {
        return {};
    }
    const auto it = saved.vertexPositionsById.constFind(id);
    if (it != saved.vertexPositionsById.cend()) {
        constexpr double kTolerance = 1e-5;
        for (const Vertex& v : lot.vertices) {
            if (std::abs(v.pos.x - it->x) <= kTolerance && std::abs(v.pos.y - it->y) <= kTolerance
                && std::abs(v.pos.z - it->z) <= kTolerance) {
                const QString label = v.id.trimmed();
                if (!label.isEmpty()) {
                    return label;
                }
                break;
            }
        }
    }
    for (const Vertex& v : lot.vertices) {
        if (v.id.trimmed() == id) {
            return id;
        }
    }
    return {};
}

void restoreBoundaryStateAfterGeometryEdit(Lot& lot, const SavedLotBoundaryState& saved)
{
    const auto remap = [&saved, &lot](const QString& a, const QString& b, QString& na,
                                      QString& nb) {
        na = remapSavedVertexIdForGeometryEdit(saved, lot, a);
        nb = remapSavedVertexIdForGeometryEdit(saved, lot, b);
        return !na.isEmpty() && !nb.isEmpty() && na != nb;
    };
    QMap<QString, LinderoInfo> linderos;
    for (auto it = saved.linderos.cbegin(); it != saved.linderos.cend(); ++it) {
        LinderoInfo info = *it;
        if (!remap(it->start_id, it->end_id, info.start_id, info.end_id)) {
            continue;
        }
        info.subtramos.clear();
        for (const SubtramoInfo& sub : it->subtramos) {
            SubtramoInfo moved = sub;
            if (remap(sub.start_id, sub.end_id, moved.start_id, moved.end_id)) {
                info.subtramos.append(moved);
            }
        }
        linderos.insert(it.key(), info);
    }
    QMap<QString, QStringList> colindantes;
    for (auto it = saved.colindantesPorTramo.cbegin(); it != saved.colindantesPorTramo.cend();
         ++it) {
        const QStringList parts = it.key().split(QLatin1Char('-'));
        QString a;
        QString b;
        if (parts.size() == 2 && remap(parts.at(0), parts.at(1), a, b)) {
            colindantes.insert(QStringLiteral("%1-%2").arg(a, b), it.value());
        }
    }
    lot.linderos = linderos;
    lot.colindantes_por_tramo = colindantes;
}

bool applyStartVertexToLot(Lot& lot, int index)
{
    if (index <= 0 || index >= lot.vertices.size()) {
        return false;
    }
    lot.setVertices(rotatedVerticesToStartIndex(lot.vertices, index));
    lot.linderos.clear();
    lot.colindantes_por_tramo.clear();
    return true;
}

} // namespace Corva
