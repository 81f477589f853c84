#include "geo/coordinatesystem.h"
#include "geo/datumtokens.h"
#include "geo/resolvedatumdelta.h"

#include <QtTest>

#include <cmath>

using namespace Corva;

Q_DECLARE_METATYPE(Corva::DatumDeltaSource)

namespace {

CoordSystemParams sys(const QString& label, int zone = 18, QChar h = u'S')
{
    CoordSystemParams p;
    p.datum_label = label;
    p.zone = zone;
    p.hemisphere = h;
    return p;
}

DatumPivot pivot(int zone = 18)
{
    DatumPivot p;
    p.lot_uuid = QStringLiteral("7d1c8f0e-0000-4000-8000-000000000001");
    p.vertex_id = QStringLiteral("P3");
    p.lot_display_name = QStringLiteral("Lote 5");
    p.ref_e = 300000.0;
    p.ref_n = 8600000.0;
    p.target_e = 300221.0;
    p.target_n = 8600367.0;
    p.from_datum = QStringLiteral("WGS84");
    p.to_datum = QStringLiteral("PSAD56");
    p.zone = zone;
    p.hemisphere = u'S';
    return p;
}

} // namespace

class TestDatumDelta : public QObject
{
    Q_OBJECT

private slots:
    void tokens_data();
    void tokens();
    void pivotValidity_data();
    void pivotValidity();
    void storedDelta();
    void tinyStoredDeltaCountsAsNone();
    void storedIgnoresPivot();
    void manualPivot();
    void pivotOfAnotherZoneFallsBackToHelmert();
    void helmertWithoutLots();
    void helmertAtCentroidIsTheFixedShift();
    void unavailable_data();
    void unavailable();
    void pivotJson();
    void pivotJsonWithoutHemisphereIsInvalid();
    void deltaJsonRoundTrip();
    void deltaJsonDemotion_data();
    void deltaJsonDemotion();
    void deltaJsonLabels_data();
    void deltaJsonLabels();
    void sourceDescriptions();
};

void TestDatumDelta::tokens_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("normalized");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("alternative");
    QTest::newRow("provisional") << "Provisional-1956"
                                 << "PSAD56"
                                 << "PSAD 56"
                                 << "WGS84";
    QTest::newRow("wgs_84") << " wgs_84 "
                            << "WGS84"
                            << "WGS 84"
                            << "PSAD56";
    QTest::newRow("sirgas") << "SIRGAS2000"
                            << "SIRGAS2000"
                            << "SIRGAS2000"
                            << "";
}

void TestDatumDelta::tokens()
{
    QFETCH(QString, token);
    QFETCH(QString, normalized);
    QFETCH(QString, label);
    QFETCH(QString, alternative);
    QCOMPARE(normalizeDatumToken(token), normalized);
    QCOMPARE(datumDisplayLabelForToken(token), label);
    QCOMPARE(alternativeDatumTokenFor(token), alternative);
    QCOMPARE(datumTokenFor(Datum::PSAD56), QStringLiteral("PSAD56"));
    QCOMPARE(datumTokenFor(Datum::WGS84), QStringLiteral("WGS84"));
}

void TestDatumDelta::pivotValidity_data()
{
    QTest::addColumn<DatumPivot>("p");
    QTest::addColumn<bool>("valid");
    QTest::newRow("complete") << pivot() << true;
    DatumPivot same = pivot();
    same.to_datum = QStringLiteral("WGS84");
    QTest::newRow("same-datums") << same << false;
    DatumPivot farEast = pivot();
    farEast.target_e = 840000.5;
    QTest::newRow("easting-outside") << farEast << false;
    DatumPivot edge = pivot();
    edge.ref_e = 160000.0;
    QTest::newRow("easting-on-bound") << edge << true;
    DatumPivot blank = pivot();
    blank.vertex_id = QStringLiteral("  ");
    QTest::newRow("blank-vertex") << blank << false;
    DatumPivot zone20 = pivot(20);
    QTest::newRow("zone20") << zone20 << false;
    DatumPivot lower = pivot();
    lower.hemisphere = u's';
    QTest::newRow("hemisphere-lower") << lower << true;
    DatumPivot sirgas = pivot();
    sirgas.to_datum = QStringLiteral("SIRGAS2000");
    QTest::newRow("not-a-pair") << sirgas << false;
    DatumPivot nan = pivot();
    nan.target_n = qQNaN();
    QTest::newRow("nan") << nan << false;
}

void TestDatumDelta::pivotValidity()
{
    QFETCH(DatumPivot, p);
    QFETCH(bool, valid);
    QCOMPARE(p.isValid(), valid);
    // An invalid pivot is ignored without a message.
    const DatumDelta d = resolveDatumDelta(sys(QString()), {}, p, 0.0, 0.0);
    QCOMPARE(d.source, valid ? DatumDeltaSource::Manual : DatumDeltaSource::Helmert);
    if (!valid)
        QVERIFY(d.reason.isEmpty());
}

void TestDatumDelta::storedDelta()
{
    const DatumDelta d = resolveDatumDelta(sys("PSAD 56"), {}, std::nullopt, 221.157, 367.564);
    QVERIFY(d.available);
    QCOMPARE(d.source, DatumDeltaSource::Stored);
    QCOMPARE(d.delta_e, -221.157);
    QCOMPARE(d.delta_n, -367.564);
    QCOMPARE(d.from_datum, QStringLiteral("PSAD56"));
    QCOMPARE(d.to_datum, QStringLiteral("WGS84"));
    QCOMPARE(d.from_label, QStringLiteral("PSAD 56"));
    QCOMPARE(d.to_label, QStringLiteral("WGS 84"));
    QVERIFY(d.reason.isEmpty());
}

void TestDatumDelta::tinyStoredDeltaCountsAsNone()
{
    const DatumDelta d = resolveDatumDelta(sys(QString()), {}, std::nullopt, 0.0000000005, 0.0);
    QCOMPARE(d.source, DatumDeltaSource::Helmert);
}

void TestDatumDelta::storedIgnoresPivot()
{
    const DatumDelta d = resolveDatumDelta(sys(QString()), {}, pivot(), 10.0, 20.0);
    QCOMPARE(d.source, DatumDeltaSource::Stored);
    QCOMPARE(d.reason, QStringLiteral("El proyecto ya fue convertido; el pivote manual no se usa "
                                      "(el alterno es la inversa exacta de esa conversión)"));
}

void TestDatumDelta::manualPivot()
{
    const DatumDelta d = resolveDatumDelta(sys(QString()), {Vec3{1, 2, 3}}, pivot(), 0.0, 0.0);
    QVERIFY(d.available);
    QCOMPARE(d.source, DatumDeltaSource::Manual);
    QCOMPARE(d.delta_e, 221.0);
    QCOMPARE(d.delta_n, 367.0);
    QCOMPARE(d.pivot_e, 300000.0);
    QCOMPARE(d.pivot_lot, QStringLiteral("Lote 5"));
    QCOMPARE(d.pivot_vertex, QStringLiteral("P3"));
    QCOMPARE(d.sourceDescription(), QStringLiteral("Pivote manual: Lote 5 · P3"));
}

void TestDatumDelta::pivotOfAnotherZoneFallsBackToHelmert()
{
    const DatumDelta d = resolveDatumDelta(sys(QString()), {}, pivot(17), 0.0, 0.0);
    QVERIFY(d.available);
    QCOMPARE(d.source, DatumDeltaSource::Helmert);
    QCOMPARE(d.reason, QStringLiteral("El pivote manual fue definido para WGS 84 zona 17 S y el "
                                      "proyecto está en WGS 84 zona 18 S: se usa Helmert"));
}

void TestDatumDelta::helmertWithoutLots()
{
    const DatumDelta d = resolveDatumDelta(sys(QString()), {}, std::nullopt, 0.0, 0.0);
    QVERIFY(d.available);
    QCOMPARE(d.source, DatumDeltaSource::Helmert);
    QCOMPARE(d.pivot_e, 500000.0);
    QCOMPARE(d.pivot_n, 8500000.0);
    QCOMPARE(d.sourceDescription(),
             QStringLiteral("Helmert 3 parámetros en el centroide global del proyecto"));
}

void TestDatumDelta::helmertAtCentroidIsTheFixedShift()
{
    const QList<Vec3> verts{Vec3{299000, 8599000, 0}, Vec3{301000, 8601000, 0}};
    const DatumDelta d = resolveDatumDelta(sys(QString()), verts, std::nullopt, 0.0, 0.0);
    QCOMPARE(d.pivot_e, 300000.0);
    QCOMPARE(d.pivot_n, 8600000.0);
    QVERIFY(std::abs(d.delta_e - 221.157) < 0.0005);
    QVERIFY(std::abs(d.delta_n - 367.564) < 0.0005);
    // From PSAD 56 the shift is the exact opposite at the shifted point.
    const DatumDelta back = resolveDatumDelta(
        sys("PSAD 56"), {Vec3{300000 + d.delta_e, 8600000 + d.delta_n, 0}}, std::nullopt, 0, 0);
    QVERIFY(std::abs(back.delta_e + d.delta_e) < 1e-6);
    QVERIFY(std::abs(back.delta_n + d.delta_n) < 1e-6);
}

void TestDatumDelta::unavailable_data()
{
    QTest::addColumn<CoordSystemParams>("p");
    QTest::addColumn<QList<Vec3>>("verts");
    QTest::addColumn<double>("storedE");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("toCleared");
    CoordSystemParams local = sys(QString());
    local.coordinate_mode = QStringLiteral("local");
    QTest::newRow("local") << local << QList<Vec3>{} << 0.0 << "Sistema local: no hay datum alterno"
                           << false;
    CoordSystemParams custom = sys(QString());
    custom.projected_system_id = QStringLiteral("CO-CTM12");
    QTest::newRow("custom") << custom << QList<Vec3>{} << 0.0
                            << "El sistema proyectado CO-CTM12 no usa la conversión UTM WGS 84 ↔ "
                               "PSAD 56"
                            << true;
    QTest::newRow("hemisphere") << sys(QString(), 18, u'x') << QList<Vec3>{} << 0.0
                                << "Hemisferio UTM inválido: x" << true;
    QTest::newRow("zone20") << sys(QString(), 20) << QList<Vec3>{} << 0.0
                            << "La conversión WGS 84 ↔ PSAD 56 solo está disponible en zonas UTM "
                               "17, 18 y 19 (zona actual: 20)"
                            << true;
    QTest::newRow("sirgas") << sys("SIRGAS 2000") << QList<Vec3>{} << 0.0
                            << "Datum SIRGAS 2000 sin conversión disponible" << true;
    QTest::newRow("stored-nan") << sys(QString()) << QList<Vec3>{} << qQNaN()
                                << "El delta de conversión guardado contiene valores no finitos"
                                << false;
    QTest::newRow("vertex-inf") << sys(QString()) << QList<Vec3>{Vec3{qInf(), 1, 0}} << 0.0
                                << "No se pudo resolver el datum alterno: hay vértices con "
                                   "coordenadas no finitas"
                                << false;
    QTest::newRow("centroid-overflow")
        << sys(QString()) << QList<Vec3>{Vec3{1e308, 8600000, 0}, Vec3{1e308, 8600000, 0}} << 0.0
        << "No se pudo calcular un desplazamiento de datum finito para el proyecto" << false;
}

void TestDatumDelta::unavailable()
{
    QFETCH(CoordSystemParams, p);
    QFETCH(QList<Vec3>, verts);
    QFETCH(double, storedE);
    QFETCH(QString, reason);
    QFETCH(bool, toCleared);
    const DatumDelta d = resolveDatumDelta(p, verts, std::nullopt, storedE, 0.0);
    QVERIFY(!d.available);
    QCOMPARE(d.source, DatumDeltaSource::None);
    QCOMPARE(d.reason, reason);
    QCOMPARE(d.to_datum.isEmpty(), toCleared);
    QCOMPARE(d.to_label.isEmpty(), toCleared);
    QCOMPARE(d.sourceDescription(), reason);
}

void TestDatumDelta::pivotJson()
{
    DatumPivot p = pivot();
    p.from_datum = QStringLiteral("wgs-84");
    p.hemisphere = u's';
    p.note = QStringLiteral("  Certificado IGN  ");
    const QJsonObject o = p.toJson();
    QCOMPARE(o.value("from_datum").toString(), QStringLiteral("WGS84"));
    QCOMPARE(o.value("hemisphere").toString(), QStringLiteral("S"));
    QCOMPARE(o.value("note").toString(), QStringLiteral("Certificado IGN"));
    const DatumPivot back = DatumPivot::fromJson(o);
    QVERIFY(back.isValid());
    QCOMPARE(back.ref_e, p.ref_e);
    QCOMPARE(back.zone, 18);
    QCOMPARE(back.hemisphere, QChar(u'S'));
    p.note = QStringLiteral("   ");
    QVERIFY(!p.toJson().contains("note"));
}

void TestDatumDelta::pivotJsonWithoutHemisphereIsInvalid()
{
    QJsonObject o = pivot().toJson();
    o.remove("hemisphere");
    const DatumPivot p = DatumPivot::fromJson(o);
    QVERIFY(p.hemisphere.isNull());
    QVERIFY(!p.isValid());
}

void TestDatumDelta::deltaJsonRoundTrip()
{
    const DatumDelta d = resolveDatumDelta(sys(QString()), {}, pivot(), 0.0, 0.0);
    const QJsonObject o = d.toJson();
    QCOMPARE(o.value("source").toString(), QStringLiteral("manual"));
    QVERIFY(!o.contains("reason"));
    const DatumDelta back = DatumDelta::fromJson(o);
    QVERIFY(back.available);
    QCOMPARE(back.source, DatumDeltaSource::Manual);
    QCOMPARE(back.delta_e, d.delta_e);
    QCOMPARE(back.to_label, QStringLiteral("PSAD 56"));
    QCOMPARE(back.toJson(), o);
}

void TestDatumDelta::deltaJsonDemotion_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("available");
    QTest::addColumn<QString>("reason");
    const QString base = R"("from_datum":"WGS84","to_datum":"PSAD56","source":"helmert")";
    QTest::newRow("complete")
        << QString(R"({"available":true,"delta_e":1.5,"delta_n":2,%1})").arg(base) << true << "";
    QTest::newRow("delta-as-string")
        << QString(R"({"available":true,"delta_e":"1.5","delta_n":2,%1})").arg(base) << false
        << "Datos de conversión de datum incompletos o inválidos";
    QTest::newRow("source-unknown")
        << R"({"available":true,"delta_e":1,"delta_n":2,"from_datum":"WGS84","to_datum":"PSAD56","source":"magic"})"
        << false << "Datos de conversión de datum incompletos o inválidos";
    QTest::newRow("not-a-pair")
        << R"({"available":true,"delta_e":1,"delta_n":2,"from_datum":"WGS84","to_datum":"SIRGAS","source":"stored"})"
        << false << "Datos de conversión de datum incompletos o inválidos";
    QTest::newRow("keeps-own-reason")
        << QString(R"({"available":true,"reason":"x","delta_n":2,%1})").arg(base) << false << "x";
}

void TestDatumDelta::deltaJsonDemotion()
{
    QFETCH(QString, json);
    QFETCH(bool, available);
    QFETCH(QString, reason);
    const DatumDelta d = DatumDelta::fromJson(QJsonDocument::fromJson(json.toUtf8()).object());
    QCOMPARE(d.available, available);
    QCOMPARE(d.reason, reason);
    if (!available) {
        QCOMPARE(d.source, DatumDeltaSource::None);
        QCOMPARE(d.delta_e, 0.0);
        QCOMPARE(d.delta_n, 0.0);
    }
}

void TestDatumDelta::deltaJsonLabels_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("fromLabel");
    QTest::addColumn<QString>("toLabel");
    QTest::newRow("missing-labels-from-tokens") << R"({"from_datum":"psad-56","to_datum":"wgs_84"})"
                                                << "PSAD 56"
                                                << "WGS 84";
    QTest::newRow("stored-labels-kept")
        << R"({"from_datum":"WGS84","to_datum":"PSAD56","from_label":"WGS 84 G2139","to_label":""})"
        << "WGS 84 G2139"
        << "";
    QTest::newRow("labels-of-another-type")
        << R"({"from_datum":"WGS84","to_datum":"PSAD56","from_label":7,"to_label":null})"
        << "WGS 84"
        << "PSAD 56";
}

void TestDatumDelta::deltaJsonLabels()
{
    QFETCH(QString, json);
    QFETCH(QString, fromLabel);
    QFETCH(QString, toLabel);
    const DatumDelta d = DatumDelta::fromJson(QJsonDocument::fromJson(json.toUtf8()).object());
    QCOMPARE(d.from_label, fromLabel);
    QCOMPARE(d.to_label, toLabel);
}

void TestDatumDelta::sourceDescriptions()
{
    DatumDelta d;
    QCOMPARE(d.sourceDescription(), QStringLiteral("Sin datum alterno"));
    d.source = DatumDeltaSource::Stored;
    QCOMPARE(d.sourceDescription(),
             QStringLiteral("Inversa exacta de la conversión aplicada al proyecto"));
    QCOMPARE(d.sourceId(), QStringLiteral("stored"));
}

QTEST_GUILESS_MAIN(TestDatumDelta)
#include "tst_datumdelta.moc"
