#include "common/frontlotfixture.h"

#include "model/lot/lot.h"
#include "model/lot/front/lotfrontnormalizer.h"

#include <QTest>

#include <cmath>

using namespace Corva;
using FrontLotFixture::rect;

namespace {

const QString kIneligible = QStringLiteral(
    "Lote no visible, archivado, calle, enviado al fondo o con menos de 3 vértices.");
const QString kOtherText =
    QStringLiteral("El frente ya tiene texto; se omitió por no sobrescribir.");

LotFrontStreetText streetText(const QString& text, double x, double y, double rotation = 0.0)
{
    LotFrontStreetText t;
    t.text = text;
    t.layer = QStringLiteral("CALLES_COLINDANTES");
    t.position = Vec3{x, y, 0};
    t.rotationDeg = rotation;
    return t;
}

// A normalised lot facing north: P1 (0,20) … with a street text in front of it.
QList<Lot> northLot()
{
    return {rect(0, 0, 10, 20)};
}

const QList<LotFrontStreetText> kPinos{streetText("  Calle  Los Pinos ", 2, 23)};

QStringList messages(const LotFrontStreetAssignmentResult& r)
{
    QStringList out;
    for (const LotFrontNormalizationIssue& i : r.issues)
        out.append(QStringLiteral("%1:%2").arg(i.lotIndex).arg(i.message));
    return out;
}

double directionAngleDegForTest(const QPointF& a, const QPointF& b)
{
    double deg = std::atan2(b.y() - a.y(), b.x() - a.x()) * 180.0 / M_PI;
    return deg < 0 ? deg + 360.0 : deg;
}

struct Counters
{
    int analyzed, assigned, unchanged, skipped, other;
    bool operator==(const Counters&) const = default;
};

Counters countersOf(const LotFrontStreetAssignmentResult& r)
{
    return {r.lotsAnalyzed, r.pathsAssigned, r.lotsUnchanged, r.lotsSkipped, r.pathsWithOtherText};
}

} // namespace

Q_DECLARE_METATYPE(Counters)

class TestLotFrontStreetAssignment : public QObject
{
    Q_OBJECT

private slots:
    void nothingSelected();
    void emptyListTakesEveryLot();
    void writesTheFront();
    void boundaryDistance_data();
    void boundaryDistance();
    void boundaryKey_data();
    void boundaryKey();
    void lotsThatStop_data();
    void lotsThatStop();
    void secondRunFindsFrontUnchanged();
    void otherTextOnTheFront_data();
    void otherTextOnTheFront();
    void dryRunCountsButWritesNothing();
    void rewrittenBoundaryLosesLockAndSubsections();
    void streetSources_data();
    void streetSources();
    void neighbouringFront_data();
    void neighbouringFront();
    void sideStreetFromProjection();
    void sideStreetOverSeveralSides_data();
    void sideStreetOverSeveralSides();
    void blankVertexIdWritesSegmentsOnly();
};

void TestLotFrontStreetAssignment::nothingSelected()
{
    QList<Lot> lots = northLot();
    const LotFrontStreetAssignmentResult r =
        LotFrontNormalizer::assignStreetsToNormalizedFronts(lots, {5, -2}, kPinos, {});
    QCOMPARE(countersOf(r), (Counters{0, 0, 0, 0, 0}));
    QVERIFY(r.changes.isEmpty() && r.issues.isEmpty());
    QVERIFY(lots[0].report_data.calle.isEmpty());
}

void TestLotFrontStreetAssignment::emptyListTakesEveryLot()
{
    // An eligible lot first, then an archived one and a street lot: those two get the eligibility
    // issue, before the issue of the eligible lot, and no change record.
    QList<Lot> lots{FrontLotFixture::rectCcw(0, 0, 10, 20), rect(30, 0, 40, 20),
                    rect(60, 0, 70, 20)};
    lots[1].archived = true;
    lots[2].es_calle = true;
    const LotFrontStreetAssignmentResult r =
        LotFrontNormalizer::assignStreetsToNormalizedFronts(lots, {}, kPinos, {});
    QCOMPARE(countersOf(r), (Counters{1, 0, 0, 3, 0}));
    QCOMPARE(r.issues.size(), 3);
    QCOMPARE(r.issues[0].message, kIneligible);
    QCOMPARE(r.issues[1].message, kIneligible);
    QCOMPARE((QSet<int>{r.issues[0].lotIndex, r.issues[1].lotIndex}), (QSet<int>{1, 2}));
    QCOMPARE(r.issues[2].lotIndex, 0);
    QCOMPARE(r.issues[2].message,
             QStringLiteral("El lote no está en sentido horario; ejecute primero Normalizar "
                            "frentes."));
    QCOMPARE(r.changes.size(), 1);
    QCOMPARE(r.changes[0].lotIndex, 0);
}

void TestLotFrontStreetAssignment::writesTheFront()
{
    QList<Lot> lots = northLot();
    // The reversed key holds the same street in other letters: not another text, and removed.
    lots[0].colindantes_por_tramo.insert("P2-P1", {"CALLE LOS PINOS"});
    lots[0].metrics_dirty = false;
    const LotFrontStreetAssignmentResult r =
        LotFrontNormalizer::assignStreetsToNormalizedFronts(lots, {}, kPinos, {});
    QCOMPARE(countersOf(r), (Counters{1, 1, 0, 0, 0}));
    QVERIFY(r.issues.isEmpty());
    const Lot& lot = lots[0];
    QCOMPARE(lot.report_data.calle, QStringLiteral("Calle Los Pinos"));
    QCOMPARE(lot.colindantes_por_tramo.keys(), QStringList{"P1-P2"});
    QCOMPARE(lot.colindantes_por_tramo.value("P1-P2"), QStringList{"Calle Los Pinos"});
    const LinderoInfo li = lot.linderos.value("NORTE");
    QCOMPARE(li.colindante, QStringLiteral("Calle Los Pinos"));
    QCOMPARE(li.tipo_colindante, QStringLiteral("texto_calle"));
    QCOMPARE(li.start_id, QStringLiteral("P1"));
    QCOMPARE(li.end_id, QStringLiteral("P2"));
    QCOMPARE(li.tramos, 1);
    QCOMPARE(li.distancia, 10.0);
    QVERIFY(lot.metrics_dirty);
    QCOMPARE(r.changes.size(), 1);
    const LotFrontStreetAssignmentChange& c = r.changes[0];
    QCOMPARE(c.lotName, QStringLiteral("Lote 1"));
    QCOMPARE(c.manzana, QStringLiteral("A"));
    QCOMPARE(c.streetText, QStringLiteral("Calle Los Pinos"));
    QCOMPARE(c.startVertexId, QStringLiteral("P1"));
    QCOMPARE(c.endVertexId, QStringLiteral("P2"));
    QCOMPARE(c.frontSideCount, 1);
    QVERIFY(c.changed);
    QVERIFY(!c.hadOtherText);
}

void TestLotFrontStreetAssignment::boundaryDistance_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("distance");
    QTest::newRow("two decimals") << 2 << 20.0;
    QTest::newRow("unrounded") << -1 << 20.008;
    QTest::newRow("no decimals") << 0 << 20.0;
    // 10^308 is still a double but a side length times it is not: the length stays unrounded.
    QTest::newRow("more decimals than a double scales") << 308 << 20.008;
}

void TestLotFrontStreetAssignment::boundaryDistance()
{
    QFETCH(int, decimals);
    QFETCH(double, distance);
    // Front of two collinear sides of 10.004 m.
    QList<Lot> lots{
        FrontLotFixture::lot({{0, 10}, {10.004, 10}, {20.008, 10}, {20.008, 0}, {0, 0}})};
    LotFrontStreetAssignmentOptions options;
    options.distanceDecimals = decimals;
    const LotFrontStreetAssignmentResult r =
        LotFrontNormalizer::assignStreetsToNormalizedFronts(lots, {0}, kPinos.mid(0), options);
    QCOMPARE(r.changes.size(), 1);
    QCOMPARE(r.changes[0].frontSideCount, 2);
    QCOMPARE(r.changes[0].endVertexId, QStringLiteral("P3"));
    const LinderoInfo li = lots[0].linderos.value("NORTE");
    QVERIFY2(std::abs(li.distancia - distance) < 1e-9,
             qPrintable(QString::number(li.distancia, 'g', 17)));
    QCOMPARE(li.tramos, 2);
    QCOMPARE(li.end_id, QStringLiteral("P3"));
    QCOMPARE(lots[0].colindantes_por_tramo.keys(), (QStringList{"P1-P2", "P2-P3"}));
}

void TestLotFrontStreetAssignment::boundaryKey_data()
{
    QTest::addColumn<QString>("frenteHacia");
    QTest::addColumn<QString>("key");
    QTest::newRow("blank: from the side") << "  "
                                          << "ESTE";
    QTest::newRow("default Norte") << "Norte"
                                   << "NORTE";
    QTest::newRow("este") << "este"
                          << "ESTE";
    QTest::newRow("Oeste with blanks") << " Oeste "
                                       << "OESTE";
    QTest::newRow("SUR") << "SUR"
                         << "SUR";
    QTest::newRow("Frente") << "Frente"
                            << "NORTE";
}

void TestLotFrontStreetAssignment::boundaryKey()
{
    QFETCH(QString, frenteHacia);
    QFETCH(QString, key);
    // A lot whose front P1-P2 faces due east.
    QList<Lot> lots{FrontLotFixture::lot({{10, 20}, {10, 0}, {0, 0}, {0, 20}})};
    lots[0].frente_hacia = frenteHacia;
    const LotFrontStreetAssignmentResult r = LotFrontNormalizer::assignStreetsToNormalizedFronts(
        lots, {0}, {streetText("Av. Este", 13, 4, 90)}, {});
    QCOMPARE(r.pathsAssigned, 1);
    QCOMPARE(lots[0].linderos.keys(), QStringList{key});
    QCOMPARE(lots[0].linderos.value(key).colindante, QStringLiteral("Av. Este"));
}

void TestLotFrontStreetAssignment::lotsThatStop_data()
{
    QTest::addColumn<QList<Lot>>("lots");
    QTest::addColumn<QList<LotFrontStreetText>>("texts");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("hasChange");

    QList<Lot> archived = northLot();
    archived[0].archived = true;
    QTest::newRow("archived") << archived << kPinos << kIneligible << false;
    QTest::newRow("counter-clockwise")
        << QList<Lot>{FrontLotFixture::rectCcw(0, 0, 10, 20)} << kPinos
        << "El lote no está en sentido horario; ejecute primero Normalizar frentes." << true;
    QTest::newRow("front shared")
        << QList<Lot>{rect(0, 0, 10, 20), rect(0, 20, 10, 40, "A", "")} << kPinos
        << "El tramo P1-P2 colinda con otro lote; no parece un frente normalizado." << true;
    QTest::newRow("zero-length first side")
        << QList<Lot>{FrontLotFixture::lot({{0, 20}, {0, 20}, {10, 20}, {10, 0}, {0, 0}})} << kPinos
        << "No se encontró el tramo P1-P2 para asignar calle." << true;
    QTest::newRow("no street")
        << northLot() << QList<LotFrontStreetText>{}
        << "No se encontró texto de calle compatible en CALLES_COLINDANTES para el frente." << true;
    QTest::newRow("P1 inside the front")
        << QList<Lot>{FrontLotFixture::lot({{5, 20}, {10, 20}, {10, 0}, {0, 0}, {0, 20}})} << kPinos
        << "P1 no inicia la cadena frontal; ejecute primero Normalizar frentes." << true;
    Lot repeated = FrontLotFixture::lot({{0, 10}, {10.004, 10}, {20.008, 10}, {20.008, 0}, {0, 0}});
    repeated.vertices[2].id = QStringLiteral("P1 ");
    QTest::newRow("repeated id") << QList<Lot>{repeated} << kPinos
                                 << "No se pudo construir el frente normalizado P1...Pk." << true;
    // A 24-gon: every side continues the previous one within 20 degrees, so the front run is
    // the whole ring, and its walk back from P1-P2 ends one side later.
    QList<QPointF> ring;
    for (int k = 0; k < 24; ++k)
        ring.append({10 * std::cos(-k * M_PI / 12), 10 * std::sin(-k * M_PI / 12)});
    const double a = directionAngleDegForTest(ring[0], ring[1]);
    const QPointF mid = (ring[0] + ring[1]) / 2;
    QTest::newRow("whole ring is one run")
        << QList<Lot>{FrontLotFixture::lot(ring)}
        << QList<LotFrontStreetText>{streetText("Calle Circular", mid.x() * 1.3, mid.y() * 1.3, a)}
        << "P1 no inicia la cadena frontal; ejecute primero Normalizar frentes." << true;
}

void TestLotFrontStreetAssignment::lotsThatStop()
{
    QFETCH(QList<Lot>, lots);
    QFETCH(QList<LotFrontStreetText>, texts);
    QFETCH(QString, message);
    QFETCH(bool, hasChange);
    const QList<Lot> before = lots;
    const LotFrontStreetAssignmentResult r =
        LotFrontNormalizer::assignStreetsToNormalizedFronts(lots, {0}, texts, {});
    QCOMPARE(messages(r), QStringList{"0:" + message});
    QCOMPARE(r.lotsSkipped, 1);
    QCOMPARE(r.pathsAssigned, 0);
    QCOMPARE(r.lotsAnalyzed, hasChange ? 1 : 0);
    QCOMPARE(r.changes.size(), hasChange ? 1 : 0);
    if (hasChange) {
        QCOMPARE(r.changes[0].startVertexId, QStringLiteral("P1"));
        QVERIFY(!r.changes[0].changed);
    }
    QCOMPARE(lots[0].report_data, before[0].report_data);
    QVERIFY(lots[0].linderos.isEmpty());
    QVERIFY(lots[0].colindantes_por_tramo.isEmpty());
}

void TestLotFrontStreetAssignment::secondRunFindsFrontUnchanged()
{
    QList<Lot> lots = northLot();
    LotFrontNormalizer::assignStreetsToNormalizedFronts(lots, {}, kPinos, {});
    const QList<Lot> once = lots;
    const LotFrontStreetAssignmentResult r =
        LotFrontNormalizer::assignStreetsToNormalizedFronts(lots, {}, kPinos, {});
    QCOMPARE(countersOf(r), (Counters{1, 0, 1, 0, 0}));
    QCOMPARE(r.changes.size(), 1);
    QVERIFY(!r.changes[0].changed);
    QCOMPARE(lots[0].linderos, once[0].linderos);
    QCOMPARE(lots[0].colindantes_por_tramo, once[0].colindantes_por_tramo);
}

void TestLotFrontStreetAssignment::otherTextOnTheFront_data()
{
    QTest::addColumn<QString>("reportStreet");
    QTest::addColumn<QString>("linderoText");
    QTest::addColumn<QString>("segmentText");
    QTest::addColumn<QString>("other");
    QTest::newRow("report street") << "Jr. Viejo"
                                   << ""
                                   << ""
                                   << "Jr. Viejo";
    QTest::newRow("boundary names another street") << ""
                                                   << "Av. Otra"
                                                   << ""
                                                   << "Av. Otra";
    QTest::newRow("reversed segment") << ""
                                      << ""
                                      << "Lote 7"
                                      << "Lote 7";
}

void TestLotFrontStreetAssignment::otherTextOnTheFront()
{
    QFETCH(QString, reportStreet);
    QFETCH(QString, linderoText);
    QFETCH(QString, segmentText);
    QFETCH(QString, other);
    QList<Lot> lots = northLot();
    lots[0].report_data.calle = reportStreet;
    if (!linderoText.isEmpty()) {
        LinderoInfo li;
        li.colindante = linderoText;
        lots[0].linderos.insert("NORTE", li);
    }
    if (!segmentText.isEmpty())
        lots[0].colindantes_por_tramo.insert("P2-P1", {" calle los pinos", segmentText});
    const QList<Lot> before = lots;

    const LotFrontStreetAssignmentResult kept =
        LotFrontNormalizer::assignStreetsToNormalizedFronts(lots, {}, kPinos, {});
    QCOMPARE(countersOf(kept), (Counters{1, 0, 0, 1, 1}));
    QCOMPARE(messages(kept), QStringList{"0:" + kOtherText});
    QVERIFY(kept.changes[0].hadOtherText);
    QCOMPARE(kept.changes[0].otherText, other);
    QCOMPARE(kept.changes[0].streetText, QStringLiteral("Calle Los Pinos"));
    QCOMPARE(lots[0].linderos, before[0].linderos);
    QCOMPARE(lots[0].report_data.calle, reportStreet);

    LotFrontStreetAssignmentOptions overwrite;
    overwrite.overwriteExisting = true;
    const LotFrontStreetAssignmentResult written =
        LotFrontNormalizer::assignStreetsToNormalizedFronts(lots, {}, kPinos, overwrite);
    QCOMPARE(countersOf(written), (Counters{1, 1, 0, 0, 0}));
    QVERIFY(written.issues.isEmpty());
    QVERIFY(written.changes[0].hadOtherText);
    QCOMPARE(written.changes[0].otherText, other);
    QCOMPARE(lots[0].linderos.value("NORTE").colindante, QStringLiteral("Calle Los Pinos"));
    QCOMPARE(lots[0].report_data.calle, QStringLiteral("Calle Los Pinos"));
    QCOMPARE(lots[0].colindantes_por_tramo.keys(), QStringList{"P1-P2"});
}

void TestLotFrontStreetAssignment::dryRunCountsButWritesNothing()
{
    // One lot that would be written, one that keeps another text, one that stops.
    QList<Lot> lots{rect(0, 0, 10, 20), rect(30, 0, 40, 20),
                    FrontLotFixture::rectCcw(60, 0, 70, 20)};
    lots[1].report_data.calle = QStringLiteral("Av. Otra");
    const QList<LotFrontStreetText> texts{streetText("Calle Los Pinos", 2, 23),
                                          streetText("Calle Los Pinos", 32, 23),
                                          streetText("Calle Los Pinos", 62, 23)};
    QList<Lot> dry = lots;
    for (Lot& l : dry)
        l.metrics_dirty = false;
    LotFrontStreetAssignmentOptions options;
    options.dryRun = true;
    const LotFrontStreetAssignmentResult d =
        LotFrontNormalizer::assignStreetsToNormalizedFronts(dry, {}, texts, options);
    const LotFrontStreetAssignmentResult real =
        LotFrontNormalizer::assignStreetsToNormalizedFronts(lots, {}, texts, {});
    QCOMPARE(countersOf(d), countersOf(real));
    QCOMPARE(countersOf(d), (Counters{3, 1, 0, 2, 1}));
    QCOMPARE(messages(d), messages(real));
    for (int i = 0; i < 3; ++i) {
        QVERIFY(dry[i].metrics_dirty);
        QVERIFY(dry[i].linderos.isEmpty());
        QVERIFY(dry[i].colindantes_por_tramo.isEmpty());
        QCOMPARE(d.changes[i].changed, real.changes[i].changed);
    }
    QVERIFY(dry[0].report_data.calle.isEmpty());
    QCOMPARE(lots[0].report_data.calle, QStringLiteral("Calle Los Pinos"));
}

void TestLotFrontStreetAssignment::rewrittenBoundaryLosesLockAndSubsections()
{
    QList<Lot> lots = northLot();
    LinderoInfo li;
    li.colindante = QStringLiteral("CALLE LOS PINOS");
    li.start_id = QStringLiteral("P4");
    li.end_id = QStringLiteral("P2");
    li.colindante_locked = true;
    li.colindante_locked_reason = QStringLiteral("manual");
    li.colindante_locked_ts = 12345;
    li.subtramos = {SubtramoInfo{"P4", "P1", "Calle Los Pinos", 20.0}};
    lots[0].linderos.insert("NORTE", li);
    const LotFrontStreetAssignmentResult r =
        LotFrontNormalizer::assignStreetsToNormalizedFronts(lots, {}, kPinos, {});
    QCOMPARE(r.pathsAssigned, 1);
    const LinderoInfo now = lots[0].linderos.value("NORTE");
    QVERIFY(!now.colindante_locked);
    QVERIFY(now.colindante_locked_reason.isEmpty());
    QCOMPARE(now.colindante_locked_ts, 0);
    QVERIFY(now.subtramos.isEmpty());
    QCOMPARE(now.start_id, QStringLiteral("P1"));
    QCOMPARE(now.end_id, QStringLiteral("P2"));
}

void TestLotFrontStreetAssignment::streetSources_data()
{
    QTest::addColumn<QList<LotFrontStreetText>>("texts");
    QTest::addColumn<QList<LotFrontStreetProjection>>("projections");
    QTest::addColumn<QString>("street");
    // The front runs from (0,20) to (10,20).
    QTest::newRow("40 degrees loses to a parallel text further out")
        << QList<LotFrontStreetText>{streetText("Calle Oblicua", 5, 21, 40),
                                     streetText("Calle Paralela", 5, 35)}
        << QList<LotFrontStreetProjection>{} << "Calle Paralela";
    QTest::newRow("40 degrees alone: wide search")
        << QList<LotFrontStreetText>{streetText("Calle Oblicua", 5, 21, 40)}
        << QList<LotFrontStreetProjection>{} << "Calle Oblicua";
    QTest::newRow("50 degrees: nothing")
        << QList<LotFrontStreetText>{streetText("Calle Oblicua", 5, 21, 50)}
        << QList<LotFrontStreetProjection>{} << "";
    QTest::newRow("same score: the earlier text")
        << QList<LotFrontStreetText>{streetText("Calle Primera", 2, 23),
                                     streetText("Calle Segunda", 2, 23)}
        << QList<LotFrontStreetProjection>{} << "Calle Primera";
    QTest::newRow("turned 180 degrees")
        << QList<LotFrontStreetText>{streetText("Calle Vuelta", 8, 23, 180)}
        << QList<LotFrontStreetProjection>{} << "Calle Vuelta";
    QTest::newRow("deep inside the lot")
        << QList<LotFrontStreetText>{streetText("Calle Interior", 1, 16)}
        << QList<LotFrontStreetProjection>{} << "";
    LotFrontStreetProjection main;
    main.name = QStringLiteral("Av. Principal");
    main.start = Vec3{-5, 26, 0};
    main.end = Vec3{15, 26, 0};
    main.firstCategory = true;
    LotFrontStreetProjection ordinary = main;
    ordinary.name = QStringLiteral("Calle Proyectada");
    ordinary.firstCategory = false;
    QTest::newRow("main street beats a text")
        << kPinos << QList<LotFrontStreetProjection>{main} << "Av. Principal";
    QTest::newRow("text beats an ordinary projection")
        << kPinos << QList<LotFrontStreetProjection>{ordinary} << "Calle Los Pinos";
    QTest::newRow("ordinary projection alone")
        << QList<LotFrontStreetText>{} << QList<LotFrontStreetProjection>{ordinary}
        << "Calle Proyectada";
}

void TestLotFrontStreetAssignment::streetSources()
{
    QFETCH(QList<LotFrontStreetText>, texts);
    QFETCH(QList<LotFrontStreetProjection>, projections);
    QFETCH(QString, street);
    QList<Lot> lots = northLot();
    LotFrontStreetAssignmentOptions options;
    options.streetProjections = projections;
    const LotFrontStreetAssignmentResult r =
        LotFrontNormalizer::assignStreetsToNormalizedFronts(lots, {}, texts, options);
    QCOMPARE(r.changes.size(), 1);
    QCOMPARE(r.changes[0].streetText, street);
    QCOMPARE(lots[0].report_data.calle, street);
    QCOMPARE(r.lotsSkipped, street.isEmpty() ? 1 : 0);
}

void TestLotFrontStreetAssignment::neighbouringFront_data()
{
    QTest::addColumn<QString>("firstBlock");
    QTest::addColumn<QString>("street");
    // The second lot, 250 m along the street, has no text of its own near it but a slanted one
    // that only the wide search takes; the front of the first lot of its block names the street
    // first.
    QTest::newRow("same block") << "A"
                                << "Calle Uno";
    QTest::newRow("other block") << "B"
                                 << "Calle Lejana";
}

void TestLotFrontStreetAssignment::neighbouringFront()
{
    QFETCH(QString, firstBlock);
    QFETCH(QString, street);
    QList<Lot> lots{rect(0, 0, 10, 20, firstBlock), rect(250, 0, 260, 20, "A")};
    const QList<LotFrontStreetText> texts{streetText("Calle Uno", 0, 30),
                                          streetText("Calle Lejana", 255, 21, 36)};
    const LotFrontStreetAssignmentResult r =
        LotFrontNormalizer::assignStreetsToNormalizedFronts(lots, {1}, texts, {});
    QCOMPARE(r.changes.size(), 1);
    QCOMPARE(r.changes[0].streetText, street);
    QVERIFY(lots[0].report_data.calle.isEmpty());
}

void TestLotFrontStreetAssignment::sideStreetFromProjection()
{
    QList<Lot> lots = northLot();
    LotFrontStreetAssignmentOptions options;
    LotFrontStreetProjection side;
    side.name = QStringLiteral("Av.  Lateral");
    side.start = Vec3{-4, -5, 0};
    side.end = Vec3{-4, 25, 0};
    options.streetProjections = {side};
    const LotFrontStreetAssignmentResult r =
        LotFrontNormalizer::assignStreetsToNormalizedFronts(lots, {}, kPinos, options);
    QCOMPARE(countersOf(r), (Counters{1, 2, 0, 0, 0}));
    const Lot& lot = lots[0];
    QCOMPARE(lot.report_data.calle, QStringLiteral("Calle Los Pinos"));
    QCOMPARE(lot.linderos.keys(), (QStringList{"NORTE", "OESTE"}));
    const LinderoInfo west = lot.linderos.value("OESTE");
    QCOMPARE(west.colindante, QStringLiteral("Av. Lateral"));
    QCOMPARE(west.start_id, QStringLiteral("P4"));
    QCOMPARE(west.end_id, QStringLiteral("P1"));
    QCOMPARE(west.distancia, 20.0);
    QCOMPARE(lot.colindantes_por_tramo.value("P4-P1"), QStringList{"Av. Lateral"});

    // The side path holding another text is kept and counted; the lot is not unchanged.
    lots[0].colindantes_por_tramo.insert("P4-P1", {"Lote 9"});
    lots[0].linderos.remove("OESTE");
    const LotFrontStreetAssignmentResult again =
        LotFrontNormalizer::assignStreetsToNormalizedFronts(lots, {}, kPinos, options);
    QCOMPARE(countersOf(again), (Counters{1, 0, 0, 0, 1}));
    QVERIFY(again.issues.isEmpty());
    QVERIFY(!again.changes[0].changed);
    QCOMPARE(lots[0].colindantes_por_tramo.value("P4-P1"), QStringList{"Lote 9"});
}

void TestLotFrontStreetAssignment::sideStreetOverSeveralSides_data()
{
    QTest::addColumn<QList<LotFrontStreetProjection>>("projections");
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<Counters>("counters");
    QTest::addColumn<QStringList>("west"); // street, start id, end id, number of sides
    QTest::addColumn<double>("westLength");
    QTest::addColumn<QStringList>("segments"); // texts of P4-P5 and P5-P1, "-" when none
    const auto line = [](const QString& name, double y0, double y1) {
        LotFrontStreetProjection p;
        p.name = name;
        p.start = Vec3{-4, y0, 0};
        p.end = Vec3{-4, y1, 0};
        return p;
    };
    // The west side is split at P5 (0,10) into two pieces of one chain.
    QTest::newRow("one street along both pieces")
        << QList<LotFrontStreetProjection>{line("Av. Lateral", -5, 25)} << false
        << Counters{1, 2, 0, 0, 0} << QStringList{"Av. Lateral", "P4", "P1", "2"} << 20.0
        << QStringList{"Av. Lateral", "Av. Lateral"};
    // Each piece follows its own street: the run is split, and the upper piece then finds the
    // boundary just written for the lower one, so it is kept.
    const QList<LotFrontStreetProjection> two{line("Calle A", -5, 9), line("Calle B", 11, 25)};
    QTest::newRow("two streets, the second kept")
        << two << false << Counters{1, 2, 0, 0, 1} << QStringList{"Calle A", "P4", "P5", "1"}
        << 10.0 << QStringList{"Calle A", "-"};
    QTest::newRow("two streets, overwritten")
        << two << true << Counters{1, 3, 0, 0, 0} << QStringList{"Calle B", "P5", "P1", "1"} << 10.0
        << QStringList{"Calle A", "Calle B"};
}

void TestLotFrontStreetAssignment::sideStreetOverSeveralSides()
{
    QFETCH(QList<LotFrontStreetProjection>, projections);
    QFETCH(bool, overwrite);
    QFETCH(Counters, counters);
    QFETCH(QStringList, west);
    QFETCH(double, westLength);
    QFETCH(QStringList, segments);
    QList<Lot> lots{FrontLotFixture::lot({{0, 20}, {10, 20}, {10, 0}, {0, 0}, {0, 10}})};
    LotFrontStreetAssignmentOptions options;
    options.streetProjections = projections;
    options.overwriteExisting = overwrite;
    const LotFrontStreetAssignmentResult r =
        LotFrontNormalizer::assignStreetsToNormalizedFronts(lots, {}, kPinos, options);
    QCOMPARE(countersOf(r), counters);
    QVERIFY(r.issues.isEmpty());
    QVERIFY(r.changes[0].changed);
    const Lot& lot = lots[0];
    QCOMPARE(lot.linderos.keys(), (QStringList{"NORTE", "OESTE"}));
    QCOMPARE(lot.linderos.value("NORTE").colindante, QStringLiteral("Calle Los Pinos"));
    const LinderoInfo w = lot.linderos.value("OESTE");
    QCOMPARE((QStringList{w.colindante, w.start_id, w.end_id, QString::number(w.tramos)}), west);
    QCOMPARE(w.distancia, westLength);
    const auto text = [&](const QString& key) {
        const QStringList t = lot.colindantes_por_tramo.value(key);
        return t.isEmpty() ? QStringLiteral("-") : t.join(QLatin1Char('|'));
    };
    QCOMPARE((QStringList{text("P4-P5"), text("P5-P1")}), segments);
}

void TestLotFrontStreetAssignment::blankVertexIdWritesSegmentsOnly()
{
    QList<Lot> lots = northLot();
    lots[0].vertices[1].id = QStringLiteral("  ");
    const LotFrontStreetAssignmentResult r =
        LotFrontNormalizer::assignStreetsToNormalizedFronts(lots, {}, kPinos, {});
    QCOMPARE(r.pathsAssigned, 1);
    QCOMPARE(r.changes[0].endVertexId, QStringLiteral("P2"));
    QCOMPARE(lots[0].colindantes_por_tramo.value("P1-P2"), QStringList{"Calle Los Pinos"});
    QCOMPARE(lots[0].report_data.calle, QStringLiteral("Calle Los Pinos"));
    QVERIFY(lots[0].linderos.isEmpty());
}

QTEST_GUILESS_MAIN(TestLotFrontStreetAssignment)
#include "tst_lotfrontstreetassignment.moc"
