#include "mainwindow/documents/operationmode.h"

#include "mainwindow/documents/lotboundarystate.h"
#include "model/lot/sharedvertexnumbering.h"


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
        const auto it = byUuid.constFind(state.lotUuid);
        if (it != byUuid.cend()) {
            restoreBoundaryStateAfterGeometryEdit(lots[*it], state);
        }
    }
}

} // namespace Corva
