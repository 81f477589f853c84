#include "mainwindow/handlers/similarityhandlers.h"

#include "cad/edit/modeleditservice.h"
#include "mainwindow/handlers/movecopyhandlers.h"
#include "model/entities/dxfhatch.h"
#include "model/entities/dxfleader.h"
#include "model/entities/modelhatch.h"
#include "model/entities/modelleader.h"
#include "model/lot/annotation/lotannotationediting.h"
#include "model/measure/lotmeasure.h"

#include <QTransform>

#include <cmath>
#include <functional>

namespace Corva {

namespace {

constexpr double kPi = 3.141592653589793;

// One similarity: the point mapping F, the same map as an affine transform T, the angle it
// turns by (degrees) and the factor it scales by.
struct Similarity
{
    enum class Command { Rotate, Scale, Align };
    Command command = Command::Rotate;
    std::function<QPointF(const QPointF&)> map;
    QTransform transform;
    double angleDegrees = 0.0;
    double c = 1.0;
    double s = 0.0;
    double factor = 1.0;
};

// Adds `delta` degrees and brings the result within -360..360 (by whole turns).
double turned(double angle, double delta)
{
    double result = angle + delta;
    for (int guard = 0; result > 360.0 && guard < 1000; ++guard) {
        result -= 360.0;
    }
    for (int guard = 0; result < -360.0 && guard < 1000; ++guard) {
        result += 360.0;
    }
    if (!std::isfinite(result) || std::abs(result) > 360.0) {
        result = std::fmod(result, 360.0);
    }
    return result;
}

void mapVec(const Similarity& sim, Vec3& p)
{
    const QPointF q = sim.map(QPointF(p.x, p.y));
    p.x = q.x();
    p.y = q.y();
}

// The affine map of a base geometry, sampled at its first vertex so that large coordinates
// keep their precision in the translation terms.
QTransform sampledAffine(const Similarity& sim, const LineData& line)
{
    const QPointF p0 = line.vertices.isEmpty()
                           ? QPointF(0, 0)
                           : QPointF(line.vertices.first().pos.x, line.vertices.first().pos.y);
    const QPointF a = sim.map(p0);
    const QPointF u = sim.map(p0 + QPointF(1024, 0));
    const QPointF v = sim.map(p0 + QPointF(0, 1024));
    const double m11 = (u.x() - a.x()) / 1024.0;
    const double m12 = (u.y() - a.y()) / 1024.0;
    const double m21 = (v.x() - a.x()) / 1024.0;
    const double m22 = (v.y() - a.y()) / 1024.0;
    const double dx = a.x() - m11 * p0.x() - m21 * p0.y();
    const double dy = a.y() - m12 * p0.x() - m22 * p0.y();
    return QTransform(m11, m12, m21, m22, dx, dy);
}

bool turns(const Similarity& sim)
{
    return sim.command != Similarity::Command::Scale;
}

bool scales(const Similarity& sim)
{
    return sim.command != Similarity::Command::Rotate;
}

struct Outcome
{
    int counted = 0;
};

Outcome applySimilarity(EditSession& session, const TransformSelection& selection,
                        const Similarity& sim)
{
    Project& project = session.project();
    Outcome outcome;
    auto valid = [](const auto& list, int i) { return i >= 0 && i < list.size(); };

    for (int index : selection[EntityKind::Lot]) {
        if (!valid(project.poligonos_data, index)) {
            continue;
        }
        Lot& lot = project.poligonos_data[index];
        QList<Vertex> ring = lot.vertices;
        for (Vertex& v : ring) {
            mapVec(sim, v.pos);
        }
        // The annotation editor declines a transform its manual placements cannot follow; the
        // lot then keeps its ring and is not reported as transformed.
        if (!LotAnnotationEditing::transform(lot, ring, sim.transform)) {
            continue;
        }
        lot.metrics_dirty = true;
        if (scales(sim)) {
            lot.report_data.area = ActiveMeasure::lotArea(lot);
            lot.report_data.perimetro = lotPerimeterForReportDisplay(lot);
        }
        ++outcome.counted;
    }

    for (int index : selection[EntityKind::BaseGeometry]) {
        if (!valid(project.lineas_data, index)) {
            continue;
        }
        LineData& line = project.lineas_data[index];
        const QTransform affine = sampledAffine(sim, line);
        if (!line.leader.isEmpty()) {
            line.leader = DxfLeader::transformed(ModelLeader::data(line), affine);
        }
        if (!line.hatch.isEmpty()) {
            line.hatch = DxfHatch::transformed(ModelHatch::data(line), affine);
        }
        for (Vertex& v : line.vertices) {
            mapVec(sim, v.pos);
        }
        if (scales(sim) && line.radius > 0.0) {
            line.radius *= sim.factor;
        }
        if (std::abs(line.major_axis_x) > 1e-12 || std::abs(line.major_axis_y) > 1e-12) {
            const double c = turns(sim) ? sim.c : 1.0;
            const double s = turns(sim) ? sim.s : 0.0;
            const double k = scales(sim) ? sim.factor : 1.0;
            const double x = line.major_axis_x;
            const double y = line.major_axis_y;
            line.major_axis_x = (x * c - y * s) * k;
            line.major_axis_y = (x * s + y * c) * k;
        }
        if (turns(sim) && line.entity_type.trimmed().toUpper() == QLatin1String("ARC")) {
            const double oldStart = line.start_angle;
            const double newStart = turned(oldStart, sim.angleDegrees);
            line.end_angle = line.end_angle - oldStart + newStart;
            line.start_angle = newStart;
        }
        ++outcome.counted;
    }

    for (int index : selection[EntityKind::Polyline]) {
        if (!valid(project.polylines_data, index)) {
            continue;
        }
        for (Vec3& p : project.polylines_data[index].points) {
            mapVec(sim, p);
        }
        ++outcome.counted;
    }

    for (int index : selection[EntityKind::SurveyPoint]) {
        if (!valid(project.puntos_topograficos, index)) {
            continue;
        }
        SurveyPoint& point = project.puntos_topograficos[index];
        mapVec(sim, point.pos);
        updateSurveyPointGeographicFromProject(project, point);
        ++outcome.counted;
    }

    for (int index : selection[EntityKind::Text]) {
        if (!valid(project.textos_cad_data, index)) {
            continue;
        }
        TextData& text = project.textos_cad_data[index];
        mapVec(sim, text.pos);
        if (turns(sim)) {
            text.rotation = turned(text.rotation, sim.angleDegrees);
        }
        if (scales(sim)) {
            text.height *= sim.factor;
            text.width *= sim.factor;
        }
        ++outcome.counted;
    }

    for (int index : selection[EntityKind::SupportPointCallout]) {
        if (!valid(project.support_point_callouts_data, index)) {
            continue;
        }
        SupportPointCallout& callout = project.support_point_callouts_data[index];
        mapVec(sim, callout.point);
        mapVec(sim, callout.label_pos);
        if (scales(sim)) {
            callout.text_height *= sim.factor;
            if (callout.symbol_size > 0.0) {
                callout.symbol_size *= sim.factor;
            }
        }
        ++outcome.counted;
    }
    return outcome;
}

// The transform selection of these commands: lots from the canvas, else the current lot;
// base geometries, polylines and texts from the canvas, else their current index; points and
// callouts from the canvas only. Dimensions are never transformed here.
TransformSelection similaritySelection(EditSession& session)
{
    TransformSelection selection = collectTransformSelection(session, false, true);
    selection[EntityKind::Dimension].clear();
    return selection;
}

void runSimilarity(EditSession& session, const Similarity& sim, const QString& alias,
                   const std::function<QString(int)>& message, int timeoutMs)
{
    const QString reference = session.host().selectedRasterReferenceId();
    if (!reference.isEmpty()) {
        session.host().transformCanvasReference(reference, sim.transform);
        return;
    }
    const TransformSelection selection = similaritySelection(session);
    if (refuseRoadCrossSectionEdit(session, selection)) {
        return;
    }
    UndoTransactionScope transaction(session);
    const Outcome outcome = applySimilarity(session, selection, sim);
    if (outcome.counted == 0) {
        transaction.rollback();
        session.status(QStringLiteral("%1: sin entidades seleccionadas").arg(alias), 3000);
        return;
    }
    Project& project = session.project();
    project.markDirty(ModelChange::All);
    session.host().refreshCanvasFromProject();
    CanvasSelectionState& canvas = session.canvas;
    auto asSet = [](const QList<int>& list) { return QSet<int>(list.cbegin(), list.cend()); };
    canvas.lots.selected = asSet(selection[EntityKind::Lot]);
    canvas.baseGeometries.selected = asSet(selection[EntityKind::BaseGeometry]);
    canvas.polylines.selected = asSet(selection[EntityKind::Polyline]);
    canvas.surveyPoints = asSet(selection[EntityKind::SurveyPoint]);
    canvas.projectTexts.selected = asSet(selection[EntityKind::Text]);
    canvas.supportPointCallouts = asSet(selection[EntityKind::SupportPointCallout]);
    const DocumentSlot& slot = session.slot();
    if (project.active_lot_index >= 0) {
        canvas.lots.active = project.active_lot_index;
    }
    if (slot.activeBaseGeometryIndex >= 0) {
        canvas.baseGeometries.active = slot.activeBaseGeometryIndex;
    }
    if (slot.activePolylineIndex >= 0) {
        canvas.polylines.active = slot.activePolylineIndex;
    }
    if (slot.activeProjectTextIndex >= 0) {
        canvas.projectTexts.active = slot.activeProjectTextIndex;
    }
    session.host().canvasSelectionChanged();
    session.host().refreshEntityTree();
    session.host().refreshLayersTab();
    session.host().refreshPropertiesFromSelection();
    session.host().updateWindowTitle();
    session.status(message(outcome.counted), timeoutMs);
}

} // namespace

void handleRotateEntities(EditSession& session, double cx, double cy, double angleDegrees)
{
    if (!(std::abs(angleDegrees) >= 1e-6) || !std::isfinite(cx) || !std::isfinite(cy)) {
        session.status(QStringLiteral("Rotación cancelada (ángulo ≈ 0)"), 2000);
        return;
    }
    Similarity sim;
    sim.command = Similarity::Command::Rotate;
    const double theta = angleDegrees * kPi / 180.0;
    sim.c = std::cos(theta);
    sim.s = std::sin(theta);
    sim.angleDegrees = angleDegrees;
    const double c = sim.c;
    const double s = sim.s;
    sim.map = [=](const QPointF& p) {
        const double x = p.x() - cx;
        const double y = p.y() - cy;
        return QPointF(cx + x * c - y * s, cy + x * s + y * c);
    };
    sim.transform = QTransform::fromTranslate(-cx, -cy) * QTransform(c, s, -s, c, 0, 0) *
                    QTransform::fromTranslate(cx, cy);
    runSimilarity(session, sim, QStringLiteral("krotate"),
                  [=](int count) {
                      return QStringLiteral("Rotadas %1 entidades %2° alrededor de (%3, %4)")
                          .arg(count)
                          .arg(angleDegrees, 0, 'f', 1)
                          .arg(cx, 0, 'f', 3)
                          .arg(cy, 0, 'f', 3);
                  },
                  4000);
}

void handleScaleEntities(EditSession& session, double bx, double by, double factor)
{
    if (!std::isfinite(factor) || factor <= 1e-9 || !std::isfinite(bx) || !std::isfinite(by)) {
        session.status(QStringLiteral("Escalado cancelado (factor inválido)"), 2500);
        return;
    }
    if (std::abs(factor - 1.0) < 1e-9) {
        session.status(QStringLiteral("Escalado cancelado (factor = 1)"), 2500);
        return;
    }
    Similarity sim;
    sim.command = Similarity::Command::Scale;
    sim.factor = factor;
    sim.map = [=](const QPointF& p) {
        return QPointF(bx + (p.x() - bx) * factor, by + (p.y() - by) * factor);
    };
    sim.transform = QTransform::fromTranslate(-bx, -by) * QTransform::fromScale(factor, factor) *
                    QTransform::fromTranslate(bx, by);
    runSimilarity(session, sim, QStringLiteral("kscale"),
                  [=](int count) {
                      return QStringLiteral("Escaladas %1 entidades x%2 con base (%3, %4)")
                          .arg(count)
                          .arg(factor, 0, 'f', 4)
                          .arg(bx, 0, 'f', 3)
                          .arg(by, 0, 'f', 3);
                  },
                  4000);
}

void handleAlignEntities(EditSession& session, const QList<QPointF>& sources,
                         const QList<QPointF>& destinations, bool scale)
{
    if (sources.isEmpty() || destinations.isEmpty()) {
        session.status(QStringLiteral("kalign: faltan puntos de alineación"), 3000);
        return;
    }
    const QPointF s1 = sources.first();
    const QPointF d1 = destinations.first();
    double angle = 0.0;
    double k = 1.0;
    const bool twoPairs = sources.size() >= 2 && destinations.size() >= 2;
    if (twoPairs) {
        const QPointF sv = sources.at(1) - s1;
        const QPointF dv = destinations.at(1) - d1;
        const double sl = std::hypot(sv.x(), sv.y());
        const double dl = std::hypot(dv.x(), dv.y());
        if (!(sl > 1e-9) || !(dl > 1e-9)) {
            session.status(
                QStringLiteral("kalign: el segundo par de puntos no define una dirección válida"),
                4000);
            return;
        }
        angle = (std::atan2(dv.y(), dv.x()) - std::atan2(sv.y(), sv.x())) * 180.0 / kPi;
        k = scale ? dl / sl : 1.0;
    }
    if (!std::isfinite(k) || k <= 1e-9) {
        session.status(QStringLiteral("kalign: factor de escala inválido"), 3000);
        return;
    }
    if (std::abs(d1.x() - s1.x()) < 1e-12 && std::abs(d1.y() - s1.y()) < 1e-12 &&
        std::abs(angle) < 1e-9 && std::abs(k - 1.0) < 1e-12) {
        session.status(QStringLiteral("Alineación cancelada (sin cambio)"), 2500);
        return;
    }
    if (!std::isfinite(s1.x()) || !std::isfinite(s1.y()) || !std::isfinite(d1.x()) ||
        !std::isfinite(d1.y())) {
        session.status(QStringLiteral("kalign: faltan puntos de alineación"), 3000);
        return;
    }
    Similarity sim;
    sim.command = Similarity::Command::Align;
    const double theta = angle * kPi / 180.0;
    sim.c = std::cos(theta);
    sim.s = std::sin(theta);
    sim.angleDegrees = angle;
    sim.factor = k;
    const double c = sim.c;
    const double s = sim.s;
    sim.map = [=](const QPointF& p) {
        const double x = p.x() - s1.x();
        const double y = p.y() - s1.y();
        return QPointF(d1.x() + k * (x * c - y * s), d1.y() + k * (x * s + y * c));
    };
    sim.transform = QTransform::fromTranslate(-s1.x(), -s1.y()) * QTransform::fromScale(k, k) *
                    QTransform(c, s, -s, c, 0, 0) * QTransform::fromTranslate(d1.x(), d1.y());
    runSimilarity(session, sim, QStringLiteral("kalign"),
                  [=](int count) {
                      return QStringLiteral(
                                 "Alineadas %1 entidades (%2 par(es), rot=%3°, escala=%4)")
                          .arg(count)
                          .arg(twoPairs ? 2 : 1)
                          .arg(angle, 0, 'f', 2)
                          .arg(k, 0, 'f', 4);
                  },
                  4500);
}

} // namespace Corva
