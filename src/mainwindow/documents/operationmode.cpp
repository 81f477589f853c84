#include "mainwindow/documents/operationmode.h"

#include "model/lot/sharedvertexnumbering.h"

#include <cmath>

namespace Corva {

UiOperationMode uiModeFromProject(ProjectOperationMode mode)
{
    switch (mode) {
    case ProjectOperationMode::Subdivision:
        return UiOperationMode::Subdivision;
    case ProjectOperationMode::Lotizacion:
        return UiOperationMode::Lotizacion;
    default:
        return UiOperationMode::Perimetrico;
    }
}

ProjectOperationMode projectModeFromUi(UiOperationMode mode)
{
    switch (mode) {
    case UiOperationMode::Subdivision:
        return ProjectOperationMode::Subdivision;
    case UiOperationMode::Lotizacion:
        return ProjectOperationMode::Lotizacion;
    default:
        return ProjectOperationMode::Perimetrico;
    }
}

QString operationModeLabel(UiOperationMode mode)
{
    switch (mode) {
    case UiOperationMode::Subdivision:
        return QStringLiteral("Subdivisión");
    case UiOperationMode::Lotizacion:
        return QStringLiteral("Lotización");
    default:
        return QStringLiteral("Perimétrico");
    }
}

bool applyLotNumberTransition(QList<Lot>& lots, UiOperationMode previous, UiOperationMode next)
{
    const bool wasSplit = previous != UiOperationMode::Perimetrico;
    const bool isSplit = next != UiOperationMode::Perimetrico;
    if (previous == next || wasSplit == isSplit) {
        return false;
    }
    bool changed = false;
    for (qsizetype i = 0; i < lots.size(); ++i) {
        const ReportData& data = std::as_const(lots).at(i).report_data;
        const QString lote = data.lote.trimmed();
        const QString sublote = data.sublote.trimmed();
        if (isSplit && sublote.isEmpty() && !lote.isEmpty()) {
            lots[i].report_data.sublote = lote;
            changed = true;
        } else if (!isSplit && lote.isEmpty() && !sublote.isEmpty()) {
            lots[i].report_data.lote = sublote;
            changed = true;
        }
    }
    return changed;
}

SavedLotBoundaryState captureLotBoundaryState(const Lot& lot)
{
    SavedLotBoundaryState state;
    state.uuid = lot.uuid;
    for (const Vertex& v : lot.vertices) {
        const QString id = v.id.trimmed();
        if (!id.isEmpty()) {
            state.positions.insert(id, v.pos);
        }
    }
    state.linderos = lot.linderos;
    state.colindantesPorTramo = lot.colindantes_por_tramo;
    return state;
}

namespace {

QString newIdFor(const Lot& lot, const SavedLotBoundaryState& saved, const QString& oldId)
{
    const auto it = saved.positions.constFind(oldId.trimmed());
    if (it == saved.positions.cend()) {
        return {};
    }
    constexpr double kTolerance = 1e-5;
    for (const Vertex& v : lot.vertices) {
        if (std::abs(v.pos.x - it->x) <= kTolerance && std::abs(v.pos.y - it->y) <= kTolerance
            && std::abs(v.pos.z - it->z) <= kTolerance) {
            return v.id.trimmed();
        }
    }
    return {};
}

} // namespace

void restoreLotBoundaryState(Lot& lot, const SavedLotBoundaryState& saved)
{
    if (saved.linderos.isEmpty() && saved.colindantesPorTramo.isEmpty()) {
        return;
    }
    QMap<QString, LinderoInfo> linderos;
    for (auto it = saved.linderos.cbegin(); it != saved.linderos.cend(); ++it) {
        const QString start = newIdFor(lot, saved, it->start_id);
        const QString end = newIdFor(lot, saved, it->end_id);
        if (start.isEmpty() || end.isEmpty()) {
            continue;
        }
        LinderoInfo info = *it;
        info.start_id = start;
        info.end_id = end;
        info.subtramos.clear();
        for (const SubtramoInfo& sub : it->subtramos) {
            const QString s = newIdFor(lot, saved, sub.start_id);
            const QString e = newIdFor(lot, saved, sub.end_id);
            if (!s.isEmpty() && !e.isEmpty()) {
                SubtramoInfo moved = sub;
                moved.start_id = s;
                moved.end_id = e;
                info.subtramos.append(moved);
            }
        }
        linderos.insert(it.key(), info);
    }
    QMap<QString, QStringList> colindantes;
    for (auto it = saved.colindantesPorTramo.cbegin(); it != saved.colindantesPorTramo.cend();
         ++it) {
        const QStringList parts = it.key().split(QLatin1Char('-'));
        if (parts.size() != 2) {
            continue;
        }
        const QString a = newIdFor(lot, saved, parts.at(0).trimmed());
        const QString b = newIdFor(lot, saved, parts.at(1).trimmed());
        if (!a.isEmpty() && !b.isEmpty()) {
            colindantes.insert(QStringLiteral("%1-%2").arg(a, b), it.value());
        }
    }
    lot.linderos = linderos;
    lot.colindantes_por_tramo = colindantes;
}

void renumberVertexIdsForMode(QList<Lot>& lots, UiOperationMode mode, bool sharedVertices,
                              bool force)
{
    bool carry = force;
    for (const Lot& lot : std::as_const(lots)) {
        if (carry) {
            break;
        }
        carry = !lot.linderos.isEmpty() || !lot.colindantes_por_tramo.isEmpty();
    }
    QList<SavedLotBoundaryState> saved;
    if (carry) {
        saved.reserve(lots.size());
        for (const Lot& lot : std::as_const(lots)) {
            saved.append(captureLotBoundaryState(lot));
        }
    }
    const bool shared = mode == UiOperationMode::Subdivision
                        || (mode == UiOperationMode::Perimetrico && sharedVertices);
    SharedVertexNumbering::renumber(lots, shared);
    if (!carry) {
        return;
    }
    QHash<QString, qsizetype> byUuid;
    for (qsizetype i = 0; i < lots.size(); ++i) {
        byUuid.insert(std::as_const(lots).at(i).uuid, i);
    }
    for (const SavedLotBoundaryState& state : std::as_const(saved)) {
        if (state.linderos.isEmpty() && state.colindantesPorTramo.isEmpty()) {
            continue;
        }
        const auto it = byUuid.constFind(state.uuid);
        if (it != byUuid.cend()) {
            restoreLotBoundaryState(lots[*it], state);
        }
    }
}

} // namespace Corva
