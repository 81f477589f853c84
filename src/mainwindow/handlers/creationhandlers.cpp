#include "mainwindow/handlers/creationhandlers.h"

#include "cad/construct/cadfactory.h"
#include "cad/edit/entityids.h"
#include "cad/edit/modeleditservice.h"
#include "cad/kit/hatch/modelhatchpattern.h"
#include "mainwindow/handlers/pointhandlers.h"
#include "model/entities/dxfleader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>

#include <cmath>
#include <numbers>

namespace Corva {

namespace {

Q_LOGGING_CATEGORY(lcCadPerf, "corva.cad.perf")

QString creationText(const char* text)
{
    return QCoreApplication::translate("MainWindow", text);
}

// A base geometry as every creation starts it: colour by layer, no own line weight.
LineData newRecord(EditSession& session, const QString& prefix, const QString& sourceType)
{
    const Project& project = session.project();
    LineData line;
    line.id = BaseGeometryIds::uniqueLineId(project.lineas_data, &project.poligonos_data, prefix);
    line.layer = session.slot().activeModelLayer;
    line.source_type = sourceType;
    line.is_visible = true;
    line.color_aci = -1;
    line.color_r = -1;
    line.color_g = -1;
    line.color_b = -1;
    line.stroke_width = 0.0;
    return line;
}

QList<Vertex> labelledVertices(const QList<Vec3>& points)
{
    QList<Vertex> out;
    out.reserve(points.size());
    for (int i = 0; i < points.size(); ++i) {
        Vertex v;
        v.pos = points.at(i);
        v.id = QStringLiteral("P%1").arg(i + 1);
        out.append(v);
    }
    return out;
}

bool allFinite(const QList<Vec3>& points)
{
    for (const Vec3& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
    }
    return true;
}

int countWhere(const Project& project, const std::function<bool(const LineData&)>& match)
{
    int n = 0;
    for (const LineData& line : project.lineas_data)
        n += match(line) ? 1 : 0;
    return n;
}

void commit(EditSession& session, LineData&& record)
{
    Project& project = session.project();
    project.lineas_data.append(std::move(record));
    session.slot().activeBaseGeometryIndex = int(project.lineas_data.size()) - 1;
    project.markDirty(ModelChange::All);
    session.host().syncUiFromProject();
}

struct PolygonKind
{
    const char* source;
    const char* display;
    const char* message;
};

PolygonKind polygonKind(int toolMode)
{
    switch (toolMode) {
    case CreationToolMode::CircleRadius:
        return {"manual_circle_radius", "Circulo Base", "Circulo base"};
    case CreationToolMode::CircleDiameter:
        return {"manual_circle_diameter", "Circulo Base", "Circulo base"};
    case CreationToolMode::Square:
        return {"manual_square", "Cuadrado Base", "Cuadrado base"};
    case CreationToolMode::SquareCenterRadius:
        return {"manual_square_center_radius", "Cuadrado Base", "Cuadrado base"};
    case CreationToolMode::Rectangle:
        return {"manual_rectangle", "Rectangulo Base", "Rectangulo base"};
    case CreationToolMode::Hatch:
        return {"manual_hatch", "Hatch Base", "Hatch base"};
    default:
        return {"manual_polygon", "Poligono Base", "Poligono base"};
    }
}

PolygonKind polylineKind(int toolMode)
{
    switch (toolMode) {
    case CreationToolMode::BaseLine:
        return {"manual_line", "Linea Base", "Linea base"};
    case CreationToolMode::Leader:
        return {"manual_leader", "Directriz", "Directriz"};
    default:
        return {"manual_polyline", "Polilinea Base", "Polilinea base"};
    }
}

} // namespace

bool createCircle(EditSession& session, const Vec3& centre, double radius, bool byDiameter)
{
    if (!(radius > 0.0) || !std::isfinite(radius) || !allFinite({centre}))
        return false;
    session.pushUndoState();
    const QString source = byDiameter ? QStringLiteral("manual_circle_diameter") : QStringLiteral("manual_circle_radius");
    const int number = 1 + countWhere(session.project(), [&source](const LineData& line) {
                           return line.entity_type.trimmed().compare(QLatin1String("CIRCLE"), Qt::CaseInsensitive) == 0
                                  && line.source_type.trimmed() == source;
                       });
    LineData record = newRecord(session, QStringLiteral("BG_CIRCLE"), source);
    record.display_name = QStringLiteral("%1 %2").arg(creationText("Circulo Base")).arg(number);
    record.geometry_type = QStringLiteral("circle");
    record.entity_type = QStringLiteral("CIRCLE");
    record.radius = radius;
    Vertex c;
    c.pos = centre;
    c.id = QStringLiteral("C");
    record.vertices = {c};
    commit(session, std::move(record));
    session.host().setToolMode(CreationToolMode::Select);
    session.status(creationText("Circulo base creado. Radio: %1").arg(radius, 0, 'f', 3), 4500);
    return true;
}

bool createPolygon(EditSession& session, const QList<Vec3>& points, int toolMode, const HatchToolSettings& hatch)
{
    // A ring needs three corners, and a corner at infinity would poison every measure.
    if (points.size() < 3 || !allFinite(points))
        return false;
    session.pushUndoState();
    const PolygonKind kind = polygonKind(toolMode);
    const QString source = QLatin1String(kind.source);
    const int number = 1 + countWhere(session.project(), [&source](const LineData& line) {
                           return line.geometry_type == QLatin1String("polygon") && line.source_type.trimmed() == source;
                       });
    LineData record = newRecord(session, QStringLiteral("BG_POLYGON"), source);
    record.display_name = QStringLiteral("%1 %2").arg(creationText(kind.display)).arg(number);
    record.geometry_type = QStringLiteral("polygon");
    record.vertices = labelledVertices(points);
    if (toolMode == CreationToolMode::Hatch) {
        record.has_fill = true;
        record.fill_r = hatch.color.red();
        record.fill_g = hatch.color.green();
        record.fill_b = hatch.color.blue();
        record.fill_alpha = hatch.color.alpha();
        record.entity_type = QStringLiteral("HATCH");
        ModelHatch::setPattern(record, hatch.pattern, hatch.angle, hatch.scale);
        record.fill_uses_entity_color = true;
        record.color_aci = -1;
        record.color_r = hatch.byLayer ? -1 : hatch.color.red();
        record.color_g = hatch.byLayer ? -1 : hatch.color.green();
        record.color_b = hatch.byLayer ? -1 : hatch.color.blue();
    }
    commit(session, std::move(record));
    session.status(creationText("%1 creado con %2 vertices. Use clic derecho para convertirlo en Entidad de Plano.")
                       .arg(creationText(kind.message))
                       .arg(points.size()),
                   4500);
    return true;
}

bool createPolyline(EditSession& session, const QList<Vec3>& points, int toolMode,
                    const std::function<bool(const QList<Vec3>&)>& trace)
{
    if (points.size() < 2 || !allFinite(points))
        return false;
    if (trace && trace(points))
        return false;
    QElapsedTimer timer;
    timer.start();
    session.pushUndoState();
    const qint64 undoMs = timer.elapsed();
    const PolygonKind kind = polylineKind(toolMode);
    const QString source = QLatin1String(kind.source);
    const int number = 1 + countWhere(session.project(), [&source](const LineData& line) {
                           return line.geometry_type != QLatin1String("polygon") && line.source_type.trimmed() == source;
                       });
    LineData record = newRecord(session, QStringLiteral("BG_POLYLINE"), source);
    if (toolMode == CreationToolMode::Leader) {
        record.entity_type = QStringLiteral("MULTILEADER");
        QList<QPointF> plan;
        for (const Vec3& p : points)
            plan.append(QPointF(p.x, p.y));
        record.leader = DxfLeader::fromPoints(plan, 1.0);
    }
    record.display_name = QStringLiteral("%1 %2").arg(creationText(kind.display)).arg(number);
    record.geometry_type = QStringLiteral("polyline");
    record.vertices = labelledVertices(points);
    const qint64 prepMs = timer.elapsed() - undoMs;
    Project& project = session.project();
    project.lineas_data.append(std::move(record));
    session.slot().activeBaseGeometryIndex = int(project.lineas_data.size()) - 1;
    project.markDirty(ModelChange::All);
    const qint64 beforeSync = timer.elapsed();
    session.host().syncUiFromProject();
    const qint64 syncMs = timer.elapsed() - beforeSync;
    qCInfo(lcCadPerf).noquote() << QStringLiteral("[PerfCad] consolidar polilinea: total %1 ms | undo %2 | prep %3 | sync %4 | finish %5")
                                      .arg(timer.elapsed())
                                      .arg(undoMs)
                                      .arg(prepMs)
                                      .arg(syncMs)
                                      .arg(0);
    if (toolMode == CreationToolMode::Leader) {
        session.status(creationText("Directriz creada con %1 anclajes. Edite la flecha y el texto en Propiedades.")
                           .arg(points.size()),
                       4500);
    } else {
        session.status(creationText("%1 creada con %2 puntos. Use clic derecho para convertirla en Entidad de Plano Lineal.")
                           .arg(creationText(kind.message))
                           .arg(points.size()),
                       4500);
    }
    return true;
}

bool createPoint(EditSession& session, const Vec3& position, const QString* captureLayer)
{
    if (!allFinite({position}))
        return false;
    if (!captureLayer) {
        appendManualCadPoint(session, position);
        session.status(creationText("Punto CAD creado en E=%1 N=%2 — clic para siguiente, Esc para salir")
                           .arg(position.x, 0, 'f', 3)
                           .arg(position.y, 0, 'f', 3),
                       3000);
        return true;
    }
    session.pushUndoState();
    Project& project = session.project();
    QList<QString> names;
    for (const SurveyPoint& existing : std::as_const(project.puntos_topograficos))
        names.append(existing.nombre);
    SurveyPoint point;
    point.nombre = nextSurveyPointNumber(names);
    point.pos = position;
    const QString layer = captureLayer->trimmed();
    point.layer = layer.isEmpty() ? QStringLiteral("Puntos CSV") : layer;
    project.addLayer(point.layer, QColor(255, 87, 34));
    updateSurveyPointGeographicFromProject(project, point, true);
    project.puntos_topograficos.append(point);
    project.markDirty(ModelChange::All);
    session.host().syncUiFromProject();
    session.canvas.surveyPoints = {int(project.puntos_topograficos.size()) - 1};
    session.host().canvasSelectionChanged();
    session.status(creationText("Punto %1 agregado a capa CSV — clic para siguiente, Esc para salir").arg(point.nombre), 3000);
    return true;
}

bool createArc(EditSession& session, const QList<Vec3>& points)
{
    if (points.size() < 3 || !allFinite(points))
        return false;
    const CadFactory::ArcParams params = CadFactory::arcParamsFromThreePoints(
        QPointF(points.at(0).x, points.at(0).y), QPointF(points.at(1).x, points.at(1).y),
        QPointF(points.at(2).x, points.at(2).y));
    if (!params.valid)
        return false;
    session.pushUndoState();
    const int number = 1 + countWhere(session.project(), [](const LineData& line) {
                           return line.source_type == QLatin1String("manual_arc");
                       });
    LineData record = newRecord(session, QStringLiteral("BG_ARC"), QStringLiteral("manual_arc"));
    record.display_name = creationText("Arco Base %1").arg(number);
    CadFactory::initArcLineData(record, params);
    commit(session, std::move(record));
    session.host().setToolMode(CreationToolMode::Select);
    const int created = int(session.project().lineas_data.size()) - 1;
    session.canvas.baseGeometries.selected = {created};
    session.canvas.baseGeometries.active = created;
    session.host().canvasSelectionChanged();
    session.status(creationText("Arco base CAD creado"), 4000);
    return true;
}

bool createSpline(EditSession& session, const QList<Vec3>& points)
{
    if (points.size() < 3 || !allFinite(points))
        return false;
    session.pushUndoState();
    const int number = 1 + countWhere(session.project(), [](const LineData& line) {
                           return line.source_type == QLatin1String("manual_spline");
                       });
    LineData record = newRecord(session, QStringLiteral("BG_SPLINE"), QStringLiteral("manual_spline"));
    record.display_name = creationText("Spline Base %1").arg(number);
    QList<QPointF> plan;
    for (const Vec3& p : points)
        plan.append(QPointF(p.x, p.y));
    CadFactory::initSplineLineData(record, plan);
    commit(session, std::move(record));
    session.host().setToolMode(CreationToolMode::Select);
    session.status(creationText("Spline base CAD creado con %1 puntos de control").arg(points.size()), 4000);
    return true;
}

bool createEllipse(EditSession& session, const Vec3& centre, double radiusX, double radiusY, double rotation)
{
    if (!(radiusX > 1e-9) || !(radiusY > 1e-9) || !std::isfinite(radiusX) || !std::isfinite(radiusY)
        || !std::isfinite(rotation) || !allFinite({centre}))
        return false;
    session.pushUndoState();
    QList<Vec3> ring;
    const double c = std::cos(rotation);
    const double s = std::sin(rotation);
    for (int i = 0; i < 64; ++i) {
        const double t = 2.0 * std::numbers::pi * i / 64.0;
        ring.append(Vec3{centre.x + radiusX * std::cos(t) * c - radiusY * std::sin(t) * s,
                         centre.y + radiusX * std::cos(t) * s + radiusY * std::sin(t) * c, 0.0});
    }
    const int number = 1 + countWhere(session.project(), [](const LineData& line) {
                           return line.source_type == QLatin1String("manual_ellipse");
                       });
    LineData record = newRecord(session, QStringLiteral("BG_ELLIPSE"), QStringLiteral("manual_ellipse"));
    record.display_name = creationText("Elipse Base %1").arg(number);
    record.geometry_type = QStringLiteral("polygon");
    record.vertices = labelledVertices(ring);
    commit(session, std::move(record));
    session.host().setToolMode(CreationToolMode::Select);
    session.status(creationText("Elipse base creada con %1 vertices").arg(64), 4000);
    return true;
}

} // namespace Corva
