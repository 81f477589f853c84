#include "cad/construct/cadbreakapply.h"
#include "common/recordingedithost.h"
#include "mainwindow/handlers/pickcommandhandlers.h"

#include <QtTest>

using namespace Corva;
using CorvaTest::EditFixture;

namespace {

LineData straightLine(const QString& id, double length)
{
    LineData line;
    line.id = id;
    line.entity_type = QStringLiteral("LWPOLYLINE");
    line.layer = QStringLiteral("CAD");
    for (double x : {0.0, length}) {
        Vertex v;
        v.pos = Vec3{x, 0, 2};
        line.vertices.append(v);
    }
    return line;
}

CadBreakAtPoint::Target lineTarget(const Project& project, int index)
{
    CadBreakAtPoint::Target target;
    target.kind = CadBreakAtPoint::Target::LineTarget;
    target.index = index;
    target.id = project.lineas_data.at(index).id;
    target.curve = CadBreakAtPoint::curve(project.lineas_data.at(index));
    return target;
}

// A request whose geometry is given by the test: moves the end of the first line.
class ScriptedFillet : public FilletChamferRequest
{
public:
    int status = 0;
    bool nothing = false;
    bool applies = true;
    bool current = true;
    int firstLineIndex() const override { return 0; }
    int secondLineIndex() const override { return 1; }
    bool picksCurrent(const QList<LineData>&) const override { return current; }
    int compute() override { return status; }
    QString statusMessage(int s) const override { return QStringLiteral("estado %1").arg(s); }
    bool resultChangesNothing() const override { return nothing; }
    bool applyTo(QList<LineData>& lines, const QString&) override
    {
        if (!applies) {
            return false;
        }
        lines[0].vertices[1].pos.x -= 1.0;
        return true;
    }
};

} // namespace

class TestPickCommandHandlers : public QObject
{
    Q_OBJECT
private slots:
    void breakSplitsALine();
    void breakAtAnEndIsRefused();
    void breakOfChangedEntityIsRefused();
    void breakOnLockedLayerIsRefused();
    void breakKeepsAnArcOnItsCircle();
    void breakSplitsAPolyline();
    void filletRefusals();
    void filletThatChangesNothingTakesNoStep();
    void filletUndoNeverReachesAnEarlierEdit();
    void filletUndoTakesBackItsOwnStep();
};

void TestPickCommandHandlers::breakSplitsALine()
{
    EditFixture f;
    f.project().lineas_data.append(straightLine(QStringLiteral("L"), 10));
    f.session.canvas.baseGeometries.selected = {0};
    handleBreakAtPoint(f.session, lineTarget(f.project(), 0), QPointF(4, 0.5));
    QCOMPARE(f.project().lineas_data.size(), 2);
    QCOMPARE(f.project().lineas_data[0].vertices.last().pos.x, 4.0);
    QCOMPARE(f.project().lineas_data[1].vertices.first().pos.x, 4.0);
    QCOMPARE(f.project().lineas_data[1].vertices.last().pos.x, 10.0);
    QCOMPARE(f.project().lineas_data[1].vertices.first().pos.z, 2.0);
    QVERIFY(f.project().lineas_data[1].id != QStringLiteral("L"));
    QVERIFY(f.session.canvas.baseGeometries.selected.isEmpty());
    QCOMPARE(f.host.lastMessage(),
             QStringLiteral("Entidad partida en dos, sin eliminar ningún tramo."));
    QCOMPARE(f.undoCount(), 1);
}

void TestPickCommandHandlers::breakAtAnEndIsRefused()
{
    EditFixture f;
    f.project().lineas_data.append(straightLine(QStringLiteral("L"), 10));
    handleBreakAtPoint(f.session, lineTarget(f.project(), 0), QPointF(-3, 0));
    QCOMPARE(f.project().lineas_data.size(), 1);
    QCOMPARE(f.undoCount(), 0);
    QVERIFY(!f.project().modified);
    QCOMPARE(f.host.lastMessage(),
             QStringLiteral("El punto debe estar en el interior de la entidad; no se puede "
                            "partir por un extremo."));
}

void TestPickCommandHandlers::breakOfChangedEntityIsRefused()
{
    EditFixture f;
    f.project().lineas_data.append(straightLine(QStringLiteral("L"), 10));
    const CadBreakAtPoint::Target target = lineTarget(f.project(), 0);
    f.project().lineas_data[0].vertices[1].pos.x = 12;
    handleBreakAtPoint(f.session, target, QPointF(4, 0));
    QCOMPARE(f.host.lastMessage(),
             QStringLiteral("La entidad cambió. Vuelva a seleccionarla para partirla."));
    QCOMPARE(f.undoCount(), 0);
}

void TestPickCommandHandlers::breakOnLockedLayerIsRefused()
{
    EditFixture f;
    f.project().lineas_data.append(straightLine(QStringLiteral("L"), 10));
    f.project().addLayer(QStringLiteral("CAD"))->locked = true;
    handleBreakAtPoint(f.session, lineTarget(f.project(), 0), QPointF(4, 0));
    QCOMPARE(f.host.lastMessage(), QStringLiteral("La capa está bloqueada u oculta."));
    QCOMPARE(f.project().lineas_data.size(), 1);
}

void TestPickCommandHandlers::breakKeepsAnArcOnItsCircle()
{
    EditFixture f;
    LineData arc;
    arc.id = QStringLiteral("A");
    arc.entity_type = QStringLiteral("ARC");
    arc.radius = 5;
    arc.start_angle = 0;
    arc.end_angle = 90;
    Vertex centre;
    centre.pos = Vec3{0, 0, 0};
    arc.vertices.append(centre);
    f.project().lineas_data.append(arc);
    const double r = 5.0 / std::sqrt(2.0);
    handleBreakAtPoint(f.session, lineTarget(f.project(), 0), QPointF(r, r));
    QCOMPARE(f.project().lineas_data.size(), 2);
    QVERIFY(std::abs(f.project().lineas_data[0].end_angle - 45.0) < 1e-9);
    QVERIFY(std::abs(f.project().lineas_data[1].start_angle - 45.0) < 1e-9);
    QCOMPARE(f.project().lineas_data[1].end_angle, 90.0);
    QCOMPARE(f.project().lineas_data[1].radius, 5.0);
}

void TestPickCommandHandlers::breakSplitsAPolyline()
{
    EditFixture f;
    PolylineData polyline;
    polyline.id = QStringLiteral("P");
    polyline.points = {Vec3{0, 0, 0}, Vec3{10, 0, 0}, Vec3{10, 10, 0}};
    f.project().polylines_data.append(polyline);
    CadBreakAtPoint::Target target;
    target.kind = CadBreakAtPoint::Target::PolylineTarget;
    target.index = 0;
    target.id = QStringLiteral("P");
    target.curve = CadBreakAtPoint::curve(polyline);
    handleBreakAtPoint(f.session, target, QPointF(10, 3));
    QCOMPARE(f.project().polylines_data.size(), 2);
    QCOMPARE(f.project().polylines_data[0].points.size(), 3);
    QCOMPARE(f.project().polylines_data[0].points.last().y, 3.0);
    QCOMPARE(f.project().polylines_data[1].points.size(), 2);
    QVERIFY(f.project().polylines_data[1].id != QStringLiteral("P"));
}

void TestPickCommandHandlers::filletRefusals()
{
    EditFixture f;
    f.project().lineas_data.append(straightLine(QStringLiteral("A"), 10));
    FilletChamferSession fillet(f.session);
    ScriptedFillet request;
    request.current = false;
    QCOMPARE(fillet.apply(request).message, QStringLiteral("La entidad cambió. Vuelva a designarla."));
    request.current = true;
    QCOMPARE(fillet.apply(request).message, QStringLiteral("La entidad ya no existe."));
    f.project().lineas_data.append(straightLine(QStringLiteral("B"), 10));
    f.project().lineas_data[1].source_type = QStringLiteral("road_cross_section");
    QCOMPARE(fillet.apply(request).message,
             QStringLiteral("Las secciones viales no se editan con EMPALME/CHAFLAN."));
    f.project().lineas_data[1].source_type.clear();
    f.project().addLayer(QStringLiteral("CAD"))->visible = false;
    QCOMPARE(fillet.apply(request).message,
             QStringLiteral("El objeto está en una capa bloqueada u oculta."));
    f.project().layerByName(QStringLiteral("CAD"))->visible = true;
    request.status = 3;
    const FilletStepOutcome failed = fillet.apply(request);
    QVERIFY(!failed.success);
    QCOMPARE(failed.message, QStringLiteral("estado 3"));
    request.status = 0;
    request.applies = false;
    QCOMPARE(fillet.apply(request).message, QStringLiteral("estado 1"));
    QCOMPARE(f.undoCount(), 0);
}

void TestPickCommandHandlers::filletThatChangesNothingTakesNoStep()
{
    EditFixture f;
    f.project().lineas_data = {straightLine(QStringLiteral("A"), 10),
                               straightLine(QStringLiteral("B"), 5)};
    FilletChamferSession fillet(f.session);
    ScriptedFillet request;
    request.nothing = true;
    const FilletStepOutcome outcome = fillet.apply(request);
    QVERIFY(outcome.success);
    QVERIFY(outcome.message.isEmpty());
    QCOMPARE(f.undoCount(), 0);
    QCOMPARE(fillet.appliedSteps(), 0);
}

void TestPickCommandHandlers::filletUndoNeverReachesAnEarlierEdit()
{
    EditFixture f;
    f.project().lineas_data = {straightLine(QStringLiteral("A"), 10),
                               straightLine(QStringLiteral("B"), 5)};
    // An unrelated edit made before the command.
    f.session.pushUndoState();
    f.project().textos_cad_data.resize(1);
    FilletChamferSession fillet(f.session);
    ScriptedFillet request;
    request.nothing = true;
    fillet.apply(request);
    QVERIFY(!fillet.undoLastStep());
    QCOMPARE(f.project().textos_cad_data.size(), 1);
    QCOMPARE(f.undoCount(), 1);
}

void TestPickCommandHandlers::filletUndoTakesBackItsOwnStep()
{
    EditFixture f;
    f.project().lineas_data = {straightLine(QStringLiteral("A"), 10),
                               straightLine(QStringLiteral("B"), 5)};
    FilletChamferSession fillet(f.session);
    ScriptedFillet request;
    QVERIFY(fillet.apply(request).success);
    QVERIFY(fillet.apply(request).success);
    QCOMPARE(f.project().lineas_data[0].vertices[1].pos.x, 8.0);
    QCOMPARE(f.undoCount(), 2);
    QVERIFY(fillet.undoLastStep());
    QCOMPARE(f.project().lineas_data[0].vertices[1].pos.x, 9.0);
    QCOMPARE(fillet.appliedSteps(), 1);
    // An edit outside the command in between: the command's undo stops there.
    f.session.pushUndoState();
    QVERIFY(!fillet.undoLastStep());
    QCOMPARE(f.undoCount(), 2);
}

QTEST_MAIN(TestPickCommandHandlers)
#include "tst_pickcommandhandlers.moc"
