#include "model/entities/dxfleader.h"
#include "model/lot/annotation/lotannotationediting.h"
#include "model/project/project.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <cmath>
#include <limits>

#include <memory>

using namespace Corva;

namespace {

Vertex vertexAt(double x, double y, double z, const QString& label, double bulge = 0.0)
{
    Vertex v;
    v.pos = Vec3{x, y, z};
    v.id = label;
    v.bulge = bulge;
    return v;
}

Lot squareLot()
{
    Lot lot;
    lot.vertices = {vertexAt(0, 0, 5, "P1", 0.25), vertexAt(10, 0, 6, "P2"),
                    vertexAt(10, 10, 7, "P3"), vertexAt(0, 10, 8, "P4")};
    lot.vertices[0].pos_pre_conversion = Vec3{-1, -1, -1};
    return lot;
}

Project sampleProject()
{
    Project p;
    Lot lot = squareLot();
    lot.directrix_overrides.insert("P1", DirectrixOverride{"P1", QPointF(1, 2), QPointF(3, 4)});
    lot.directrix_overrides.insert("P2", DirectrixOverride{"P2", QPointF(5, 6), QPointF(7, 8)});
    p.poligonos_data = {lot};
    SurveyPoint sp;
    sp.pos = Vec3{100, 200, 30};
    sp.has_geographic = true;
    sp.lat = -12;
    p.puntos_topograficos = {sp};
    LineData hatched;
    hatched.hatch = QJsonObject{{"pattern", "ANSI31"}, {"seed", QJsonArray{1, 2}}};
    hatched.vertices = {vertexAt(1, 1, 1, "A")};
    hatched.radius = 3;
    LineData leader;
    leader.leader =
        QJsonDocument::fromJson(R"({"text_pos":[5,5],"branches":[{"points":[[0,0],[1,1]]}]})")
            .object();
    leader.vertices = {vertexAt(0, 0, 0, "L1"), vertexAt(1, 1, 0, "L2")};
    p.lineas_data = {hatched, leader};
    PolylineData pl;
    pl.points = {Vec3{0, 0, 1}, Vec3{1, 1, 2}};
    p.polylines_data = {pl};
    TextData t;
    t.pos = Vec3{5, 5, 5};
    p.textos_cad_data = {t};
    DimensionData noText;
    noText.start = Vec3{0, 0, 0};
    noText.end = Vec3{1, 0, 0};
    DimensionData withText = noText;
    withText.has_text_position = true;
    withText.text_position = Vec3{2, 2, 2};
    p.cotas_data = {noText, withText};
    RoadCrossSectionRecord road;
    road.start = QPointF(0, 0);
    road.end = QPointF(3, 4);
    p.secciones_viales_data = {road};
    SupportPointCallout callout;
    callout.point = Vec3{1, 1, 1};
    callout.label_pos = Vec3{2, 2, 2};
    p.support_point_callouts_data = {callout};
    p.terrain_tin_surface.vertices = {Vec3{1, 2, 3}};
    TerrainContourLine cl;
    cl.points = {QPointF(1, 1)};
    p.terrain_contours.lines = {cl};
    p.terrain_workflow_settings.contour_area =
        QPolygonF({QPointF(0, 0), QPointF(1, 0), QPointF(1, 1)});
    p.terrain_workflow_settings.contour_label_guide = {QPointF(0, 0), QPointF(2, 0)};
    OrthomosaicLayer ortho;
    ortho.min_x = 1;
    ortho.max_x = 2;
    p.ortomosaicos_data = {ortho};
    LayoutEntry entry;
    entry.data = QJsonDocument::fromJson(
                     R"({"pages":[{"elements":[{"type":"viewport","center_x":500,"center_y":"7"},
                                               {"type":"TEXT","center_x":500}]}]})")
                     .object();
    p.layout_designs = {entry};
    return p;
}

} // namespace

class TestWorldShift : public QObject
{
    Q_OBJECT

private slots:
    void movesVectorGeometry();
    void keepsWhatMustStay();
    void zeroShiftStillRefreshes();
    void snapshotKeepsOldCoordinates();
    void lotWithManualPlacementsIsMovedAndReported();
    void lotizacionSessionMovesWithTheProject();
    void annotationTransformRefusals_data();
    void annotationTransformRefusals();
    void nonFiniteOffsetMovesNothing_data();
    void nonFiniteOffsetMovesNothing();
};

void TestWorldShift::movesVectorGeometry()
{
    Project p = sampleProject();
    const WorldShiftResult r = p.shiftAllWorldGeometry(100, -50);
    QVERIFY(r.lotsWithUnmovedPlacements.isEmpty());
    const Lot& lot = p.poligonos_data[0];
    QCOMPARE(lot.vertices[2].pos, (Vec3{110, -40, 7}));
    QCOMPARE(lot.directrix_overrides.value("P1").elbow, QPointF(101, -48));
    QCOMPARE(lot.directrix_overrides.value("P1").text_anchor, QPointF(103, -46));
    QCOMPARE(lot.directrix_overrides.value("P2").elbow, QPointF(105, -44));
    QCOMPARE(p.puntos_topograficos[0].pos, (Vec3{200, 150, 30}));
    QCOMPARE(p.lineas_data[0].vertices[0].pos, (Vec3{101, -49, 1}));
    QCOMPARE(p.lineas_data[1].vertices[1].pos, (Vec3{101, -49, 0}));
    QCOMPARE(p.polylines_data[0].points[1], (Vec3{101, -49, 2}));
    QCOMPARE(p.textos_cad_data[0].pos, (Vec3{105, -45, 5}));
    QCOMPARE(p.cotas_data[0].start, (Vec3{100, -50, 0}));
    QCOMPARE(p.cotas_data[0].text_position, Vec3{});
    QVERIFY(!p.cotas_data[0].has_text_position);
    QCOMPARE(p.cotas_data[1].text_position, (Vec3{102, -48, 2}));
    QCOMPARE(p.secciones_viales_data[0].end, QPointF(103, -46));
    QCOMPARE(p.support_point_callouts_data[0].label_pos, (Vec3{102, -48, 2}));
    QCOMPARE(p.terrain_tin_surface.vertices[0], (Vec3{101, -48, 3}));
    QCOMPARE(p.terrain_contours.lines[0].points[0], QPointF(101, -49));
    QCOMPARE(p.terrain_workflow_settings.contour_area.at(2), QPointF(101, -49));
    QCOMPARE(p.terrain_workflow_settings.contour_label_guide.at(1), QPointF(102, -50));
    const QJsonArray elements = p.layout_designs[0].data.value("pages")[0]["elements"].toArray();
    QCOMPARE(elements.at(0)["center_x"].toDouble(), 600.0);
    QCOMPARE(elements.at(0)["center_y"].toString(), QStringLiteral("7"));
    QCOMPARE(elements.at(1)["center_x"].toDouble(), 500.0);
    // The leader keeps its local points and composes the translation into its transform.
    const QTransform m = DxfLeader::matrix(p.lineas_data[1].leader);
    QCOMPARE(m.map(QPointF(1, 1)), QPointF(101, -49));
}

void TestWorldShift::keepsWhatMustStay()
{
    Project p = sampleProject();
    const Lot before = p.poligonos_data[0];
    const QJsonObject hatch = p.lineas_data[0].hatch;
    p.shiftAllWorldGeometry(10, 20);
    const Lot& lot = p.poligonos_data[0];
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(lot.vertices[i].id, before.vertices[i].id);
        QCOMPARE(lot.vertices[i].bulge, before.vertices[i].bulge);
        QCOMPARE(lot.vertices[i].qa_vertex_id, before.vertices[i].qa_vertex_id);
        QCOMPARE(lot.vertices[i].pos.z, before.vertices[i].pos.z);
    }
    QCOMPARE(lot.vertices[0].pos_pre_conversion, before.vertices[0].pos_pre_conversion);
    QCOMPARE(p.lineas_data[0].hatch, hatch);
    QCOMPARE(p.lineas_data[0].radius, 3.0);
    QVERIFY(p.lineas_data[0].leader.isEmpty());
    QCOMPARE(p.ortomosaicos_data[0].min_x, 1.0);
    QCOMPARE(p.puntos_topograficos[0].lat, -12.0);
    QVERIFY(!p.modified);
}

void TestWorldShift::zeroShiftStillRefreshes()
{
    Project p = sampleProject();
    p.poligonos_data[0].recalcMetrics();
    QVERIFY(!p.poligonos_data[0].metrics_dirty);
    const QList<Vertex> ring = p.poligonos_data[0].vertices;
    p.shiftAllWorldGeometry(0, 0);
    QVERIFY(p.poligonos_data[0].metrics_dirty);
    QCOMPARE(p.poligonos_data[0].vertices[1].pos, ring[1].pos);
    QVERIFY(p.lineas_data[1].leader.contains("transform"));
}

void TestWorldShift::snapshotKeepsOldCoordinates()
{
    Project p = sampleProject();
    const Project snapshot = p;
    p.shiftAllWorldGeometry(5, 5);
    QCOMPARE(snapshot.poligonos_data[0].vertices[0].pos, (Vec3{0, 0, 5}));
    QCOMPARE(snapshot.puntos_topograficos[0].pos, (Vec3{100, 200, 30}));
    QCOMPARE(
        snapshot.layout_designs[0].data.value("pages")[0]["elements"][0]["center_x"].toDouble(),
        500.0);
}

void TestWorldShift::lotWithManualPlacementsIsMovedAndReported()
{
    Project p = sampleProject();
    Lot plain = squareLot();
    Lot placed = squareLot();
    auto state = LotAnnotationEditState::create(placed.uuid, placed.vertices);
    QVERIFY(state);
    AnnotationManualPlacement absolute;
    absolute.target = *state->target(0, 2);
    absolute.mode = 1;
    absolute.position = QPointF(12, 12);
    QVERIFY(state->setPlacement(absolute));
    AnnotationManualPlacement offset;
    offset.target = *state->target(0, 1);
    offset.position = QPointF(1, 1);
    QVERIFY(state->setPlacement(offset));
    AnnotationManualPlacement leader;
    leader.target = *state->target(1, 0);
    leader.directrix = AnnotationManualDirectrix{"P1", QPointF(5, -2), QPointF(8, -2), true};
    QVERIFY(state->setPlacement(leader));
    LotAnnotationEditing::apply(placed, *state);
    QVERIFY(placed.annotation_document);
    // A lot whose stored adjustments no longer fit its ring cannot carry them: it still moves
    // and is reported.
    Lot broken = squareLot();
    LotAnnotationEditing::apply(broken, *LotAnnotationEditState::create(broken.uuid, broken.vertices));
    broken.vertices[1].qa_vertex_id = broken.vertices[2].qa_vertex_id;
    p.poligonos_data = {plain, placed, broken};

    const WorldShiftResult r = p.shiftAllWorldGeometry(300, -400);
    QCOMPARE(r.lotsWithUnmovedPlacements, QList<int>{2});
    QCOMPARE(p.poligonos_data[0].vertices[0].pos, (Vec3{300, -400, 5}));
    QCOMPARE(p.poligonos_data[1].vertices[0].pos, (Vec3{300, -400, 5}));
    QCOMPARE(p.poligonos_data[2].vertices[0].pos, (Vec3{300, -400, 5}));

    // The placements moved with the lot: absolute points and leaders by the offset, offsets
    // from the automatic place unchanged, and the state still fits the moved ring.
    const Lot& moved = p.poligonos_data[1];
    const auto doc = LotAnnotationEditing::current(moved);
    QVERIFY(doc);
    QVERIFY(doc->state.matches(moved.uuid, moved.vertices));
    const auto a = doc->state.effectivePlacement(*doc->state.target(0, 2), {});
    QCOMPARE(*a->position, QPointF(312, -388));
    const auto o = doc->state.effectivePlacement(*doc->state.target(0, 1), {});
    QCOMPARE(*o->position, QPointF(1, 1));
    const auto l = doc->state.effectivePlacement(*doc->state.target(1, 0), {});
    QCOMPARE(l->directrix->elbow, QPointF(305, -402));
    QCOMPARE(l->directrix->text, QPointF(308, -402));
    QCOMPARE(LotAnnotationEditing::adjustedPosition(moved, 0, 2, {}, QPointF()), QPointF(312, -388));
}

void TestWorldShift::lotizacionSessionMovesWithTheProject()
{
    Project p;
    LotizacionSession& s = p.lotizacion_dinamica;
    s.baseRing = {Vec3{0, 0, 4}, Vec3{30, 0, 4}, Vec3{30, 30, 4}};
    LotizacionRoadAxis axis;
    axis.points = {Vec3{1, 1, 2}, Vec3{20, 1, 2}};
    s.roadAxes.append(axis);
    LotizacionBlock block;
    block.ring = {Vec3{2, 2, 0}, Vec3{8, 2, 0}, Vec3{8, 8, 0}};
    block.signature = QStringLiteral("cached");
    s.blocks.append(block);
    s.autoLayout.resolutionSignature = QStringLiteral("abc");
    const Project snapshot = p;

    const WorldShiftResult r = p.shiftAllWorldGeometry(100, -50);
    QVERIFY(r.lotsWithUnmovedPlacements.isEmpty());
    QCOMPARE(s.baseRing.at(1), (Vec3{130, -50, 4}));
    QCOMPARE(s.roadAxes.at(0).points.at(1), (Vec3{120, -49, 2}));
    QCOMPARE(s.blocks.at(0).ring.at(2), (Vec3{108, -42, 0}));
    QVERIFY(s.blocks.at(0).signature.isEmpty());
    QVERIFY(s.autoLayout.resolutionSignature.isEmpty());
    // An undo snapshot taken before keeps the session where it was.
    QCOMPARE(snapshot.lotizacion_dinamica.baseRing.at(1), (Vec3{30, 0, 4}));
    QCOMPARE(snapshot.lotizacion_dinamica.roadAxes.at(0).points.at(1), (Vec3{20, 1, 2}));
}

void TestWorldShift::annotationTransformRefusals_data()
{
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("translation") << QTransform::fromTranslate(5, 5) << true;
    QTest::newRow("singular") << QTransform(0, 0, 0, 0, 5, 5) << false;
    QTest::newRow("projective") << QTransform(1, 0, 0.001, 0, 1, 0, 0, 0, 1) << false;
    QTest::newRow("nonFinite") << QTransform(1, 0, 0, 1, qInf(), 0) << false;
}

void TestWorldShift::annotationTransformRefusals()
{
    QFETCH(QTransform, transform);
    QFETCH(bool, accepted);
    Lot lot = squareLot();
    QList<Vertex> ring = lot.vertices;
    for (Vertex& v : ring)
        v.pos.x += 5;
    QCOMPARE(LotAnnotationEditing::transform(lot, ring, transform), accepted);
    QCOMPARE(lot.vertices[0].pos.x, accepted ? 5.0 : 0.0);
}

void TestWorldShift::nonFiniteOffsetMovesNothing_data()
{
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::newRow("nanEast") << std::nan("") << 1.0;
    QTest::newRow("infiniteNorth") << 1.0 << std::numeric_limits<double>::infinity();
    QTest::newRow("bothNonFinite") << -std::numeric_limits<double>::infinity() << std::nan("");
}

void TestWorldShift::nonFiniteOffsetMovesNothing()
{
    QFETCH(double, dx);
    QFETCH(double, dy);
    Project p = sampleProject();
    const Project before = p;
    const WorldShiftResult r = p.shiftAllWorldGeometry(dx, dy);
    QVERIFY(r.offsetRejected);
    QCOMPARE(p.poligonos_data[0].vertices[2].pos, before.poligonos_data[0].vertices[2].pos);
    QCOMPARE(p.poligonos_data[0].directrix_overrides.value("P1").elbow,
             before.poligonos_data[0].directrix_overrides.value("P1").elbow);
    QCOMPARE(p.puntos_topograficos[0].pos, before.puntos_topograficos[0].pos);
    QCOMPARE(p.lineas_data[1].leader, before.lineas_data[1].leader);
    QCOMPARE(p.lineas_data[1].vertices[1].pos, before.lineas_data[1].vertices[1].pos);
    QCOMPARE(p.cotas_data[1].text_position, before.cotas_data[1].text_position);
    QCOMPARE(p.terrain_workflow_settings.contour_label_guide,
             before.terrain_workflow_settings.contour_label_guide);
    QCOMPARE(p.layout_designs[0].data, before.layout_designs[0].data);

    // A finite offset is still applied and not reported.
    QVERIFY(!p.shiftAllWorldGeometry(1, 2).offsetRejected);
    QCOMPARE(p.puntos_topograficos[0].pos.x, before.puntos_topograficos[0].pos.x + 1);
}

QTEST_GUILESS_MAIN(TestWorldShift)
#include "tst_worldshift.moc"
