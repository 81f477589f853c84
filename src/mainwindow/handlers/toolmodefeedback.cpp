#include "mainwindow/handlers/toolmodefeedback.h"

#include <utility>

namespace Corva {

std::optional<ToolPrompt> toolChangePrompt(int toolMode)
{
    switch (CanvasToolMode(toolMode)) {
    case CanvasToolMode::Select:
        return ToolPrompt{QStringLiteral("Modo: Selección"), 2000};
    case CanvasToolMode::InsertVertex:
        return ToolPrompt{QStringLiteral("Modo: Insertar Vértice — Clic sobre un segmento"), 5000};
    case CanvasToolMode::MoveVertex:
        return ToolPrompt{QStringLiteral("Modo: Mover Vértice — Clic en origen, luego destino"),
                          5000};
    case CanvasToolMode::DeleteVertex:
        return ToolPrompt{QStringLiteral("Modo: Eliminar Vértice — Clic sobre un vértice"), 5000};
    case CanvasToolMode::TinDeleteEdge:
        return ToolPrompt{QStringLiteral("Modo: Editar TIN — Clic sobre una línea de "
                                         "triangulación. Clic derecho o Esc para salir"),
                          7000};
    case CanvasToolMode::TinAddEdge:
        return ToolPrompt{QStringLiteral("Modo: Agregar línea TIN — Clic en dos vértices de la "
                                         "triangulación. Clic derecho o Esc para salir"),
                          7000};
    case CanvasToolMode::BaseLine:
        return ToolPrompt{QStringLiteral("Modo: Dibujar Línea Base — Primer clic inicio, segundo "
                                         "clic final"),
                          5000};
    case CanvasToolMode::Rectangle:
        return ToolPrompt{QStringLiteral("Modo: Rectángulo Base — Primer clic esquina inicial, "
                                         "segundo clic esquina opuesta"),
                          5000};
    case CanvasToolMode::Arc3Points:
        return ToolPrompt{QStringLiteral("Modo: Arco — 3 clics: inicio, medio, fin"), 5000};
    case CanvasToolMode::Spline:
        return ToolPrompt{QStringLiteral("Modo: Spline — Clics para puntos de control, Enter "
                                         "finaliza"),
                          5000};
    case CanvasToolMode::Ellipse:
        return ToolPrompt{QStringLiteral("Modo: Elipse — Centro, eje mayor, eje menor"), 5000};
    case CanvasToolMode::Hatch:
        return ToolPrompt{QStringLiteral("Modo: Hatch — Clic sobre contorno cerrado o dentro del "
                                         "área, o dibuje un contorno nuevo. Esc o clic derecho "
                                         "para salir"),
                          5000};
    case CanvasToolMode::Boundary:
        return ToolPrompt{QStringLiteral("Modo: KCONTORNO — Clic dentro de líneas, polilíneas o "
                                         "lotes cerrados para crear polígono base"),
                          5000};
    case CanvasToolMode::Measure:
        return ToolPrompt{QStringLiteral("Modo: Medir — Clic para agregar puntos"), 5000};
    case CanvasToolMode::Dimension:
        return ToolPrompt{QStringLiteral("Modo: Cota — Clic inicio, clic fin, clic para "
                                         "alejamiento"),
                          5000};
    case CanvasToolMode::RoadCrossSection:
        return ToolPrompt{QStringLiteral("Modo: Sección vial — Clic en dos bordes de la vía para "
                                         "guardar el ancho"),
                          5000};
    case CanvasToolMode::ContourLabelGuide:
        return ToolPrompt{QStringLiteral("Trazo de etiquetas: clic para agregar puntos · Enter o "
                                         "doble clic termina · Backspace quita · Esc cancela"),
                          0};
    case CanvasToolMode::Leader:
        return ToolPrompt{QStringLiteral("Directriz: punta, quiebres y extremo. Enter finaliza; "
                                         "Esc cancela."),
                          6000};
    default:
        return std::nullopt;
    }
}

void handleToolModeChanged(EditSession& session, PendingToolStates& pending, int toolMode,
                           bool commandEntryAvailable,
                           const std::function<void()>& closeCommandEntry)
{
    const CanvasToolMode mode = CanvasToolMode(toolMode);
    if (mode != CanvasToolMode::Select) {
        pending.kjoinConfirmation = false;
        pending.descompConfirmation = false;
    }
    if (mode != CanvasToolMode::Point && pending.addCsvPointMode) {
        pending.addCsvPointMode = false;
        pending.addCsvPointLayer.clear();
        session.status(QStringLiteral("Modo agregar punto CSV desactivado"), 2000);
    }
    if (mode != CanvasToolMode::SupportPointCallout) {
        pending.calloutFromSupportPoint = false;
        pending.calloutSupportPointIndex = -1;
    }
    if (mode != CanvasToolMode::BasePolyline) {
        if (std::exchange(pending.areaSubdivision, false)) {
            session.status(QStringLiteral("Subdivisión por áreas cancelada"), 3500);
        }
        if (std::exchange(pending.frontSubdivision, false)) {
            session.status(QStringLiteral("Subdivisión por frente cancelada"), 3500);
        }
        if (std::exchange(pending.roadAxisTrace, false)) {
            session.status(QStringLiteral("Trazo de eje de vía cancelado"), 3000);
        }
        if (std::exchange(pending.blockDivision, false)) {
            pending.blockDivisionId.clear();
            session.status(QStringLiteral("División de manzana cancelada"), 3000);
        }
        if (std::exchange(pending.blockAxisTrace, false)) {
            pending.blockAxisId.clear();
            session.status(QStringLiteral("Trazo de eje de manzana cancelado"), 3000);
        }
    }
    if (mode != CanvasToolMode::Select) {
        if (std::exchange(session.parallelRoadEdgePickPending, false)) {
            session.status(QStringLiteral("Selección de borde cancelada"), 3000);
        }
        if (std::exchange(session.parallelRoadSidePickPending, false)) {
            pending.parallelRoadName.clear();
            pending.parallelRoadEdgeIndex = -1;
            session.status(QStringLiteral("Vía paralela cancelada"), 3000);
        }
    }
    if (!commandEntryAvailable && closeCommandEntry) {
        closeCommandEntry();
    }
    if (const std::optional<ToolPrompt> prompt = toolChangePrompt(toolMode)) {
        session.status(prompt->text, prompt->timeoutMs);
    }
}

} // namespace Corva
