#include "mainwindow/handlers/pointhandlers.h"

#include "cad/edit/entityids.h"
#include "cad/edit/modeleditservice.h"

#include <QObject>

namespace Corva {

namespace {

bool allAsciiDigits(const QString& text)
{
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

} // namespace

QString nextSurveyPointNumber(const QList<QString>& names)
{
    QString best = QStringLiteral("0");
    for (const QString& raw : names) {
        const QString name = raw.trimmed();
        if (name.isEmpty() || !allAsciiDigits(name)) {
            continue;
        }
        qsizetype start = 0;
        while (start < name.size() - 1 && name.at(start) == QLatin1Char('0')) {
            ++start;
        }
        const QString digits = name.mid(start);
        if (digits.size() > best.size() || (digits.size() == best.size() && digits > best)) {
            best = digits;
        }
    }
    // Decimal increment of a numeral of any length: the numbers are never parsed.
    for (qsizetype i = best.size() - 1; i >= 0; --i) {
        if (best.at(i) == QLatin1Char('9')) {
            best[i] = QLatin1Char('0');
            continue;
        }
        best[i] = QChar(best.at(i).unicode() + 1);
        return best;
    }
    return QStringLiteral("1") + best;
}

void appendManualPointRecord(EditSession& session, const Vec3& position)
{
    Project& project = session.project();
    int manualPoints = 0;
    for (const LineData& line : std::as_const(project.lineas_data)) {
        if (line.source_type == QLatin1String("manual_point")) {
            ++manualPoints;
        }
    }
    LineData point;
    point.id = BaseGeometryIds::uniqueLineId(project.lineas_data, &project.poligonos_data,
                                             QStringLiteral("BG_POINT"));
    point.display_name = QObject::tr("Punto %1").arg(manualPoints + 1);
    point.layer = session.slot().activeModelLayer;
    point.source_type = QStringLiteral("manual_point");
    point.geometry_type = QStringLiteral("point");
    point.is_visible = true;
    point.color_aci = -1;
    point.color_r = -1;
    point.color_g = -1;
    point.color_b = -1;
    Vertex vertex;
    vertex.pos = position;
    vertex.id = QStringLiteral("P1");
    point.vertices.append(vertex);
    project.lineas_data.append(point);

    DocumentSlot& slot = session.slot();
    slot.selectedLotIndices.clear();
    project.active_lot_index = -1;
    slot.activePolylineIndex = -1;
    slot.activeBaseGeometryIndex = int(project.lineas_data.size()) - 1;
    project.markDirty(ModelChange::All);
    session.host().syncUiFromProject();
}

void appendManualCadPoint(EditSession& session, const Vec3& position)
{
    session.pushUndoState();
    appendManualPointRecord(session, position);
}

void createSurveyPointFromRasterElevation(EditSession& session, const QPointF& position,
                                          double elevation)
{
    Project& project = session.project();
    QList<QString> names;
    names.reserve(project.puntos_topograficos.size());
    for (const SurveyPoint& existing : std::as_const(project.puntos_topograficos)) {
        names.append(existing.nombre);
    }
    SurveyPoint point;
    point.nombre = nextSurveyPointNumber(names);
    point.pos = Vec3{position.x(), position.y(), elevation};
    point.layer = QStringLiteral("Puntos CSV");
    point.descripcion = QObject::tr("DSM");
    updateSurveyPointGeographicFromProject(project, point, true);

    session.pushUndoState();
    project.addLayer(QStringLiteral("Puntos CSV"), QColor(255, 87, 34));
    project.puntos_topograficos.append(point);
    project.markDirty(ModelChange::All);
    session.host().syncUiFromProject();
    session.canvas.surveyPoints = {int(project.puntos_topograficos.size()) - 1};
    session.host().canvasSelectionChanged();
    session.status(QStringLiteral("Punto topográfico %1 creado con cota DSM Z=%2")
                       .arg(point.nombre)
                       .arg(elevation, 0, 'f', 3),
                   4000);
}

int viewerCadDrawToolFor(int toolMode)
{
    switch (toolMode) {
    case HandlerToolMode::BaseLine:
        return 1;
    case HandlerToolMode::BasePolygon:
        return 3;
    case HandlerToolMode::BasePolyline:
        return 2;
    case HandlerToolMode::Point:
        return 4;
    default:
        return 0;
    }
}

CadCreationFinish decideCadCreationFinish(bool hasCanvas, int toolMode, bool continueInViewer,
                                          bool returnToSelect, bool threeDViewActive,
                                          bool hasViewer)
{
    CadCreationFinish finish;
    if (!hasCanvas) {
        return finish;
    }
    if (continueInViewer && threeDViewActive && hasViewer) {
        finish.handToViewer = true;
        finish.canvasTool = toolMode;
        finish.viewerTool = viewerCadDrawToolFor(toolMode);
        return finish;
    }
    if (returnToSelect) {
        finish.canvasTool = HandlerToolMode::Select;
    }
    finish.focusCanvas = true;
    return finish;
}

void handleCanvasLeftClick(EditSession& session, const QPointF& position,
                           const std::function<void(const QPointF&)>& sidePick,
                           const std::function<void(const QPointF&)>& edgePick)
{
    if (session.parallelRoadSidePickPending) {
        if (sidePick) {
            sidePick(position);
        }
    } else if (session.parallelRoadEdgePickPending) {
        if (edgePick) {
            edgePick(position);
        }
    }
}

void handleReferencePoint(EditSession& session, const Vec3& point)
{
    session.status(QStringLiteral("Punto de referencia: Este=%1, Norte=%2")
                       .arg(point.x, 0, 'f', 3)
                       .arg(point.y, 0, 'f', 3),
                   5000);
}

bool handleBoundaryPick(EditSession& session, const QPointF& position,
                        const std::function<bool(const QPointF&, QString*)>& create)
{
    QString error;
    if (create && create(position, &error)) {
        return true;
    }
    const QString reason = error.trimmed();
    session.status(reason.isEmpty() ? QStringLiteral("KCONTORNO: no se pudo crear el contorno.")
                                    : reason,
                   5000);
    return false;
}

} // namespace Corva
