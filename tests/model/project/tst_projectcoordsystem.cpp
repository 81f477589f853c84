#include "geo/coordinatesystem.h"
#include "model/project/project.h"

#include <QTest>

using namespace Corva;

namespace {

CoordSystemParams utm(int zone, char hemisphere, Datum datum, const QString& label = QString())
{
    CoordSystemParams params;
    params.zone = zone;
    params.hemisphere = QLatin1Char(hemisphere);
    params.datum = datum;
    params.datum_label = label;
    params.coordinate_mode = QStringLiteral("utm");
    return params;
}

Project wgs84Zone18South()
{
    Project project;
    project.coordinate_system_params = utm(18, 'S', Datum::WGS84, QStringLiteral("WGS 84"));
    return project;
}

GeodeticSupportPointData documentedPoint(const QString& system)
{
    GeodeticSupportPointData point;
    point.coordinate_system_name = system;
    point.has_projected = true;
    point.projected = Vec3{512345.25, 8654321.5, 100.0};
    return point;
}

} // namespace

class TstProjectCoordSystem : public QObject
{
    Q_OBJECT

private slots:
    void changeKeepsOrResetsStoredShift_data();
    void changeKeepsOrResetsStoredShift();
    void pointInProjectDatum_data();
    void pointInProjectDatum();
    void pointInOtherDatumUsesProjectDelta();
    void refusals_data();
    void refusals();
    void gnssPointNamingOnlyItsDatum_data();
    void gnssPointNamingOnlyItsDatum();
};

void TstProjectCoordSystem::changeKeepsOrResetsStoredShift_data()
{
    QTest::addColumn<CoordSystemParams>("next");
    QTest::addColumn<bool>("kept");
    QTest::newRow("labelWrittenDifferently") << utm(18, 'S', Datum::WGS84, "WGS84") << true;
    QTest::newRow("hemisphereLowerCase") << utm(18, 's', Datum::WGS84, "WGS 84") << true;
    QTest::newRow("otherZone") << utm(17, 'S', Datum::WGS84, "WGS 84") << false;
    QTest::newRow("otherHemisphere") << utm(18, 'N', Datum::WGS84, "WGS 84") << false;
    QTest::newRow("otherDatum") << utm(18, 'S', Datum::PSAD56, "PSAD 56") << false;
    CoordSystemParams local = utm(18, 'S', Datum::WGS84, "WGS 84");
    local.coordinate_mode = QStringLiteral(" LOCAL ");
    QTest::newRow("local") << local << false;
    CoordSystemParams custom = utm(18, 'S', Datum::WGS84, "WGS 84");
    custom.projected_system_id = QStringLiteral("ltm-lima");
    QTest::newRow("customProjected") << custom << false;
}

void TstProjectCoordSystem::changeKeepsOrResetsStoredShift()
{
    QFETCH(CoordSystemParams, next);
    QFETCH(bool, kept);
    Project project = wgs84Zone18South();
    project.datum_delta_e = -250.5;
    project.datum_delta_n = 370.25;
    DatumPivot pivot;
    pivot.lot_uuid = QStringLiteral("lot");
    project.datum_pivot = pivot;
    project.setCoordSystem(next);
    QCOMPARE(project.coordinate_system_params, next);
    QCOMPARE(project.datum_delta_e, kept ? -250.5 : 0.0);
    QCOMPARE(project.datum_delta_n, kept ? 370.25 : 0.0);
    QVERIFY(project.datum_pivot.has_value());
}

void TstProjectCoordSystem::pointInProjectDatum_data()
{
    QTest::addColumn<bool>("ellipsoidal");
    QTest::addColumn<bool>("orthometric");
    QTest::addColumn<double>("height");
    QTest::newRow("ellipsoidalWins") << true << true << 130.5;
    QTest::newRow("orthometric") << false << true << 120.25;
    QTest::newRow("projectedHeight") << false << false << 100.0;
}

void TstProjectCoordSystem::pointInProjectDatum()
{
    QFETCH(bool, ellipsoidal);
    QFETCH(bool, orthometric);
    QFETCH(double, height);
    const Project project = wgs84Zone18South();
    GeodeticSupportPointData point = documentedPoint(QStringLiteral("WGS 84 / UTM 18S"));
    point.has_ellipsoidal_height = ellipsoidal;
    point.ellipsoidal_height = 130.5;
    point.has_orthometric_height = orthometric;
    point.orthometric_height = 120.25;
    Vec3 position;
    QString error = QStringLiteral("stale");
    bool applied = true;
    QVERIFY(project.resolveGeodeticSupportPointForCanvas(point, &position, &error, &applied));
    QCOMPARE(position, (Vec3{512345.25, 8654321.5, height}));
    QVERIFY(error.isEmpty());
    QVERIFY(!applied);
}

void TstProjectCoordSystem::pointInOtherDatumUsesProjectDelta()
{
    // A stored conversion shift of (-250, +370) gives the project's delta (+250, -370): PSAD 56
    // coordinates of a place are its WGS 84 ones plus that. A PSAD 56 point goes the other way.
    Project project = wgs84Zone18South();
    project.datum_delta_e = -250.0;
    project.datum_delta_n = 370.0;
    const GeodeticSupportPointData point = documentedPoint(QStringLiteral("PSAD 56 / UTM 18 S"));
    Vec3 position;
    bool applied = false;
    QString error;
    QVERIFY2(project.resolveGeodeticSupportPointForCanvas(point, &position, &error, &applied),
             qPrintable(error));
    QCOMPARE(position, (Vec3{512345.25 - 250.0, 8654321.5 + 370.0, 100.0}));
    QVERIFY(applied);
}

void TstProjectCoordSystem::refusals_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("error");

    QTest::newRow("noOutput") << "noOutput"
                              << "No se indicó dónde devolver la coordenada resuelta.";
    QTest::newRow("noProjectedBeforeLocal")
        << "localNoProjected"
        << "El punto documental no tiene coordenadas proyectadas E/N válidas.";
    QTest::newRow("localProject") << "local"
                                  << "El proyecto no usa una zona UTM WGS 84/PSAD 56 compatible.";
    QTest::newRow("otherProjectDatum")
        << "sirgas"
        << "El datum actual del proyecto no admite esta materialización automática.";
    QTest::newRow("invalidZone") << "zone0"
                                 << "La zona o el hemisferio del proyecto no son válidos.";
    QTest::newRow("otherZone") << "zone17"
                               << "El punto está en UTM 17 y el proyecto en UTM 18; no se puede "
                                  "usar un Δ de datum entre zonas.";
    QTest::newRow("otherHemisphere")
        << "north"
        << "El hemisferio del punto (N) no coincide con el del proyecto (S).";
    QTest::newRow("unreadableName") << "unreadable"
                                    << "El sistema documental no identifica una proyección UTM.";
    QTest::newRow("deltaNotAvailable")
        << "zone20psad"
        << "La conversión WGS 84 ↔ PSAD 56 solo está disponible en zonas UTM 17, 18 y 19 (zona "
           "actual: 20)";
}

void TstProjectCoordSystem::refusals()
{
    QFETCH(QString, setup);
    QFETCH(QString, error);
    Project project = wgs84Zone18South();
    GeodeticSupportPointData point = documentedPoint(QStringLiteral("WGS 84 / UTM 18S"));
    Vec3 position{1.0, 2.0, 3.0};
    Vec3* output = &position;
    if (setup == QLatin1String("noOutput")) {
        output = nullptr;
    } else if (setup == QLatin1String("localNoProjected")) {
        project.coordinate_system_params.coordinate_mode = QStringLiteral("local");
        point.has_projected = false;
    } else if (setup == QLatin1String("local")) {
        project.coordinate_system_params.coordinate_mode = QStringLiteral("Local");
    } else if (setup == QLatin1String("sirgas")) {
        project.coordinate_system_params.datum_label = QStringLiteral("SIRGAS 2000");
    } else if (setup == QLatin1String("zone0")) {
        project.coordinate_system_params.zone = 0;
    } else if (setup == QLatin1String("zone17")) {
        point.coordinate_system_name = QStringLiteral("WGS 84 / UTM 17S");
    } else if (setup == QLatin1String("north")) {
        point.coordinate_system_name = QStringLiteral("WGS 84 / UTM 18N");
    } else if (setup == QLatin1String("unreadable")) {
        point.coordinate_system_name = QStringLiteral("WGS 84");
    } else if (setup == QLatin1String("zone20psad")) {
        project.coordinate_system_params.zone = 20;
        point.coordinate_system_name = QStringLiteral("PSAD 56 / UTM 20S");
    }
    QString message;
    bool applied = true;
    QVERIFY(!project.resolveGeodeticSupportPointForCanvas(point, output, &message, &applied));
    QCOMPARE(message, error);
    QVERIFY(!applied);
    QCOMPARE(position, (Vec3{1.0, 2.0, 3.0}));
}

void TstProjectCoordSystem::gnssPointNamingOnlyItsDatum_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<double>("offsetDeg");
    QTest::addColumn<bool>("placed");
    QTest::newRow("baseAgreeing") << "gnss_base" << 1e-6 << true;
    QTest::newRow("headerAgreeing") << " GNSS_HEADER " << 0.0 << true;
    QTest::newRow("baseDisagreeing") << "gnss_base" << 1e-4 << false;
    QTest::newRow("importNeverInferred") << "gnss_import" << 0.0 << false;
}

void TstProjectCoordSystem::gnssPointNamingOnlyItsDatum()
{
    QFETCH(QString, source);
    QFETCH(double, offsetDeg);
    QFETCH(bool, placed);
    const Project project = wgs84Zone18South();
    GeodeticSupportPointData point = documentedPoint(QStringLiteral("WGS 84"));
    point.source_type = source;
    double latitude = 0.0;
    double longitude = 0.0;
    CoordinateSystem::utmToLatLonWGS84(point.projected.x, point.projected.y, 18, 'S', latitude,
                                       longitude);
    point.has_geographic = true;
    point.latitude = latitude + offsetDeg;
    point.longitude = longitude;

    Vec3 position;
    QString error;
    QCOMPARE(project.resolveGeodeticSupportPointForCanvas(point, &position, &error), placed);
    if (placed) {
        QCOMPARE(position, point.projected);
    } else {
        QCOMPARE(error, QStringLiteral("El sistema documental no identifica una proyección UTM."));
    }
}

QTEST_APPLESS_MAIN(TstProjectCoordSystem)
#include "tst_projectcoordsystem.moc"
