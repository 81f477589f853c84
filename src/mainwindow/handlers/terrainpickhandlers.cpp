#include "mainwindow/handlers/terrainpickhandlers.h"

namespace Corva {

int terrainContourAreaType(int pickMode)
{
    return pickMode == 0 ? 1 : 2;
}

void handleTerrainContourAreaPicked(const QPolygonF& outline, int pickMode,
                                    const std::function<void(const QPolygonF&, int)>& generate)
{
    if (generate) {
        generate(outline, terrainContourAreaType(pickMode));
    }
}

void handleTerrainContourAreaPickCancelled(EditSession& session, PendingContourArea& pending)
{
    pending.action = 0;
    if (!pending.rasterId.isNull()) {
        pending.rasterId = QString();
    }
    session.status(QStringLiteral("Selección del área de curvas cancelada"), 2500);
}

void handleTerrainContourLabelGuidePickCancelled(EditSession& session)
{
    session.status(QStringLiteral("Trazo de etiquetas cancelado"), 2500);
}

} // namespace Corva
