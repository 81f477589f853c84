#include "mainwindow/handlers/geometrypanelhandlers.h"

#include "cad/edit/entityids.h"
#include "mainwindow/documents/roadsectionentities.h"
#include "mainwindow/handlers/pointhandlers.h"

#include <QObject>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {


bool sameValue(double a, double b)
{
    return std::abs(a - b) <= 1e-9;
}

bool isShxFile(const QString& path)
{
    return path.trimmed().endsWith(QLatin1String(".shx"), Qt::CaseInsensitive);
}

} // namespace

namespace {

GeometryPanelToolStart toolStart(int mode, const QString& message, bool focusCanvas = false,
                                 std::optional<bool> trimExtendStatus = std::nullopt)
{
    GeometryPanelToolStart start;
    start.toolMode = mode;
    start.message = message;
    start.focusCanvas = focusCanvas;
    start.trimExtendStatus = trimExtendStatus;
    return start;
}

} // namespace

GeometryPanelToolStart geometryPanelToolStart(GeometryPanelTool tool)
{
    switch (tool) {
    case GeometryPanelTool::InsertVertex:
        return toolStart(toInt(CanvasToolMode::InsertVertex),
                QStringLiteral("Modo: Insertar Vértice — Clic sobre un segmento del lote activo"));
    case GeometryPanelTool::MoveVertex:
        return toolStart(toInt(CanvasToolMode::MoveVertex),
                QStringLiteral("Modo: Mover Vértice — Clic en vértice origen, luego clic en "
                               "destino"));
    case GeometryPanelTool::DeleteVertex:
        return toolStart(toInt(CanvasToolMode::DeleteVertex),
                QStringLiteral("Modo: Eliminar Vértice — Clic sobre un vértice para eliminarlo"));
    case GeometryPanelTool::Polygon:
        return toolStart(toInt(CanvasToolMode::BasePolygon),
                QStringLiteral("Modo: Dibujar Polígono Base — Clic para añadir vértices, doble "
                               "clic para finalizar"));
    case GeometryPanelTool::Line:
        return toolStart(toInt(CanvasToolMode::BaseLine),
                QStringLiteral("Modo: Dibujar Línea Base — Primer clic inicio, segundo clic "
                               "final"));
    case GeometryPanelTool::Polyline:
        return toolStart(toInt(CanvasToolMode::BasePolyline),
                QStringLiteral("Modo: Dibujar Polilínea Base — Clic para añadir puntos, doble "
                               "clic o Enter para finalizar"));
    case GeometryPanelTool::Rectangle:
        return toolStart(toInt(CanvasToolMode::Rectangle),
                QStringLiteral("Modo: Rectángulo Base — Primer clic esquina inicial, segundo "
                               "clic esquina opuesta"));
    case GeometryPanelTool::CircleByRadius:
        return toolStart(toInt(CanvasToolMode::CircleRadius),
                QStringLiteral("Modo: Círculo Base por Radio — Primer clic centro, segundo clic "
                               "radio"));
    case GeometryPanelTool::CircleByDiameter:
        return toolStart(toInt(CanvasToolMode::CircleDiameter),
                QStringLiteral("Modo: Círculo Base por Diámetro — Primer clic extremo inicial, "
                               "segundo clic extremo opuesto"));
    case GeometryPanelTool::Square:
        return toolStart(toInt(CanvasToolMode::Square),
                QStringLiteral("Modo: Cuadrado Base — Primer clic esquina inicial, segundo clic "
                               "esquina opuesta"));
    case GeometryPanelTool::SquareCenterRadius:
        return toolStart(toInt(CanvasToolMode::SquareCenterRadius),
                QStringLiteral("Cuadrado centro–radio — Marca el centro; mueve el mouse para "
                               "ajustar tamaño y giro. Lado = 2 × radio."));
    case GeometryPanelTool::Arc:
        return toolStart(toInt(CanvasToolMode::Arc3Points), QStringLiteral("Modo: Arco — 3 clics: inicio, medio, fin"));
    case GeometryPanelTool::Spline:
        return toolStart(toInt(CanvasToolMode::Spline),
                QStringLiteral("Modo: Spline — Clics para puntos de control, Enter finaliza"));
    case GeometryPanelTool::Ellipse:
        return toolStart(toInt(CanvasToolMode::Ellipse), QStringLiteral("Modo: Elipse — Centro, eje mayor, eje menor"));
    case GeometryPanelTool::Text:
        return toolStart(toInt(CanvasToolMode::CadText),
                QStringLiteral("Modo: Texto CAD — Clic para ubicar, Enter agrega línea y Escape "
                               "termina"));
    case GeometryPanelTool::Point:
        return toolStart(toInt(CanvasToolMode::Point), QStringLiteral("Modo: Punto Base — Clic para colocar punto"));
    case GeometryPanelTool::BreakAtPoint:
        return toolStart(toInt(CanvasToolMode::BreakAtPoint), QString());
    case GeometryPanelTool::Trim:
        return toolStart(toInt(CanvasToolMode::Trim), QString(), true, false);
    case GeometryPanelTool::Extend:
        return toolStart(toInt(CanvasToolMode::Extend), QString(), true, true);
    case GeometryPanelTool::Fillet:
        return toolStart(toInt(CanvasToolMode::Fillet), QString(), true, std::nullopt);
    case GeometryPanelTool::Chamfer:
        return toolStart(toInt(CanvasToolMode::Chamfer), QString(), true, std::nullopt);
    }
    return GeometryPanelToolStart();
}

void startGeometryPanelTool(EditSession& session, GeometryPanelTool tool)
{
    const GeometryPanelToolStart start = geometryPanelToolStart(tool);
    session.host().setToolMode(start.toolMode);
    if (!start.message.isEmpty()) {
        session.status(start.message, 5000);
    }
}

void requestLotSubdivision(EditSession& session,
                           const std::function<std::optional<int>()>& chooseMethod,
                           const std::function<void(int)>& start)
{
    const Project& project = session.project();
    const int index = project.active_lot_index;
    if (index < 0 || index >= project.poligonos_data.size() ||
        project.poligonos_data.at(index).vertices.size() <= 2) {
        session.status(QStringLiteral("Seleccione un lote activo válido antes de subdividir"),
                       4000);
        return;
    }
    const std::optional<int> method = chooseMethod ? chooseMethod() : std::nullopt;
    if (method && start) {
        start(*method);
    }
}

void requestNormalizeStartTrace(EditSession& session)
{
    if (session.project().poligonos_data.isEmpty()) {
        session.status(QStringLiteral("No hay lotes cargados para normalizar"), 4000);
        return;
    }
    session.host().setToolMode(toInt(CanvasToolMode::NormalizeStartTrace));
    session.status(QStringLiteral("Modo: Normalizar Inicio — Trace una línea guía sobre los lotes "
                                  "y finalice con doble clic o Enter"),
                   7000);
}

QString cadTextDisplayFontName(const QJsonObject& properties, const QString& family)
{
    const QString file = properties.value(QStringLiteral("cad_font_file")).toString().trimmed();
    if (isShxFile(file)) {
        return file;
    }
    const QString trimmed = family.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("Arial") : trimmed;
}

bool applyCadTextProperties(EditSession& session, const CadTextPropertiesInput& raw)
{
    Project& project = session.project();
    const int index = session.slot().activeProjectTextIndex;
    if (index < 0 || index >= project.textos_cad_data.size()) {
        session.status(QStringLiteral("Seleccione un texto CAD para editarlo"), 3000);
        return false;
    }
    if (isRoadCrossSectionProjectTextIndex(project, index)) {
        session.status(roadCrossSectionEditBlockedMessage(), 5000);
        session.host().refreshCadTextFormatBar();
        return false;
    }
    CadTextPropertiesInput in = raw;
    in.fontFamily = in.fontFamily.trimmed();
    if (in.fontFamily.isEmpty()) {
        in.fontFamily = QStringLiteral("Arial");
    }
    in.layer = in.layer.trimmed();
    if (in.layer.isEmpty()) {
        in.layer = QStringLiteral("Textos");
    }
    const QString alignment = in.alignment.trimmed();
    if (alignment.compare(QLatin1String("center"), Qt::CaseInsensitive) == 0) {
        in.alignment = QStringLiteral("center");
    } else if (alignment.compare(QLatin1String("right"), Qt::CaseInsensitive) == 0) {
        in.alignment = QStringLiteral("right");
    } else {
        in.alignment = QStringLiteral("left");
    }
    in.color = in.color.trimmed();
    in.height = std::max(in.height, 0.01);
    in.width = std::max(in.width, 0.0);
    if (!std::isfinite(in.x) || !std::isfinite(in.y) || !std::isfinite(in.height) ||
        !std::isfinite(in.width) || !std::isfinite(in.rotation)) {
        return false;
    }

    const TextData& current = project.textos_cad_data.at(index);
    const QString currentFont = cadTextDisplayFontName(current.cad_text_data, current.font_family);
    const bool unchanged =
        in.content == current.content &&
        currentFont.compare(in.fontFamily, Qt::CaseInsensitive) == 0 &&
        sameValue(in.x, current.pos.x) && sameValue(in.y, current.pos.y) &&
        sameValue(in.height, current.height) && sameValue(in.width, current.width) &&
        sameValue(in.rotation, current.rotation) && in.bold == current.bold &&
        in.italic == current.italic && in.alignment == current.alignment &&
        in.color == current.color_hex.trimmed() && in.layer == current.layer.trimmed();
    if (unchanged) {
        return false;
    }

    session.pushUndoState();
    TextData& text = session.project().textos_cad_data[index];
    text.content = in.content;
    // A chosen font other than the one shown drops an SHX file the text was using.
    if (cadTextDisplayFontName(text.cad_text_data, text.font_family)
            .compare(in.fontFamily, Qt::CaseInsensitive) != 0) {
        if (isShxFile(text.cad_text_data.value(QStringLiteral("cad_font_file")).toString())) {
            text.cad_text_data.remove(QStringLiteral("cad_font_file"));
            text.cad_text_data.remove(QStringLiteral("cad_bigfont_file"));
        }
        text.font_family = in.fontFamily;
    }
    text.pos.x = in.x;
    text.pos.y = in.y;
    text.height = in.height;
    text.width = in.width;
    text.rotation = in.rotation;
    text.bold = in.bold;
    text.italic = in.italic;
    text.alignment = in.alignment;
    text.color_hex = in.color;
    text.layer = in.layer;
    text.is_visible = true;
    session.project().addLayer(in.layer);
    if (text.id.trimmed().isEmpty()) {
        text.id = EntityIds::uniqueNumberedId(session.project().textos_cad_data,
                                              QStringLiteral("CAD_TEXT_%1"), index + 1, index);
    }
    // New texts follow the style of the text just edited.
    TextData& defaults = session.slot().defaultCadTextStyle;
    defaults.font_family = text.font_family;
    defaults.height = text.height;
    defaults.bold = text.bold;
    defaults.italic = text.italic;
    defaults.alignment = text.alignment;
    defaults.color_hex = text.color_hex;
    defaults.layer = text.layer;
    session.project().markDirty(ModelChange::All);
    session.host().refreshCanvasFromProject();
    session.host().refreshEntityTree();
    session.host().updateWindowTitle();
    session.host().refreshCadTextFormatBar();
    session.status(QStringLiteral("Texto CAD actualizado"), 3000);
    return true;
}

bool applyPointCoordinates(EditSession& session, double east, double north)
{
    if (!std::isfinite(east) || !std::isfinite(north)) {
        session.status(QStringLiteral("Coordenadas no válidas"), 3000);
        return false;
    }
    Project& project = session.project();
    DocumentSlot& slot = session.slot();
    const int active = slot.activeBaseGeometryIndex;
    const QString coordinates =
        QStringLiteral("E=%1 N=%2").arg(east, 0, 'f', 3).arg(north, 0, 'f', 3);
    if (active >= 0 && active < project.lineas_data.size() &&
        project.lineas_data.at(active).geometry_type == QLatin1String("point") &&
        !project.lineas_data.at(active).vertices.isEmpty()) {
        const LineData& before = project.lineas_data.at(active);
        const Vec3& p = before.vertices.constFirst().pos;
        if (sameValue(p.x, east) && sameValue(p.y, north) && !before.id.trimmed().isEmpty() &&
            before.source_type == QLatin1String("manual_point") && before.is_visible) {
            return false;
        }
        session.pushUndoState();
        LineData& point = session.project().lineas_data[active];
        // Only the plan position is edited: the elevation and the layer of the point stay.
        point.vertices[0].pos.x = east;
        point.vertices[0].pos.y = north;
        if (point.id.trimmed().isEmpty()) {
            point.id = BaseGeometryIds::uniqueLineId(session.project().lineas_data,
                                                     &session.project().poligonos_data,
                                                     QStringLiteral("BG_POINT"));
        }
        point.source_type = QStringLiteral("manual_point");
        point.is_visible = true;
        session.project().markDirty(ModelChange::All);
        session.host().syncUiFromProject();
        session.status(QStringLiteral("Punto base actualizado a ") + coordinates, 3000);
        return true;
    }

    session.pushUndoState();
    appendManualPointRecord(session, Vec3{east, north, 0.0});
    session.status(QStringLiteral("Punto base creado en ") + coordinates, 3000);
    return true;
}

} // namespace Corva
