#include "geo/localsitecalibration.h"

#include <QtTest>

#include <cmath>

using namespace Corva;
using Role = Corva::LocalCalibrationPointRole;
using Model = Corva::LocalCalibrationVerticalModel;

Q_DECLARE_METATYPE(Corva::LocalCalibrationVerticalModel)

namespace {

// Local grid: rotated 30° counter-clockwise, scale 1.0002, origin (1000, 2000) at UTM
// (300000, 8600000); local heights 2.5 m above the GNSS heights plus a slope.
Vec3 localOf(const Vec3& utm, double scale = 1.0002, double rotDeg = 30.0)
{
    const double t = rotDeg * M_PI / 180.0;
    const double a = scale * std::cos(t), b = scale * std::sin(t);
    const double dE = utm.x - 300000.0, dN = utm.y - 8600000.0;
    return Vec3{1000.0 + a * dE - b * dN, 2000.0 + b * dE + a * dN,
                utm.z + 2.5 + 0.001 * dE - 0.002 * dN};
}

LocalCalibrationPointPair pair(const QString& id, const Vec3& utm, Role role = Role::Control,
                               bool height = true)
{
    LocalCalibrationPointPair p;
    p.id = id;
    p.utm = utm;
    p.local = localOf(utm);
    p.has_height = height;
    p.role = role;
    return p;
}

const QString kTwoControls = QStringLiteral(
    "El ajuste horizontal usa solo dos controles: no existe redundancia para detectar errores.");
const QString kNoCheck = QStringLiteral("No hay puntos independientes de comprobación; los "
                                        "residuales de control no validan por sí solos la "
                                        "exactitud externa.");

} // namespace

class TestLocalSiteCalibration : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void twoControlsFitExactly();
    void oneControlIsATranslation();
    void excludedPairsWithNan();
    void coincidentControls();
    void heldValues_data();
    void heldValues();
    void verticalModels_data();
    void verticalModels();
    void feetAgainstMetres();
    void alarms_data();
    void alarms();
    void azimuthOfAHalfTurn();
    void roundTripConversion();
    void failedResultGivesZeros();
    void pairJson();
    void calibrationJson_data();
    void calibrationJson();
    void calibrationJsonRoundTrip();
    void idTexts_data();
    void idTexts();
    void minimumNormSolver_data();
    void minimumNormSolver();
};

void TestLocalSiteCalibration::defaults()
{
    const LocalSiteCalibration c;
    QCOMPARE(c.name, QStringLiteral("Calibración local"));
    QCOMPARE(c.utm_zone, 18);
    QCOMPARE(c.hemisphere, QChar(u'S'));
    QCOMPARE(c.datum_label, QStringLiteral("WGS 84"));
    QCOMPARE(c.fix_horizontal_scale, false);
    QCOMPARE(c.fixed_horizontal_scale, 1.0);
    QCOMPARE(c.fix_horizontal_rotation, false);
    QCOMPARE(c.fixed_horizontal_rotation_degrees, 0.0);
    QCOMPARE(c.vertical_model, Model::None);
    QCOMPARE(c.use_project_height, false);
    QCOMPARE(c.project_height_m, 0.0);
    QCOMPARE(c.horizontal_residual_tolerance_m, 0.1);
    QCOMPARE(c.vertical_residual_tolerance_m, 0.1);
    QVERIFY(c.pairs.isEmpty());
    QCOMPARE(c.solve().error,
             QStringLiteral("Se requiere al menos un par usado como control horizontal."));
}

void TestLocalSiteCalibration::twoControlsFitExactly()
{
    LocalSiteCalibration c;
    c.pairs = {pair("A", {300000, 8600000, 100}), pair("B", {300150, 8600080, 104})};
    const LocalSiteCalibrationResult r = c.solve();
    QVERIFY(r.ok);
    QCOMPARE(r.utmOrigin, QPointF(300000, 8600000));
    QVERIFY(std::abs(r.scale - 1.0002) < 1e-12);
    QVERIFY(std::abs(r.rotationDegrees - 30.0) < 1e-9);
    QVERIFY(std::abs(r.azimuthDifferenceDegrees + 30.0) < 1e-9);
    QCOMPARE(r.residuals.size(), 2);
    for (const auto& row : r.residuals)
        QVERIFY(row.horizontalError < 1e-9);
    QCOMPARE(r.warnings, kTwoControls + u'\n' + kNoCheck);
    QCOMPARE(r.horizontalControlCount, 2);
}

void TestLocalSiteCalibration::oneControlIsATranslation()
{
    LocalSiteCalibration c;
    c.pairs = {pair("A", {300500, 8600200, 50})};
    const LocalSiteCalibrationResult r = c.solve();
    QVERIFY(r.ok);
    QCOMPARE(r.scale, 1.0);
    QCOMPARE(r.rotationDegrees, 0.0);
    QVERIFY(r.singleControlDefaults);
    QVERIFY(r.scaleFixed);
    QVERIFY(r.rotationFixed);
    const Vec3 l = r.toLocal(c.pairs[0].utm, false);
    QCOMPARE(l.x, c.pairs[0].local.x);
    QCOMPARE(l.y, c.pairs[0].local.y);
}

void TestLocalSiteCalibration::excludedPairsWithNan()
{
    LocalSiteCalibration c;
    c.pairs = {pair("A", {300000, 8600000, 0}), pair("B", {300100, 8600000, 0})};
    LocalCalibrationPointPair bad = pair("X9", {qQNaN(), 8600000, 0}, Role::Excluded);
    bad.vertical_role = Role::Excluded;
    c.pairs.append(bad);
    QVERIFY(c.solve().ok);
    c.pairs.last().vertical_role = Role::Control;
    const LocalSiteCalibrationResult r = c.solve();
    QVERIFY(!r.ok);
    QCOMPARE(r.error, QStringLiteral("El par X9 contiene coordenadas no numéricas o no finitas."));
    c.pairs.last().id = QStringLiteral("  ");
    QCOMPARE(c.solve().error,
             QStringLiteral("El par sin nombre contiene coordenadas no numéricas o no finitas."));
}

void TestLocalSiteCalibration::coincidentControls()
{
    LocalSiteCalibration c;
    c.pairs = {pair("A", {300000, 8600000, 0}), pair("B", {300000, 8600000, 0})};
    QCOMPARE(c.solve().error, QStringLiteral("Los controles UTM no tienen separación suficiente "
                                             "para definir escala o rotación."));
    c.fix_horizontal_scale = true;
    c.fix_horizontal_rotation = true;
    c.fixed_horizontal_rotation_degrees = 30.0;
    const LocalSiteCalibrationResult r = c.solve();
    QVERIFY(r.ok);
    QVERIFY(std::abs(r.rotationDegrees - 30.0) < 1e-12);
}

void TestLocalSiteCalibration::heldValues_data()
{
    QTest::addColumn<bool>("fixScale");
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("fixRot");
    QTest::addColumn<double>("rot");
    QTest::addColumn<QString>("error");
    QTest::addColumn<double>("gotScale");
    QTest::addColumn<double>("gotRot");
    QTest::newRow("scale-held") << true << 1.0 << false << 0.0 << "" << 1.0 << 30.0;
    QTest::newRow("rotation-held") << false << 1.0 << true << 30.0 << "" << 1.0002 << 30.0;
    QTest::newRow("scale-zero") << true << 0.0 << false << 0.0
                                << "La escala horizontal fijada debe ser positiva y finita." << 0.0
                                << 0.0;
    QTest::newRow("rotation-nan") << false << 1.0 << true << qQNaN()
                                  << "La rotación horizontal fijada no es válida." << 0.0 << 0.0;
    QTest::newRow("rotation-opposite")
        << false << 1.0 << true << 210.0
        << "La geometría no permite determinar una escala positiva con la rotación fijada." << 0.0
        << 0.0;
}

void TestLocalSiteCalibration::heldValues()
{
    QFETCH(bool, fixScale);
    QFETCH(double, scale);
    QFETCH(bool, fixRot);
    QFETCH(double, rot);
    QFETCH(QString, error);
    QFETCH(double, gotScale);
    QFETCH(double, gotRot);
    LocalSiteCalibration c;
    c.pairs = {pair("A", {300000, 8600000, 0}), pair("B", {300150, 8600080, 0}),
               pair("C", {299900, 8600200, 0})};
    c.fix_horizontal_scale = fixScale;
    c.fixed_horizontal_scale = scale;
    c.fix_horizontal_rotation = fixRot;
    c.fixed_horizontal_rotation_degrees = rot;
    const LocalSiteCalibrationResult r = c.solve();
    QCOMPARE(r.error, error);
    QCOMPARE(r.ok, error.isEmpty());
    if (!r.ok)
        return;
    QVERIFY(std::abs(r.scale - gotScale) < 1e-9);
    QVERIFY(std::abs(r.rotationDegrees - gotRot) < 1e-9);
    QCOMPARE(r.scaleFixed, fixScale);
    QCOMPARE(r.rotationFixed, fixRot);
}

void TestLocalSiteCalibration::verticalModels_data()
{
    QTest::addColumn<Model>("requested");
    QTest::addColumn<int>("controls");
    QTest::addColumn<bool>("collinear");
    QTest::addColumn<Model>("applied");
    QTest::addColumn<QString>("advisory");
    const QString three =
        "El plano vertical usa exactamente tres controles y no tiene redundancia; "
        "use cuatro o más para comprobarlo.";
    const QString line = "El plano vertical solo observa pendiente en una dirección (dos puntos o "
                         "controles alineados); no extrapole fuera de esa línea.";
    QTest::newRow("auto-2-offset") << Model::Automatic << 2 << false << Model::Offset << "";
    QTest::newRow("auto-3-plane") << Model::Automatic << 3 << false << Model::InclinedPlane
                                  << three;
    QTest::newRow("auto-3-collinear")
        << Model::Automatic << 3 << true << Model::InclinedPlane << line;
    QTest::newRow("plane-1") << Model::InclinedPlane << 1 << false << Model::Offset
                             << "Con una sola cota el plano vertical se reduce a un desplazamiento "
                                "constante.";
    QTest::newRow("plane-4") << Model::InclinedPlane << 4 << false << Model::InclinedPlane << "";
    QTest::newRow("offset-4") << Model::Offset << 4 << false << Model::Offset << "";
}

void TestLocalSiteCalibration::verticalModels()
{
    QFETCH(Model, requested);
    QFETCH(int, controls);
    QFETCH(bool, collinear);
    QFETCH(Model, applied);
    QFETCH(QString, advisory);
    const QList<Vec3> spots =
        collinear ? QList<Vec3>{{300000, 8600000, 10}, {300100, 8600100, 12}, {300200, 8600200, 15}}
                  : QList<Vec3>{{300000, 8600000, 10},
                                {300100, 8600000, 12},
                                {300000, 8600120, 15},
                                {300130, 8600140, 11}};
    LocalSiteCalibration c;
    c.vertical_model = requested;
    for (int i = 0; i < controls; ++i)
        c.pairs.append(pair(QStringLiteral("P%1").arg(i), spots.at(i)));
    const LocalSiteCalibrationResult r = c.solve();
    QVERIFY(r.ok);
    QVERIFY(r.verticalApplied);
    QCOMPARE(r.requestedVerticalModel, requested);
    QCOMPARE(r.verticalModel, applied);
    QCOMPARE(r.verticalOrigin, QPointF(spots[0].x, spots[0].y));
    if (!advisory.isEmpty())
        QVERIFY2(r.warnings.split(u'\n').contains(advisory), qPrintable(r.warnings));
    if (applied == Model::InclinedPlane && !collinear) {
        // The local heights follow an exact plane: the fit reproduces it.
        QVERIFY(std::abs(r.verticalSlopeE - 0.001) < 1e-9);
        QVERIFY(std::abs(r.verticalSlopeN + 0.002) < 1e-9);
        QVERIFY(std::abs(r.verticalOffset - 2.5) < 1e-9);
        QVERIFY(r.maxVerticalControl < 1e-9);
    }
    if (collinear) {
        // Along the line the slope is observed: residuals vanish there too.
        QVERIFY(r.maxVerticalControl < 1e-9);
    }
}

void TestLocalSiteCalibration::feetAgainstMetres()
{
    LocalSiteCalibration c;
    const QList<Vec3> spots{{300000, 8600000, 0}, {300100, 8600000, 0}, {300000, 8600100, 0}};
    for (int i = 0; i < 3; ++i) {
        LocalCalibrationPointPair p;
        p.id = QString::number(i);
        p.utm = spots[i];
        p.local = Vec3{(spots[i].x - 300000) / 0.3048, (spots[i].y - 8600000) / 0.3048, 0};
        c.pairs.append(p);
    }
    const LocalSiteCalibrationResult r = c.solve();
    QVERIFY(r.ok);
    QVERIFY(std::abs(r.scale - 1 / 0.3048) < 1e-9);
    QVERIFY(std::abs(r.inverseScale - 0.3048) < 1e-12);
    QVERIFY(r.warnings.contains(QStringLiteral("se aleja más de 0,5 % de la unidad")));
}

void TestLocalSiteCalibration::alarms_data()
{
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<bool>("alarm");
    QTest::newRow("tolerance-0-disabled") << 0.0 << false;
    QTest::newRow("below-residual") << 0.01 << true;
    QTest::newRow("above-residual") << 0.5 << false;
}

void TestLocalSiteCalibration::alarms()
{
    QFETCH(double, tolerance);
    QFETCH(bool, alarm);
    LocalSiteCalibration c;
    c.horizontal_residual_tolerance_m = tolerance;
    c.pairs = {pair("A", {300000, 8600000, 0}), pair("B", {300100, 8600000, 0}),
               pair("C", {300000, 8600100, 0}), pair("D", {300100, 8600100, 0})};
    c.pairs[3].local.x += 0.2; // a blunder of 20 cm on one control
    const LocalSiteCalibrationResult r = c.solve();
    QVERIFY(r.ok);
    QVERIFY(r.maxHorizontalControl > 0.05);
    const QString text = QStringLiteral("El residual horizontal máximo (%1 m) supera la alarma "
                                        "configurada (%2 m).")
                             .arg(QString::number(r.maxHorizontalControl, 'f', 4),
                                  QString::number(tolerance, 'f', 4));
    QCOMPARE(r.warnings.split(u'\n').contains(text), alarm);
}

void TestLocalSiteCalibration::azimuthOfAHalfTurn()
{
    LocalSiteCalibration c;
    LocalCalibrationPointPair a, b;
    a.utm = Vec3{300000, 8600000, 0};
    a.local = Vec3{0, 0, 0};
    b.utm = Vec3{300100, 8600000, 0};
    b.local = Vec3{-100, 0, 0};
    c.pairs = {a, b};
    const LocalSiteCalibrationResult r = c.solve();
    QVERIFY(r.ok);
    QCOMPARE(r.rotationDegrees, 180.0);
    QCOMPARE(r.azimuthDifferenceDegrees, 180.0);
}

void TestLocalSiteCalibration::roundTripConversion()
{
    LocalSiteCalibration c;
    c.vertical_model = Model::InclinedPlane;
    c.pairs = {pair("A", {300000, 8600000, 10}), pair("B", {300100, 8600000, 12}),
               pair("C", {300000, 8600120, 15}), pair("D", {300130, 8600140, 11}, Role::Check)};
    const LocalSiteCalibrationResult r = c.solve();
    QVERIFY(r.ok);
    QCOMPARE(r.horizontalCheckCount, 1);
    QCOMPARE(r.verticalCheckCount, 1);
    const Vec3 start{300321.5, 8599876.25, 87.5};
    const Vec3 local = r.toLocal(start, true);
    const Vec3 expected = localOf(start);
    QVERIFY(std::abs(local.x - expected.x) < 1e-6);
    QVERIFY(std::abs(local.z - expected.z) < 1e-6);
    const Vec3 back = r.toUtm(local, true);
    QVERIFY(std::abs(back.x - start.x) < 1e-7);
    QVERIFY(std::abs(back.y - start.y) < 1e-7);
    QVERIFY(std::abs(back.z - start.z) < 1e-7);
    // Without the flag the height passes unchanged.
    QCOMPARE(r.toLocal(start, false).z, start.z);
}

void TestLocalSiteCalibration::failedResultGivesZeros()
{
    const LocalSiteCalibrationResult r = LocalSiteCalibration().solve();
    QVERIFY(!r.ok);
    QCOMPARE(r.toLocal(Vec3{1, 2, 3}, true), Vec3{});
    QCOMPARE(r.toUtm(Vec3{1, 2, 3}, true), Vec3{});
}

void TestLocalSiteCalibration::pairJson()
{
    const QJsonObject in =
        QJsonDocument::fromJson(R"({"id":"P1","utm":[1,2],"local":[3,4,5],"role":"Comprobación"})")
            .object();
    const LocalCalibrationPointPair p = LocalCalibrationPointPair::fromJson(in);
    QCOMPARE(p.role, Role::Check);
    QVERIFY(!p.vertical_role.has_value());
    QVERIFY(!p.has_height); // only one of the arrays has a height
    QCOMPARE(p.local.z, 5.0);
    const QJsonObject out = p.toJson();
    QCOMPARE(out.value("vertical_role").toString(), QStringLiteral("check"));
    QCOMPARE(out.value("role").toString(), QStringLiteral("check"));
    const LocalCalibrationPointPair back = LocalCalibrationPointPair::fromJson(out);
    QCOMPARE(back.effectiveVerticalRole(), Role::Check);
    QCOMPARE(back.utm, p.utm);
}

void TestLocalSiteCalibration::calibrationJson_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("zone");
    QTest::addColumn<QChar>("hemisphere");
    QTest::addColumn<double>("tolerance");
    QTest::newRow("zone75") << R"({"utm_zone":75})" << 60 << QChar(u'S') << 0.1;
    QTest::newRow("zone0") << R"({"utm_zone":0})" << 1 << QChar(u'S') << 0.1;
    QTest::newRow("zone7.5") << R"({"utm_zone":7.5})" << 18 << QChar(u'S') << 0.1;
    QTest::newRow("north") << R"({"hemisphere":" north "})" << 18 << QChar(u'N') << 0.1;
    QTest::newRow("x-is-south") << R"({"hemisphere":"x"})" << 18 << QChar(u'S') << 0.1;
    QTest::newRow("negative-tolerance")
        << R"({"horizontal_residual_tolerance_m":-3})" << 18 << QChar(u'S') << 0.0;
}

void TestLocalSiteCalibration::calibrationJson()
{
    QFETCH(QString, json);
    QFETCH(int, zone);
    QFETCH(QChar, hemisphere);
    QFETCH(double, tolerance);
    const LocalSiteCalibration c =
        LocalSiteCalibration::fromJson(QJsonDocument::fromJson(json.toUtf8()).object());
    QCOMPARE(c.utm_zone, zone);
    QCOMPARE(c.hemisphere, hemisphere);
    QCOMPARE(c.horizontal_residual_tolerance_m, tolerance);
    QCOMPARE(c.name, QStringLiteral("Calibración local"));
}

void TestLocalSiteCalibration::calibrationJsonRoundTrip()
{
    // Every setting away from its default, so that a key written under one name and read
    // under another loses the value.
    LocalSiteCalibration c;
    c.name = QStringLiteral("Obra Chilca");
    c.utm_zone = 17;
    c.hemisphere = u'N';
    c.datum_label = QStringLiteral("PSAD 56");
    c.fix_horizontal_scale = true;
    c.fixed_horizontal_scale = 0.99975;
    c.fix_horizontal_rotation = true;
    c.fixed_horizontal_rotation_degrees = -12.5;
    c.vertical_model = Model::InclinedPlane;
    c.use_project_height = true;
    c.project_height_m = 2450.5;
    c.horizontal_residual_tolerance_m = 0.03;
    c.vertical_residual_tolerance_m = 0.05;
    LocalCalibrationPointPair check = pair(QStringLiteral("C2"), Vec3{300500, 8600200, 12});
    check.role = Role::Check;
    check.vertical_role = Role::Excluded;
    c.pairs = {pair(QStringLiteral("P1"), Vec3{300000, 8600000, 10}), check};

    const QJsonObject o = c.toJson();
    QStringList keys = o.keys();
    keys.sort();
    QStringList expected{"name",
                         "utm_zone",
                         "hemisphere",
                         "datum_label",
                         "fix_horizontal_scale",
                         "fixed_horizontal_scale",
                         "fix_horizontal_rotation",
                         "fixed_horizontal_rotation_degrees",
                         "vertical_model",
                         "use_project_height",
                         "project_height_m",
                         "horizontal_residual_tolerance_m",
                         "vertical_residual_tolerance_m",
                         "pairs"};
    expected.sort();
    QCOMPARE(keys, expected);
    QCOMPARE(o.value("hemisphere").toString(), QStringLiteral("N"));
    QCOMPARE(o.value("vertical_model").toString(), QStringLiteral("inclined_plane"));

    const LocalSiteCalibration b = LocalSiteCalibration::fromJson(o);
    QCOMPARE(b.name, c.name);
    QCOMPARE(b.utm_zone, c.utm_zone);
    QCOMPARE(b.hemisphere, c.hemisphere);
    QCOMPARE(b.datum_label, c.datum_label);
    QCOMPARE(b.fix_horizontal_scale, c.fix_horizontal_scale);
    QCOMPARE(b.fixed_horizontal_scale, c.fixed_horizontal_scale);
    QCOMPARE(b.fix_horizontal_rotation, c.fix_horizontal_rotation);
    QCOMPARE(b.fixed_horizontal_rotation_degrees, c.fixed_horizontal_rotation_degrees);
    QCOMPARE(b.vertical_model, c.vertical_model);
    QCOMPARE(b.use_project_height, c.use_project_height);
    QCOMPARE(b.project_height_m, c.project_height_m);
    QCOMPARE(b.horizontal_residual_tolerance_m, c.horizontal_residual_tolerance_m);
    QCOMPARE(b.vertical_residual_tolerance_m, c.vertical_residual_tolerance_m);
    QCOMPARE(b.pairs.size(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(b.pairs[i].id, c.pairs[i].id);
        QCOMPARE(b.pairs[i].utm, c.pairs[i].utm);
        QCOMPARE(b.pairs[i].local, c.pairs[i].local);
        QCOMPARE(b.pairs[i].has_height, c.pairs[i].has_height);
        QCOMPARE(b.pairs[i].role, c.pairs[i].role);
        QCOMPARE(b.pairs[i].effectiveVerticalRole(), c.pairs[i].effectiveVerticalRole());
    }
}

void TestLocalSiteCalibration::idTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("model");
    QTest::newRow("gcp") << " GCP " << 0 << -1;
    QTest::newRow("comprobacion") << "comprobacion" << 1 << -1;
    QTest::newRow("omitido") << "Omitido" << 2 << -1;
    QTest::newRow("automático") << "Automático" << -1 << 1;
    QTest::newRow("plano") << "plano_inclinado" << -1 << 3;
    QTest::newRow("sin_ajuste") << "SIN_AJUSTE" << -1 << 0;
    QTest::newRow("unknown") << "otro" << -1 << -1;
}

void TestLocalSiteCalibration::idTexts()
{
    QFETCH(QString, text);
    QFETCH(int, role);
    QFETCH(int, model);
    const Role gotRole = localCalibrationPointRoleFromId(text, Role::Excluded);
    QCOMPARE(int(gotRole), role < 0 ? 2 : role);
    const Model gotModel = localCalibrationVerticalModelFromId(text, Model::Offset);
    QCOMPARE(int(gotModel), model < 0 ? 2 : model);
    QCOMPARE(localCalibrationVerticalModelId(static_cast<Model>(7)), QStringLiteral("offset"));
    QCOMPARE(localCalibrationPointRoleId(static_cast<Role>(9)), QStringLiteral("control"));
}

void TestLocalSiteCalibration::minimumNormSolver_data()
{
    QTest::addColumn<double>("sxx");
    QTest::addColumn<double>("sxy");
    QTest::addColumn<double>("syy");
    QTest::addColumn<double>("rx");
    QTest::addColumn<double>("ry");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("rankDeficient");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::newRow("full-rank") << 2.0 << 0.0 << 4.0 << 2.0 << 8.0 << true << false << 1.0 << 2.0;
    // Rank one along (1, 1): minimum-norm solution splits the component equally.
    QTest::newRow("rank-one") << 1.0 << 1.0 << 1.0 << 2.0 << 2.0 << true << true << 1.0 << 1.0;
    QTest::newRow("empty") << 0.0 << 0.0 << 0.0 << 1.0 << 1.0 << false << false << 0.0 << 0.0;
}

void TestLocalSiteCalibration::minimumNormSolver()
{
    QFETCH(double, sxx);
    QFETCH(double, sxy);
    QFETCH(double, syy);
    QFETCH(double, rx);
    QFETCH(double, ry);
    QFETCH(bool, ok);
    QFETCH(bool, rankDeficient);
    QFETCH(double, x);
    QFETCH(double, y);
    double gx = 0, gy = 0;
    bool rd = false;
    QCOMPARE(solveSymmetric2x2MinimumNorm(sxx, sxy, syy, rx, ry, gx, gy, rd), ok);
    if (!ok)
        return;
    QCOMPARE(rd, rankDeficient);
    QVERIFY(std::abs(gx - x) < 1e-12);
    QVERIFY(std::abs(gy - y) < 1e-12);
}

QTEST_GUILESS_MAIN(TestLocalSiteCalibration)
#include "tst_localsitecalibration.moc"
