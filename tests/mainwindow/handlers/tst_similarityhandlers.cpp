#include "common/recordingedithost.h"
#include "mainwindow/handlers/similarityhandlers.h"
#include "model/lot/annotation/lotannotationdocument.h"

#include <QtTest>

using namespace Corva;
using CorvaTest::EditFixture;

class TestSimilarityHandlers : public QObject
{
    Q_OBJECT
private slots:
    void rotationThreshold_data();
    void rotationThreshold();
    void rotateText();
    void rotateArc_data();
    void rotateArc();
    void scaleAboutBase();
    void scaleRefusals_data();
    void scaleRefusals();
    void onePairAlignIsATranslation();
    void twoPairAlignRotatesAndScales();
    void alignRefusals_data();
    void alignRefusals();
    void dimensionsStayPut();
    void surveyPointGetsNewGeographic();
    void emptyLotCounts();
    void nothingSelectedRollsBack();
    void declinedLotIsNotCountedAsTransformed();
};

void TestSimilarityHandlers::rotationThreshold_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<bool>("rotates");
    QTest::newRow("tooSmall") << 1e-7 << false;
    QTest::newRow("enough") << 1e-6 << true;
}

void TestSimilarityHandlers::rotationThreshold()
{
    QFETCH(double, angle);
    QFETCH(bool, rotates);
    EditFixture f;
    f.project().textos_cad_data.resize(1);
    f.session.canvas.projectTexts.selected = {0};
    handleRotateEntities(f.session, 0, 0, angle);
    QCOMPARE(f.undoCount(), rotates ? 1 : 0);
    if (!rotates) {
        QCOMPARE(f.host.lastMessage(), QStringLiteral("Rotación cancelada (ángulo ≈ 0)"));
    }
}

void TestSimilarityHandlers::rotateText()
{
    EditFixture f;
    TextData text;
    text.pos = Vec3{10, 0, 4};
    text.rotation = 300;
    f.project().textos_cad_data.append(text);
    f.slot.activeProjectTextIndex = 0;
    handleRotateEntities(f.session, 0, 0, 90);
    const TextData& t = f.project().textos_cad_data[0];
    QVERIFY(qAbs(t.pos.x) < 1e-12);
    QCOMPARE(t.pos.y, 10.0);
    QCOMPARE(t.pos.z, 4.0);
    QCOMPARE(t.rotation, 30.0);
    QCOMPARE(f.host.lastMessage(),
             QStringLiteral("Rotadas 1 entidades 90.0° alrededor de (0.000, 0.000)"));
}

void TestSimilarityHandlers::rotateArc_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<double>("newStart");
    QTest::addColumn<double>("newEnd");
    QTest::newRow("plain") << 10.0 << 60.0 << 40.0 << 90.0;
    QTest::newRow("onlyStartReduced") << 350.0 << 20.0 << 20.0 << -310.0;
}

void TestSimilarityHandlers::rotateArc()
{
    QFETCH(double, start);
    QFETCH(double, end);
    EditFixture f;
    LineData arc;
    arc.entity_type = QStringLiteral(" arc ");
    arc.start_angle = start;
    arc.end_angle = end;
    Vertex centre;
    centre.pos = Vec3{10, 0, 0};
    arc.vertices.append(centre);
    f.project().lineas_data.append(arc);
    f.session.canvas.baseGeometries.selected = {0};
    handleRotateEntities(f.session, 0, 0, 30);
    const LineData& r = f.project().lineas_data[0];
    QVERIFY(qAbs(r.vertices[0].pos.x - 8.660254) < 1e-6);
    QVERIFY(qAbs(r.vertices[0].pos.y - 5.0) < 1e-9);
    QFETCH(double, newStart);
    QFETCH(double, newEnd);
    QVERIFY(qAbs(r.start_angle - newStart) < 1e-9);
    QVERIFY(qAbs(r.end_angle - newEnd) < 1e-9);
}

void TestSimilarityHandlers::scaleAboutBase()
{
    EditFixture f;
    LineData circle;
    circle.radius = 3;
    Vertex v;
    v.pos = Vec3{2, 1, 0};
    circle.vertices.append(v);
    f.project().lineas_data.append(circle);
    TextData text;
    text.height = 2.5;
    f.project().textos_cad_data.append(text);
    Lot lot;
    for (const QPointF& p : {QPointF(1, 1), QPointF(3, 1), QPointF(3, 3), QPointF(1, 3)}) {
        Vertex corner;
        corner.pos = Vec3{p.x(), p.y(), 0};
        lot.vertices.append(corner);
    }
    f.project().poligonos_data.append(lot);
    f.session.canvas.baseGeometries.selected = {0};
    f.session.canvas.projectTexts.selected = {0};
    f.session.canvas.lots.selected = {0};
    handleScaleEntities(f.session, 1, 1, 2);
    QCOMPARE(f.project().lineas_data[0].vertices[0].pos.x, 3.0);
    QCOMPARE(f.project().lineas_data[0].vertices[0].pos.y, 1.0);
    QCOMPARE(f.project().lineas_data[0].radius, 6.0);
    QCOMPARE(f.project().textos_cad_data[0].height, 5.0);
    QCOMPARE(f.project().poligonos_data[0].report_data.area, 16.0);
    QCOMPARE(f.project().poligonos_data[0].report_data.perimetro, 16.0);
    QCOMPARE(f.host.lastMessage(),
             QStringLiteral("Escaladas 3 entidades x2.0000 con base (1.000, 1.000)"));
}

void TestSimilarityHandlers::scaleRefusals_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<QString>("message");
    QTest::newRow("one") << 1.0 + 1e-10 << "Escalado cancelado (factor = 1)";
    QTest::newRow("zero") << 0.0 << "Escalado cancelado (factor inválido)";
    QTest::newRow("negative") << -2.0 << "Escalado cancelado (factor inválido)";
    QTest::newRow("nan") << qQNaN() << "Escalado cancelado (factor inválido)";
}

void TestSimilarityHandlers::scaleRefusals()
{
    QFETCH(double, factor);
    QFETCH(QString, message);
    EditFixture f;
    f.project().textos_cad_data.resize(1);
    f.session.canvas.projectTexts.selected = {0};
    handleScaleEntities(f.session, 0, 0, factor);
    QCOMPARE(f.host.lastMessage(), message);
    QCOMPARE(f.undoCount(), 0);
}

void TestSimilarityHandlers::onePairAlignIsATranslation()
{
    EditFixture f;
    PolylineData polyline;
    polyline.points = {Vec3{1, 1, 3}, Vec3{2, 1, 3}};
    f.project().polylines_data.append(polyline);
    f.session.canvas.polylines.selected = {0};
    handleAlignEntities(f.session, {QPointF(1, 1), QPointF(2, 1)}, {QPointF(11, 21)}, true);
    QCOMPARE(f.project().polylines_data[0].points[1].x, 12.0);
    QCOMPARE(f.project().polylines_data[0].points[1].y, 21.0);
    QCOMPARE(f.host.lastMessage(),
             QStringLiteral("Alineadas 1 entidades (1 par(es), rot=0.00°, escala=1.0000)"));
}

void TestSimilarityHandlers::twoPairAlignRotatesAndScales()
{
    EditFixture f;
    SupportPointCallout callout;
    callout.point = Vec3{1, 0, 0};
    callout.label_pos = Vec3{0, 0, 0};
    callout.text_height = 1.0;
    callout.symbol_size = 0.0;
    f.project().support_point_callouts_data.append(callout);
    f.session.canvas.supportPointCallouts = {0};
    handleAlignEntities(f.session, {QPointF(0, 0), QPointF(1, 0)},
                        {QPointF(5, 5), QPointF(5, 7), QPointF(99, 99)}, true);
    const SupportPointCallout& c = f.project().support_point_callouts_data[0];
    QVERIFY(qAbs(c.point.x - 5.0) < 1e-12);
    QVERIFY(qAbs(c.point.y - 7.0) < 1e-12);
    QCOMPARE(c.label_pos.x, 5.0);
    QCOMPARE(c.text_height, 2.0);
    QCOMPARE(c.symbol_size, 0.0);
    QCOMPARE(f.host.lastMessage(),
             QStringLiteral("Alineadas 1 entidades (2 par(es), rot=90.00°, escala=2.0000)"));
}

void TestSimilarityHandlers::alignRefusals_data()
{
    QTest::addColumn<QList<QPointF>>("sources");
    QTest::addColumn<QList<QPointF>>("destinations");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QList<QPointF>{} << QList<QPointF>{QPointF(1, 1)}
                           << "kalign: faltan puntos de alineación";
    QTest::newRow("coincidentDestinations")
        << QList<QPointF>{QPointF(0, 0), QPointF(1, 0)}
        << QList<QPointF>{QPointF(3, 3), QPointF(3, 3)}
        << "kalign: el segundo par de puntos no define una dirección válida";
    QTest::newRow("noChange") << QList<QPointF>{QPointF(2, 2)} << QList<QPointF>{QPointF(2, 2)}
                              << "Alineación cancelada (sin cambio)";
}

void TestSimilarityHandlers::alignRefusals()
{
    QFETCH(QList<QPointF>, sources);
    QFETCH(QList<QPointF>, destinations);
    QFETCH(QString, message);
    EditFixture f;
    f.project().textos_cad_data.resize(1);
    f.session.canvas.projectTexts.selected = {0};
    handleAlignEntities(f.session, sources, destinations, true);
    QCOMPARE(f.host.lastMessage(), message);
    QCOMPARE(f.undoCount(), 0);
}

void TestSimilarityHandlers::dimensionsStayPut()
{
    EditFixture f;
    DimensionData d;
    d.end = Vec3{5, 0, 0};
    f.project().cotas_data.append(d);
    f.project().textos_cad_data.resize(1);
    f.session.canvas.dimensions.selected = {0};
    f.session.canvas.projectTexts.selected = {0};
    handleRotateEntities(f.session, 0, 0, 45);
    handleScaleEntities(f.session, 0, 0, 3);
    handleAlignEntities(f.session, {QPointF(0, 0)}, {QPointF(4, 4)}, false);
    QCOMPARE(f.project().cotas_data[0].end.x, 5.0);
    QCOMPARE(f.session.canvas.dimensions.selected, QSet<int>{0});
    QCOMPARE(f.undoCount(), 3);
}

void TestSimilarityHandlers::surveyPointGetsNewGeographic()
{
    EditFixture f;
    SurveyPoint with;
    with.pos = Vec3{500000, 8500000, 0};
    with.has_geographic = true;
    with.lat = 0;
    with.lon = 0;
    SurveyPoint without;
    without.pos = Vec3{500000, 8500000, 0};
    f.project().puntos_topograficos = {with, without};
    f.session.canvas.surveyPoints = {0, 1};
    handleRotateEntities(f.session, 500000, 8400000, 10);
    QVERIFY(f.project().puntos_topograficos[0].lat < -10.0);
    QVERIFY(!f.project().puntos_topograficos[1].has_geographic);
}

void TestSimilarityHandlers::emptyLotCounts()
{
    EditFixture f;
    f.project().poligonos_data.append(Lot());
    f.session.canvas.lots.selected = {0};
    handleRotateEntities(f.session, 0, 0, 15);
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.host.lastMessage().left(9), QStringLiteral("Rotadas 1"));
}

void TestSimilarityHandlers::nothingSelectedRollsBack()
{
    EditFixture f;
    f.session.canvas.projectTexts.selected = {3};
    handleScaleEntities(f.session, 0, 0, 2);
    QCOMPARE(f.host.lastMessage(), QStringLiteral("kscale: sin entidades seleccionadas"));
    QCOMPARE(f.undoCount(), 0);
    QVERIFY(!f.project().modified);
}

void TestSimilarityHandlers::declinedLotIsNotCountedAsTransformed()
{
    // A lot whose manual label placements cannot follow keeps its ring; reporting it as rotated
    // (and keeping an undo step for it) would tell the user something that did not happen.
    EditFixture f;
    Lot lot;
    Vertex v;
    v.pos = Vec3{10, 0, 0};
    lot.vertices = {v, v, v};
    // Three corners with one identity: the adjustments cannot be carried to a new ring.
    lot.annotation_document = std::make_shared<const LotAnnotationDocument>(LotAnnotationDocument{{}, lot.vertices});
    f.project().poligonos_data.append(lot);
    f.session.canvas.lots.selected = {0};
    handleRotateEntities(f.session, 0, 0, 90);
    QCOMPARE(f.project().poligonos_data[0].vertices[0].pos.x, 10.0);
    QCOMPARE(f.host.lastMessage(), QStringLiteral("krotate: sin entidades seleccionadas"));
    QCOMPARE(f.undoCount(), 0);
    QVERIFY(!f.project().modified);
    // With a text beside it only the text counts.
    f.project().textos_cad_data.resize(1);
    f.session.canvas.projectTexts.selected = {0};
    handleRotateEntities(f.session, 0, 0, 90);
    QCOMPARE(f.host.lastMessage().left(9), QStringLiteral("Rotadas 1"));
    QCOMPARE(f.undoCount(), 1);
}

QTEST_MAIN(TestSimilarityHandlers)
#include "tst_similarityhandlers.moc"
