#include "geo/activemeasure.h"
#include "geo/reportedmeasure.h"
#include "model/format/formatconfig.h"
#include "model/measure/lotmeasure.h"
#include "model/measure/measurepublishing.h"
#include "model/project/project.h"

#include <QtTest>

#include <cmath>

using namespace Corva;

namespace {

// A 120 × 90 m lot near x = 300 000 (zone 18 S), whose second side is an arc.
Lot makeLot(double area = 1.0, double perimeter = 1.0)
{
    Lot lot;
    QList<Vertex> vs;
    const double pts[4][2] = {
        {300000, 8600000}, {300120, 8600000}, {300120, 8600090}, {300000, 8600090}};
    for (int i = 0; i < 4; ++i) {
        Vertex v;
        v.id = QStringLiteral("P%1").arg(i + 1);
        v.pos = Vec3{pts[i][0], pts[i][1], 0.0};
        vs.append(v);
    }
    vs[1].bulge = 0.2;
    lot.setVertices(vs);
    lot.report_data.area = area;
    lot.report_data.perimetro = perimeter;
    return lot;
}

LinderoInfo lindero(const QString& from, const QString& to)
{
    LinderoInfo l;
    l.start_id = from;
    l.end_id = to;
    return l;
}

} // namespace

class TestMeasurePublishing : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void lotAreaFollowsPublication();
    void collectVertices();
    void pathLength_data();
    void pathLength();
    void linderoLengths();
    void arcLinderosAfterLoad();
    void applyMode_data();
    void applyMode();
    void sameModeChangesNothing();
    void storedFiguresKeepZero();
    void panelWithoutActiveLot();
    void panelWithActiveLot();
};

void TestMeasurePublishing::cleanup()
{
    ActiveMeasure::publish(MeasureContext());
}

void TestMeasurePublishing::lotAreaFollowsPublication()
{
    const Lot lot = makeLot();
    ActiveMeasure::publish(MeasureContext());
    lot.ensureMetrics();
    const double planar = lot.area;
    QVERIFY(planar > 10800.0);
    QCOMPARE(ActiveMeasure::lotArea(lot), planar);
    const MeasureContext geo =
        MeasureContext::forCoordSystem(CoordSystemParams(), MeasureMode::Geodesic);
    ActiveMeasure::publish(geo);
    QCOMPARE(ActiveMeasure::lotArea(lot), ReportedMeasure::area(geo, lot.vertices));
    QVERIFY(ActiveMeasure::lotArea(lot) < planar);
}

void TestMeasurePublishing::collectVertices()
{
    Lot a = makeLot();
    Lot b = makeLot();
    b.moveVertex(0, Vec3{1, 2, 3});
    const QList<Vec3> all = collectAllLotVertices({a, b});
    QCOMPARE(all.size(), 8);
    QCOMPARE(all[0], a.vertices[0].pos);
    QCOMPARE(all[4], (Vec3{1, 2, 3}));
    QCOMPARE(all[7], b.vertices[3].pos);
}

void TestMeasurePublishing::pathLength_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("expected");
    QTest::newRow("one-side") << QStringList{"P3", "P4"} << 2 << 120.0;
    QTest::newRow("backwards-swapped") << QStringList{"P4", "P3"} << 2 << 120.0;
    QTest::newRow("unknown-skipped") << QStringList{"P3", "X", "P4"} << 2 << 0.0;
    QTest::newRow("trimmed-ids") << QStringList{" P3 ", "P4", "P1"} << 2 << 210.0;
    QTest::newRow("single-id") << QStringList{"P3"} << 2 << 0.0;
}

void TestMeasurePublishing::pathLength()
{
    QFETCH(QStringList, ids);
    QFETCH(int, decimals);
    QFETCH(double, expected);
    const Lot lot = makeLot();
    QCOMPARE(linderoPathLength(lot, ids, decimals, {}), expected);
    // With a function, every piece goes through it.
    int calls = 0;
    const SegmentLengthFn fn = [&calls](const Vertex&, const Vertex&) {
        ++calls;
        return 1.004;
    };
    const double viaFn = linderoPathLength(lot, ids, decimals, fn);
    QCOMPARE(viaFn, calls * 1.0);
}

void TestMeasurePublishing::linderoLengths()
{
    const Lot lot = makeLot();
    QMap<QString, LinderoInfo> map;
    LinderoInfo l = lindero("P2", "P4");
    SubtramoInfo ok;
    ok.start_id = "P2";
    ok.end_id = "P3";
    SubtramoInfo reversed;
    reversed.start_id = "P4";
    reversed.end_id = "P2";
    reversed.distancia = 7.0;
    l.subtramos = {ok, reversed};
    map.insert("Este", l);
    refreshLinderoLengths(lot, map, 2, {});
    const double arc = GeodeticMeasure::roundToDecimals(
        PlanarMeasure::segmentLength(lot.vertices[1], lot.vertices[2]), 2);
    QCOMPARE(map["Este"].subtramos[0].distancia, arc);
    QCOMPARE(map["Este"].distancia, arc + 120.0);
    // A sub-section whose end comes before its start along the boundary keeps its length.
    QCOMPARE(map["Este"].subtramos[1].distancia, 7.0);
}

void TestMeasurePublishing::arcLinderosAfterLoad()
{
    Project project;
    Lot arc = makeLot();
    arc.linderos.insert("Este", lindero("P2", "P3"));
    Lot straight = makeLot();
    QList<Vertex> vs = straight.vertices;
    vs[1].bulge = 0.0;
    straight.setVertices(vs);
    straight.linderos.insert("Este", lindero("P2", "P3"));
    straight.linderos["Este"].distancia = 5.0;
    project.poligonos_data = {arc, straight};
    refreshArcLinderoLengthsAfterLoad(project, 3);
    const Lot& a = project.poligonos_data[0];
    QCOMPARE(a.linderos["Este"].distancia,
             GeodeticMeasure::roundToDecimals(
                 PlanarMeasure::segmentLength(a.vertices[1], a.vertices[2]), 3));
    // Lots without arcs keep their stored lengths.
    QCOMPARE(project.poligonos_data[1].linderos["Este"].distancia, 5.0);
}

void TestMeasurePublishing::applyMode_data()
{
    QTest::addColumn<QString>("coordinateMode");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("banner");
    QTest::addColumn<bool>("indicator");
    QTest::newRow("geodesic-wgs84")
        << "utm" << 1 << "Medidas geodésicas activadas (elipsoide WGS 84)." << true;
    QTest::newRow("geodesic-local")
        << "local" << 1 << "Medidas geodésicas no disponibles en este sistema: se mide en plano."
        << false;
}

void TestMeasurePublishing::applyMode()
{
    QFETCH(QString, coordinateMode);
    QFETCH(int, mode);
    QFETCH(QString, banner);
    QFETCH(bool, indicator);
    Project project;
    project.coordinate_system_params.coordinate_mode = coordinateMode;
    project.poligonos_data.append(makeLot(50.0, 50.0));
    project.modified = false;
    QCOMPARE(applyProjectMeasureMode(project, static_cast<MeasureMode>(mode), 2), banner);
    QCOMPARE(project.measurement_mode, mode);
    QVERIFY(project.modified);
    const MeasureIndicator ind = publishMeasureContext(project);
    QCOMPARE(ind.visible, indicator);
    QCOMPARE(ind.text, QStringLiteral("Medidas: geodésico"));
    QCOMPARE(ind.toolTip, indicator ? QStringLiteral("Áreas y distancias de los lotes sobre el "
                                                     "elipsoide WGS 84.")
                                    : QString());
    const Lot& lot = project.poligonos_data[0];
    const MeasureContext ctx = projectMeasureContext(project);
    QCOMPARE(lot.report_data.area, ReportedMeasure::area(ctx, lot.vertices));
    QCOMPARE(lot.report_data.perimetro, ReportedMeasure::roundedPerimeter(ctx, lot.vertices, 2));
    QCOMPARE(reportedLotArea(project, lot), lot.report_data.area);
    QCOMPARE(bool(reportedSegmentLengthFn(project)), indicator);
    QCOMPARE(applyProjectMeasureMode(project, MeasureMode::Planar, 2),
             QStringLiteral("Medidas planas activadas."));
    QVERIFY(!ActiveMeasure::segmentLengthFn());
}

void TestMeasurePublishing::sameModeChangesNothing()
{
    Project project;
    project.poligonos_data.append(makeLot(50.0, 50.0));
    project.modified = false;
    QCOMPARE(applyProjectMeasureMode(project, MeasureMode::Planar, 2), QString());
    QVERIFY(!project.modified);
    QCOMPARE(project.poligonos_data[0].report_data.area, 50.0);
}

void TestMeasurePublishing::storedFiguresKeepZero()
{
    Project project;
    project.poligonos_data.append(makeLot(0.0, -1.0));
    QVERIFY(!applyProjectMeasureMode(project, MeasureMode::Geodesic, 2).isEmpty());
    QCOMPARE(project.poligonos_data[0].report_data.area, 0.0);
    QCOMPARE(project.poligonos_data[0].report_data.perimetro, -1.0);
}

void TestMeasurePublishing::panelWithoutActiveLot()
{
    Project project;
    project.poligonos_data.append(makeLot());
    project.active_lot_index = 3;
    const CdtPanelData data = buildCdtPanelData(project, FormatConfig());
    QVERIFY(data.rows.isEmpty());
    QCOMPARE(data.area, 0.0);
    QCOMPARE(data.perimeter, 0.0);
    QVERIFY(data.lotUuid.isEmpty());
}

void TestMeasurePublishing::panelWithActiveLot()
{
    Project project;
    project.poligonos_data.append(makeLot());
    project.active_lot_index = 0;
    project.measurement_mode = int(MeasureMode::Geodesic);
    const CdtPanelData data = buildCdtPanelData(project, FormatConfig());
    QCOMPARE(data.rows.size(), 4);
    QCOMPARE(data.lotUuid, project.poligonos_data[0].uuid);
    QCOMPARE(data.area, reportedLotArea(project, project.poligonos_data[0]));
    QCOMPARE(data.perimeter, reportedLotRoundedPerimeter(project, project.poligonos_data[0], 2));
    QVERIFY(data.perimeter <
            PlanarMeasure::roundedPerimeter(project.poligonos_data[0].vertices, 2));
}

QTEST_GUILESS_MAIN(TestMeasurePublishing)
#include "tst_measurepublishing.moc"
