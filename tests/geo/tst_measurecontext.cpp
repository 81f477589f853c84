#include "geo/activemeasure.h"
#include "geo/injectedmeasure.h"
#include "geo/measurecontext.h"
#include "geo/reportedmeasure.h"

#include <QtTest>

#include <cmath>
#include <future>
#include <thread>

using namespace Corva;

namespace {

Vertex vx(double x, double y, double bulge = 0.0)
{
    Vertex v;
    v.pos = Vec3{x, y, 0.0};
    v.bulge = bulge;
    return v;
}

CoordSystemParams system(const QString& mode, int zone, QChar h, const QString& label = {},
                         const QString& projected = {})
{
    CoordSystemParams p;
    p.coordinate_mode = mode;
    p.zone = zone;
    p.hemisphere = h;
    p.datum_label = label;
    p.projected_system_id = projected;
    return p;
}

QList<Vertex> lot()
{
    return {vx(300000, 8600000), vx(300120, 8600000, 0.2), vx(300120, 8600090),
            vx(300000, 8600090)};
}

} // namespace

class TestMeasureContext : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void forCoordSystem_data();
    void forCoordSystem();
    void defaultJsonHasFourKeys();
    void jsonRoundTrip();
    void fromJsonTolerance_data();
    void fromJsonTolerance();
    void planarUnlessGeodesicAndUsable();
    void planarFigures();
    void halfEvenRoundingOfPerimeter();
    void twoVertexRings();
    void publishInstallsFunctions();
    void pinSurvivesPublication();
    void nestedPins();
};

void TestMeasureContext::cleanup()
{
    ActiveMeasure::publish(MeasureContext());
}

void TestMeasureContext::forCoordSystem_data()
{
    QTest::addColumn<CoordSystemParams>("params");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("ellipsoid");
    QTest::addColumn<double>("falseNorthing");
    QTest::newRow("local-blanks") << system(" LoCaL ", 18, u'S') << false
                                  << "El proyecto está en un sistema local: no hay proyección con "
                                     "la que medir sobre el elipsoide."
                                  << "" << 0.0;
    QTest::newRow("zone0") << system("utm", 0, u'S') << false
                           << "La zona UTM del proyecto no es válida."
                           << "" << 0.0;
    QTest::newRow("zone61") << system("utm", 61, u'S') << false
                            << "La zona UTM del proyecto no es válida."
                            << "" << 0.0;
    QTest::newRow("unknown-datum") << system("utm", 18, u'S', "Datum Lunar") << false
                                   << "No hay un elipsoide configurado para el datum Datum Lunar."
                                   << "" << 0.0;
    QTest::newRow("unknown-system") << system("utm", 18, u'S', {}, "XX-1") << false
                                    << "El sistema proyectado «XX-1» no está en el catálogo."
                                    << "" << 0.0;
    QTest::newRow("wgs84-18S") << system("utm", 18, u'S') << true << ""
                               << "WGS 84" << 1e7;
    QTest::newRow("hemisphere-n-lower") << system("utm", 18, u'n') << true << ""
                                        << "WGS 84" << 0.0;
    QTest::newRow("hemisphere-x-is-south") << system("utm", 18, u'x') << true << ""
                                           << "WGS 84" << 1e7;
    QTest::newRow("psad56") << system("utm", 17, u'S', "PSAD 56") << true << ""
                            << "International 1924" << 1e7;
    QTest::newRow("ctm12-own-datum-unknown")
        << system("utm", 18, u'S', "Datum Lunar", "CO-CTM12") << true << ""
        << "MAGNA-SIRGAS 2018" << 2e6;
    QTest::newRow("ctm12-sirgas") << system("utm", 18, u'S', "SIRGAS", "CO-CTM12") << true << ""
                                  << "GRS 1980" << 2e6;
}

void TestMeasureContext::forCoordSystem()
{
    QFETCH(CoordSystemParams, params);
    QFETCH(bool, usable);
    QFETCH(QString, reason);
    QFETCH(QString, ellipsoid);
    QFETCH(double, falseNorthing);
    const MeasureContext ctx = MeasureContext::forCoordSystem(params, MeasureMode::Geodesic);
    QCOMPARE(ctx.usable, usable);
    QCOMPARE(ctx.unusable_reason, reason);
    QCOMPARE(ctx.ellipsoid_name, ellipsoid);
    QCOMPARE(ctx.measuresGeodesically(), usable);
    if (usable)
        QCOMPARE(ctx.projection.tm.falseNorthing, falseNorthing);
    const QJsonObject json = ctx.toJson();
    QCOMPARE(json.value("usable").toBool(), usable);
    QCOMPARE(json.contains("tm"), usable);
    QCOMPARE(json.value("unusable_reason").toString(), reason);
}

void TestMeasureContext::defaultJsonHasFourKeys()
{
    const QJsonObject json = MeasureContext().toJson();
    QCOMPARE(json.size(), 4);
    QCOMPARE(json.value("mode").toString(), QStringLiteral("planar"));
    QCOMPARE(json.value("usable").toBool(true), false);
    QCOMPARE(json.value("ellipsoid_name").toString("x"), QString());
    QCOMPARE(json.value("edge_model").toString(), QStringLiteral("shape_preserving"));
}

void TestMeasureContext::jsonRoundTrip()
{
    MeasureContext ctx =
        MeasureContext::forCoordSystem(system("utm", 19, u'S', "PSAD 56"), MeasureMode::Geodesic);
    ctx.edge_model = GeodeticMeasure::EdgeModel::GeodesicBetweenVertices;
    const MeasureContext back = MeasureContext::fromJson(ctx.toJson());
    QCOMPARE(back.toJson(), ctx.toJson());
    QVERIFY(back.projection == ctx.projection);
    QCOMPARE(back.edge_model, GeodeticMeasure::EdgeModel::GeodesicBetweenVertices);
}

void TestMeasureContext::fromJsonTolerance_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("geodesic");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<bool>("betweenVertices");
    QTest::addColumn<double>("k0");
    const QString full =
        R"("ellipsoid":{"a":6378137,"f":0.0033528106647474805},)"
        R"("tm":{"lat0":0,"lon0":-75,"k0":0.9996,"false_e":500000,"false_n":10000000})";
    QTest::newRow("mode-capitals-blanks")
        << R"({"mode":" GEODESIC "})" << true << false << false << 1.0;
    QTest::newRow("edge-model-capitals")
        << R"({"edge_model":"GEODESIC_BETWEEN_VERTICES"})" << false << false << false << 1.0;
    QTest::newRow("edge-model-exact")
        << R"({"edge_model":"geodesic_between_vertices"})" << false << false << true << 1.0;
    QTest::newRow("usable-empty-tm")
        << R"({"usable":true,"ellipsoid":{"a":6378137,"f":0.003},"tm":{}})" << false << false
        << false << 1.0;
    QTest::newRow("usable-full") << QString(R"({"mode":"geodesic","usable":true,%1})").arg(full)
                                 << true << true << false << 0.9996;
    QTest::newRow("usable-missing-k0")
        << R"({"usable":true,"ellipsoid":{"a":6378137,"f":0.003},"tm":{"lon0":-75}})" << false
        << false << false << 0.0;
    QTest::newRow("not-usable-ignores-projection")
        << QString(R"({"usable":false,%1})").arg(full) << false << false << false << 1.0;
}

void TestMeasureContext::fromJsonTolerance()
{
    QFETCH(QString, json);
    QFETCH(bool, geodesic);
    QFETCH(bool, usable);
    QFETCH(bool, betweenVertices);
    QFETCH(double, k0);
    const MeasureContext ctx =
        MeasureContext::fromJson(QJsonDocument::fromJson(json.toUtf8()).object());
    QCOMPARE(ctx.mode == MeasureMode::Geodesic, geodesic);
    QCOMPARE(ctx.usable, usable);
    QCOMPARE(ctx.edge_model == GeodeticMeasure::EdgeModel::GeodesicBetweenVertices,
             betweenVertices);
    QCOMPARE(ctx.projection.tm.scaleFactor, k0);
}

void TestMeasureContext::planarUnlessGeodesicAndUsable()
{
    const CoordSystemParams wgs = system("utm", 18, u'S');
    const MeasureContext planar = MeasureContext::forCoordSystem(wgs, MeasureMode::Planar);
    QVERIFY(planar.usable);
    QVERIFY(!planar.measuresGeodesically());
    const MeasureContext geo = MeasureContext::forCoordSystem(wgs, MeasureMode::Geodesic);
    const MeasureContext unusable =
        MeasureContext::forCoordSystem(system("local", 18, u'S'), MeasureMode::Geodesic);
    const QList<Vertex> ring = lot();
    QCOMPARE(ReportedMeasure::area(planar, ring), PlanarMeasure::area(ring));
    QCOMPARE(ReportedMeasure::area(unusable, ring), PlanarMeasure::area(ring));
    QCOMPARE(ReportedMeasure::perimeter(planar, ring), PlanarMeasure::perimeter(ring));
    // 200 km from the central meridian the scale factor is about 1.000093: the ellipsoid area
    // is the grid area divided by its square.
    const double ga = ReportedMeasure::area(geo, ring);
    QVERIFY(ga < PlanarMeasure::area(ring) * 0.99983);
    QVERIFY(ga > PlanarMeasure::area(ring) * 0.99979);
    QVERIFY(!ReportedMeasure::segmentLengthFunction(planar));
    QVERIFY(!ReportedMeasure::ringAreaFunction(unusable));
    QCOMPARE(ReportedMeasure::segmentLengthFunction(geo)(ring[1], ring[2]),
             ReportedMeasure::segmentLength(geo, ring[1], ring[2]));
}

void TestMeasureContext::planarFigures()
{
    const MeasureContext ctx;
    // Bulge below 1e-10 is a straight side.
    QCOMPARE(ReportedMeasure::segmentLength(ctx, vx(0, 0, 5e-11), vx(3, 4)), 5.0);
    // A half circle of chord 10.
    QVERIFY(std::abs(ReportedMeasure::segmentLength(ctx, vx(0, 0, 1.0), vx(10, 0)) - 5 * M_PI) <
            1e-12);
    // A counter-clockwise 10 × 10 square whose bottom side is a half circle bulging outwards
    // (a positive bulge turns counter-clockwise from (0,0) to (10,0), through (5,−5)).
    const QList<Vertex> ring{vx(0, 0, 1.0), vx(10, 0), vx(10, 10), vx(0, 10)};
    QVERIFY(std::abs(ReportedMeasure::area(ctx, ring) - (100.0 + 12.5 * M_PI)) < 1e-9);
    QVERIFY(std::abs(ReportedMeasure::perimeter(ctx, ring) - (30.0 + 5 * M_PI)) < 1e-9);
    QList<Vertex> bad = ring;
    bad[2].pos.x = qInf();
    QCOMPARE(ReportedMeasure::area(ctx, bad), 0.0);
    QCOMPARE(ReportedMeasure::perimeter(ctx, bad), 0.0);
}

void TestMeasureContext::halfEvenRoundingOfPerimeter()
{
    const MeasureContext ctx;
    const Vertex a = vx(0, 0);
    const Vertex b = vx(2.005, 0);
    QCOMPARE(ReportedMeasure::roundedSegmentLength(ctx, a, b, 2), 2.0);
    // Two vertices: twice the rounded distance.
    QCOMPARE(ReportedMeasure::roundedPerimeter(ctx, {a, b}, 2), 4.0);
    QCOMPARE(InjectedMeasure::roundedPerimeter({a, b}, 2), 4.0);
    QCOMPARE(InjectedMeasure::roundedPerimeter({a}, 2), 0.0);
}

void TestMeasureContext::twoVertexRings()
{
    const MeasureContext ctx;
    const QList<Vertex> flat{vx(0, 0), vx(8, 0)};
    QCOMPARE(ReportedMeasure::perimeter(ctx, flat), 0.0);
    QCOMPARE(ReportedMeasure::area(ctx, flat), 0.0);
    const QList<Vertex> circle{vx(0, 0, 1.0), vx(8, 0, 1.0)};
    QCOMPARE(ReportedMeasure::area(ctx, circle), 0.0);
    QVERIFY(std::abs(InjectedMeasure::ringArea(circle) - M_PI * 16.0) < 1e-9);
    QCOMPARE(InjectedMeasure::ringArea({vx(0, 0, 1.0)}), 0.0);
}

void TestMeasureContext::publishInstallsFunctions()
{
    const MeasureContext geo =
        MeasureContext::forCoordSystem(system("utm", 18, u'S'), MeasureMode::Geodesic);
    ActiveMeasure::publish(geo);
    QCOMPARE(ActiveMeasure::context().toJson(), geo.toJson());
    QVERIFY(ActiveMeasure::segmentLengthFn());
    QVERIFY(ActiveMeasure::ringAreaFn());
    const QList<Vertex> ring = lot();
    QCOMPARE(ActiveMeasure::ringArea(ring), ReportedMeasure::area(geo, ring));
    QCOMPARE(ActiveMeasure::segmentLength(ring[0], ring[1]),
             ReportedMeasure::segmentLength(geo, ring[0], ring[1]));
    QCOMPARE(ActiveMeasure::roundedPerimeter(ring, 2),
             ReportedMeasure::roundedPerimeter(geo, ring, 2));

    ActiveMeasure::publish(
        MeasureContext::forCoordSystem(system("utm", 18, u'S'), MeasureMode::Planar));
    QVERIFY(!ActiveMeasure::segmentLengthFn());
    QVERIFY(!ActiveMeasure::ringAreaFn());
    QCOMPARE(ActiveMeasure::ringArea(ring), PlanarMeasure::area(ring));
}

void TestMeasureContext::pinSurvivesPublication()
{
    const MeasureContext geo =
        MeasureContext::forCoordSystem(system("utm", 18, u'S'), MeasureMode::Geodesic);
    ActiveMeasure::publish(geo);
    std::promise<void> pinned;
    std::promise<void> republished;
    std::future<void> republishedDone = republished.get_future();
    std::future<bool> result = std::async(std::launch::async, [&]() {
        bool ok = true;
        {
            InjectedMeasure::ScopedPin pin;
            pinned.set_value();
            republishedDone.wait();
            ok = ok && bool(InjectedMeasure::current()->segmentLength);
        }
        ok = ok && !InjectedMeasure::current()->segmentLength;
        return ok;
    });
    pinned.get_future().wait();
    ActiveMeasure::publish(MeasureContext());
    QVERIFY(!InjectedMeasure::current()->segmentLength);
    republished.set_value();
    QVERIFY(result.get());
}

void TestMeasureContext::nestedPins()
{
    ActiveMeasure::publish(
        MeasureContext::forCoordSystem(system("utm", 18, u'S'), MeasureMode::Geodesic));
    const auto first = InjectedMeasure::current();
    {
        InjectedMeasure::ScopedPin outer;
        ActiveMeasure::publish(MeasureContext());
        {
            InjectedMeasure::ScopedPin inner;
            QCOMPARE(InjectedMeasure::current(), first);
        }
        QCOMPARE(InjectedMeasure::current(), first);
    }
    QVERIFY(InjectedMeasure::current() != first);
    QVERIFY(!InjectedMeasure::current()->segmentLength);
}

QTEST_GUILESS_MAIN(TestMeasureContext)
#include "tst_measurecontext.moc"
