#include "model/lot/colindantelist.h"
#include "model/lot/colindantestextcase.h"
#include "model/lot/linderopathids.h"
#include "model/lot/lot.h"

#include <QtTest>

#include <cmath>

using Corva::ColindantesTextCaseMode;
using Corva::LinderoInfo;
using Corva::Lot;
using Corva::SubtramoInfo;
using Corva::Vertex;

namespace {

Lot makeLot(const QList<QPointF>& pts, const QStringList& ids = {})
{
    QList<Vertex> ring;
    for (int i = 0; i < pts.size(); ++i) {
        Vertex v;
        v.pos = {pts[i].x(), pts[i].y(), 0.0};
        v.id = i < ids.size() ? ids[i] : QStringLiteral("P%1").arg(i + 1);
        ring.append(v);
    }
    Lot lot;
    lot.setVertices(ring);
    return lot;
}

Lot square()
{
    return makeLot({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
}

// P2 to P5 is shorter backwards (through P1).
Lot pentagon()
{
    return makeLot({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {-5, 5}});
}

SubtramoInfo sub(const QString& s, const QString& e, const QString& c = {})
{
    SubtramoInfo t;
    t.start_id = s;
    t.end_id = e;
    t.colindante = c;
    return t;
}

LinderoInfo lindero(const QString& s, const QString& e, int tramos = 0, double distancia = 0.0,
                    const QString& colindante = {})
{
    LinderoInfo l;
    l.start_id = s;
    l.end_id = e;
    l.tramos = tramos;
    l.distancia = distancia;
    l.colindante = colindante;
    return l;
}

using Subs = QList<SubtramoInfo>;

} // namespace

class TestLotLinderos : public QObject
{
    Q_OBJECT
private slots:
    void pathIds_data();
    void pathIds();
    void repeatedIdsTakeTheLast();
    void buildLindero_data();
    void buildLindero();
    void buildLinderoMeasuresSidesInRingOrder();
    void buildLinderoFailures_data();
    void buildLinderoFailures();
    void linderoPath_data();
    void linderoPath();
    void normalizeSubtramos_data();
    void normalizeSubtramos();
    void setSubtramos();
    void setSubtramosPlaceholderNeighbour();
    void setSubtramosFailures();
    void assignWholeLindero();
    void assignWholeLinderoFailures_data();
    void assignWholeLinderoFailures();
    void colindanteList_data();
    void colindanteList();
    void textCase_data();
    void textCase();
};

void TestLotLinderos::pathIds_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("followRing");
    QTest::addColumn<QStringList>("path");
    QTest::newRow("tieGoesForward") << "P1"
                                    << "P3" << false << QStringList{"P1", "P2", "P3"};
    QTest::newRow("shorterBackwards") << "P1"
                                      << "P4" << false << QStringList{"P1", "P4"};
    QTest::newRow("backwardsFromP2") << "P2"
                                     << "P1" << false << QStringList{"P2", "P1"};
    QTest::newRow("sameIdIsWholeRing")
        << "P2"
        << "P2" << false << QStringList{"P2", "P3", "P4", "P1", "P2"};
    QTest::newRow("ringOrder") << "P1"
                               << "P4" << true << QStringList{"P1", "P2", "P3", "P4"};
    QTest::newRow("ringOrderWraps") << "P4"
                                    << "P2" << true << QStringList{"P4", "P1", "P2"};
    QTest::newRow("ringOrderSameId") << "P3"
                                     << "P3" << true << QStringList{"P3", "P4", "P1", "P2", "P3"};
    QTest::newRow("requestedIdsTrimmed") << " P1 "
                                         << "\tP2" << false << QStringList{"P1", "P2"};
    QTest::newRow("caseSensitive") << "p1"
                                   << "P2" << false << QStringList{};
    QTest::newRow("missingId") << "P1"
                               << "P9" << true << QStringList{};
    QTest::newRow("blankId") << "  "
                             << "P2" << false << QStringList{};
}

void TestLotLinderos::pathIds()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(bool, followRing);
    QFETCH(QStringList, path);
    const Lot lot = square();
    QCOMPARE(followRing ? lot.computePathIdsFollowingRing(start, end)
                        : lot.computePathIds(start, end),
             path);
}

void TestLotLinderos::repeatedIdsTakeTheLast()
{
    const Lot lot = makeLot({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {"A", "B", "A", "C"});
    QCOMPARE(lot.computePathIdsFollowingRing("A", "C"), (QStringList{"A", "C"}));
    QCOMPARE(lot.computePathIdsFollowingRing("B", "A"), (QStringList{"B", "A"}));
    const Lot single = makeLot({{0, 0}});
    QVERIFY(single.computePathIds("P1", "P1").isEmpty());
}

void TestLotLinderos::buildLindero_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("distancia");
    // Two sides of 0.125: each rounds to 0.12 (ties to even) before the sum.
    QTest::newRow("roundsEachSide") << 2 << 0.24;
    QTest::newRow("negativeDecimalsUnrounded") << -1 << 0.25;
    QTest::newRow("zeroDecimals") << 0 << 0.0;
}

void TestLotLinderos::buildLindero()
{
    QFETCH(int, decimals);
    QFETCH(double, distancia);
    const Lot lot = makeLot({{0, 0}, {0.125, 0}, {0.25, 0}, {0.25, 1}, {0, 1}});
    const std::optional<LinderoInfo> info =
        lot.buildLinderoInfo(" P1", "P3 ", "  Calle Lima ", decimals);
    QVERIFY(info.has_value());
    QCOMPARE(info->start_id, QStringLiteral("P1"));
    QCOMPARE(info->end_id, QStringLiteral("P3"));
    QCOMPARE(info->colindante, QStringLiteral("Calle Lima"));
    QCOMPARE(info->tramos, 2);
    QCOMPARE(info->distancia, distancia);
    QVERIFY(info->tipo_colindante.isEmpty());
    QVERIFY(!info->colindante_locked);
    QCOMPARE(info->colindante_locked_ts, qint64(0));
    QVERIFY(info->subtramos.isEmpty());
    QVERIFY(lot.linderos.isEmpty());
}

void TestLotLinderos::buildLinderoMeasuresSidesInRingOrder()
{
    const Lot lot = pentagon();
    QStringList measured;
    const Corva::SegmentLengthFunction f = [&measured](const Vertex& a, const Vertex& b) {
        measured.append(a.id + "-" + b.id);
        return 2.0 * a.segmentLengthTo(b);
    };
    const std::optional<LinderoInfo> info = lot.buildLinderoInfo("P2", "P5", "X", 3, f);
    QVERIFY(info.has_value());
    QCOMPARE(info->tramos, 2);
    measured.sort();
    QCOMPARE(measured, (QStringList{"P1-P2", "P5-P1"}));
    QCOMPARE(info->distancia, 20.0 + 2.0 * 7.071);
}

void TestLotLinderos::buildLinderoFailures_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::newRow("sameIds") << "P1"
                             << " P1 ";
    QTest::newRow("missingStart") << "P9"
                                  << "P1";
    QTest::newRow("missingEnd") << "P1"
                                << "X";
    QTest::newRow("blankStart") << " "
                                << "P1";
}

void TestLotLinderos::buildLinderoFailures()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QVERIFY(!square().buildLinderoInfo(start, end, "A", 2).has_value());
}

void TestLotLinderos::linderoPath_data()
{
    QTest::addColumn<LinderoInfo>("stored");
    QTest::addColumn<QStringList>("path");
    // Irregular quadrilateral: P1→P3 in ring order is 40 long, P3→P1 is about 51.62.
    QTest::newRow("noCountIsRingOrder") << lindero("P1", "P3") << QStringList{"P1", "P2", "P3"};
    QTest::newRow("distanceNearForward")
        << lindero("P1", "P3", 2, 40.0) << QStringList{"P1", "P2", "P3"};
    QTest::newRow("distanceNearReversed")
        << lindero("P1", "P3", 2, 51.6) << QStringList{"P3", "P4", "P1"};
    QTest::newRow("noDistanceIsForward")
        << lindero("P1", "P3", 2, 0.0) << QStringList{"P1", "P2", "P3"};
    QTest::newRow("countMatchesOtherWay") << lindero("P1", "P4", 1, 0.0) << QStringList{"P4", "P1"};
    QTest::newRow("countMatchesNeither")
        << lindero("P1", "P4", 2, 0.0) << QStringList{"P1", "P2", "P3", "P4"};
    QTest::newRow("missingVertex") << lindero("P1", "P7", 2, 0.0) << QStringList{};
}

void TestLotLinderos::linderoPath()
{
    QFETCH(LinderoInfo, stored);
    QFETCH(QStringList, path);
    Lot lot = makeLot({{0, 0}, {30, 0}, {30, 10}, {0, 20}});
    QCOMPARE(Corva::linderoPathIds(lot, stored), path);
    lot.linderos.insert("NORTE", stored);
    QCOMPARE(lot.computeLinderoPathIds("NORTE"), path);
    QVERIFY(lot.computeLinderoPathIds("norte").isEmpty());
}

void TestLotLinderos::normalizeSubtramos_data()
{
    QTest::addColumn<Subs>("given");
    QTest::addColumn<Subs>("expected");
    QTest::newRow("emptyNeighbourTakesDefault") << Subs{sub("P1", "P2", " A "), sub("P2", "P4", "")}
                                                << Subs{sub("P1", "P2", "A"), sub("P2", "P4", "B")};
    QTest::newRow("sortedByStart") << Subs{sub("P3", "P4", "C"), sub("P1", "P3", "A")}
                                   << Subs{sub("P1", "P3", "A"), sub("P3", "P4", "C")};
    QTest::newRow("gapGivesWhole")
        << Subs{sub("P1", "P2", "A"), sub("P3", "P4", "C")} << Subs{sub("P1", "P4", "B")};
    QTest::newRow("backwardsDropped")
        << Subs{sub("P1", "P3", "A"), sub("P3", "P2", "X"), sub("P3", "P4", "C")}
        << Subs{sub("P1", "P3", "A"), sub("P3", "P4", "C")};
    QTest::newRow("unknownIdDropped") << Subs{sub("P1", "P9", "A")} << Subs{sub("P1", "P4", "B")};
    QTest::newRow("nothingGivenGivesWhole") << Subs{} << Subs{sub("P1", "P4", "B")};
}

void TestLotLinderos::normalizeSubtramos()
{
    QFETCH(Subs, given);
    QFETCH(Subs, expected);
    const QStringList path{"P1", "P2", "P3", "P4"};
    for (SubtramoInfo& s : given)
        s.distancia = 5.0; // distances are recomputed elsewhere: cleared here
    QCOMPARE(square().normalizeSubtramosList(path, given, "B"), expected);
    QVERIFY(square().normalizeSubtramosList({"P1"}, given, "B").isEmpty());
}

void TestLotLinderos::setSubtramos()
{
    Lot lot = square();
    lot.linderos.insert("NORTE", lindero("P1", "P4", 3, 30.0, "Viejo"));
    lot.colindantes_por_tramo.insert("P3-P4", {"Antes"});
    lot.colindantes_por_tramo.insert("P9-P8", {"Ajeno"});
    QVERIFY(lot.setLinderoSubtramos(
        "NORTE", {sub("P1", "P2", "Ana"), sub("P2", "P3", " Beto "), sub("P3", "P4", "")}, true));
    const Subs stored = lot.linderoSubtramos("NORTE");
    QCOMPARE(stored,
             (Subs{sub("P1", "P2", "Ana"), sub("P2", "P3", "Beto"), sub("P3", "P4", "Viejo")}));
    QCOMPARE(lot.colindantes_por_tramo.value("P1-P2"), QStringList{"Ana"});
    QCOMPARE(lot.colindantes_por_tramo.value("P2-P3"), QStringList{"Beto"});
    QCOMPARE(lot.colindantes_por_tramo.value("P3-P4"), QStringList{"Viejo"});
    QCOMPARE(lot.colindantes_por_tramo.value("P9-P8"), QStringList{"Ajeno"});
    QCOMPARE(lot.linderos.value("NORTE").colindante, QStringLiteral("Ana, Beto y Viejo"));

    // Without the flag the lindero keeps its neighbour text.
    QVERIFY(lot.setLinderoSubtramos("NORTE", {sub("P1", "P4", "Carla")}, false));
    QCOMPARE(lot.linderos.value("NORTE").colindante, QStringLiteral("Ana, Beto y Viejo"));
    QCOMPARE(lot.colindantes_por_tramo.value("P2-P3"), QStringList{"Carla"});
}

void TestLotLinderos::setSubtramosPlaceholderNeighbour()
{
    for (const QString& placeholder :
         {QStringLiteral("Colindante"), QStringLiteral(" Colindante. ")}) {
        Lot lot = square();
        lot.linderos.insert("SUR", lindero("P1", "P3", 0, 0.0, placeholder));
        lot.colindantes_por_tramo.insert("P2-P3", {"Antes"});
        QVERIFY(lot.setLinderoSubtramos("SUR", {sub("P1", "P2", "Ana"), sub("P2", "P3")}, true));
        QCOMPARE(lot.linderoSubtramos("SUR"), (Subs{sub("P1", "P2", "Ana"), sub("P2", "P3", "")}));
        QCOMPARE(lot.colindantes_por_tramo.value("P2-P3"), QStringList{"Antes"});
        QCOMPARE(lot.linderos.value("SUR").colindante, QStringLiteral("Ana"));
    }
}

void TestLotLinderos::setSubtramosFailures()
{
    Lot lot = square();
    lot.linderos.insert("ESTE", lindero("P1", "P9"));
    QVERIFY(!lot.setLinderoSubtramos("OESTE", {sub("P1", "P2", "A")}, true));
    QVERIFY(!lot.setLinderoSubtramos("ESTE", {sub("P1", "P2", "A")}, true));
    QVERIFY(lot.linderoSubtramos("ESTE").isEmpty());
    QVERIFY(lot.colindantes_por_tramo.isEmpty());
    QVERIFY(lot.linderoSubtramos("nada").isEmpty());
}

void TestLotLinderos::assignWholeLindero()
{
    Lot lot = square();
    LinderoInfo l = lindero("P1", "P3", 2, 20.0, "Viejo");
    l.subtramos = {sub("P1", "P2", "A"), sub("P2", "P3", "B")};
    lot.linderos.insert("NORTE", l);
    lot.colindantes_por_tramo.insert("P2-P1", {"A"});
    lot.colindantes_por_tramo.insert("P3-P2", {"B"});
    lot.colindantes_por_tramo.insert("P3-P4", {"Otro"});
    bool discarded = false;
    QVERIFY(lot.assignWholeLinderoColindante("NORTE", "  Juan Pérez ", 1700000000123, &discarded));
    QVERIFY(discarded);
    const LinderoInfo after = lot.linderos.value("NORTE");
    QCOMPARE(after.colindante, QStringLiteral("Juan Pérez"));
    QCOMPARE(after.tipo_colindante, QStringLiteral("manual"));
    QVERIFY(after.colindante_locked);
    QCOMPARE(after.colindante_locked_reason, QStringLiteral("manual"));
    QCOMPARE(after.colindante_locked_ts, qint64(1700000000123));
    QVERIFY(after.subtramos.isEmpty());
    QCOMPARE(lot.colindantes_por_tramo.value("P1-P2"), QStringList{"Juan Pérez"});
    QCOMPARE(lot.colindantes_por_tramo.value("P2-P3"), QStringList{"Juan Pérez"});
    QVERIFY(!lot.colindantes_por_tramo.contains("P2-P1"));
    QVERIFY(!lot.colindantes_por_tramo.contains("P3-P2"));
    QCOMPARE(lot.colindantes_por_tramo.value("P3-P4"), QStringList{"Otro"});

    // One sub-section is not reported as discarded.
    lot.linderos["NORTE"].subtramos = {sub("P1", "P3", "A")};
    QVERIFY(lot.assignWholeLinderoColindante("NORTE", "Ana", 1, &discarded));
    QVERIFY(!discarded);
    QVERIFY(lot.assignWholeLinderoColindante("NORTE", "Ana", 1, nullptr));
}

void TestLotLinderos::assignWholeLinderoFailures_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<LinderoInfo>("stored");
    QTest::newRow("blankText") << "NORTE"
                               << "   " << lindero("P1", "P3");
    QTest::newRow("unknownKey") << "SUR"
                                << "Ana" << lindero("P1", "P3");
    QTest::newRow("noStartId") << "NORTE"
                               << "Ana" << lindero("", "P3");
    QTest::newRow("noEndId") << "NORTE"
                             << "Ana" << lindero("P1", "");
    QTest::newRow("idNotInRing") << "NORTE"
                                 << "Ana" << lindero("P1", "P7");
}

void TestLotLinderos::assignWholeLinderoFailures()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(LinderoInfo, stored);
    Lot lot = square();
    stored.subtramos = {sub("P1", "P2", "A"), sub("P2", "P3", "B")};
    lot.linderos.insert("NORTE", stored);
    lot.colindantes_por_tramo.insert("P2-P1", {"A"});
    const auto linderosBefore = lot.linderos;
    const auto perSideBefore = lot.colindantes_por_tramo;
    bool discarded = true;
    QVERIFY(!lot.assignWholeLinderoColindante(key, text, 5, &discarded));
    QVERIFY(!discarded);
    QCOMPARE(lot.linderos, linderosBefore);
    QCOMPARE(lot.colindantes_por_tramo, perSideBefore);
}

void TestLotLinderos::colindanteList_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::newRow("threeWithRepeat") << QStringList{"A", "B", "A", "C"} << 0 << "A, B y C";
    QTest::newRow("upperJoiner") << QStringList{"ana", "beto", "ana", "carla"} << 1
                                 << "ANA, BETO Y CARLA";
    QTest::newRow("two") << QStringList{"Ana", "Beto"} << 0 << "Ana y Beto";
    QTest::newRow("one") << QStringList{"  Juan   Pérez "} << 0 << "Juan Pérez";
    QTest::newRow("none") << QStringList{" ", ""} << 1 << "";
    QTest::newRow("repeatAfterSimplify")
        << QStringList{"Ana  Ruiz", " Ana Ruiz"} << 0 << "Ana Ruiz";
    QTest::newRow("caseSensitiveRepeat") << QStringList{"ana", "Ana"} << 0 << "ana y Ana";
    QTest::newRow("lower") << QStringList{"CALLE LIMA", "PARQUE"} << 2 << "calle lima y parque";
    QTest::newRow("title") << QStringList{"calle LIMA", "parque"} << 3 << "Calle Lima Y Parque";
}

void TestLotLinderos::colindanteList()
{
    QFETCH(QStringList, names);
    QFETCH(int, mode);
    QFETCH(QString, text);
    QCOMPARE(Corva::formatColindanteList(names, static_cast<ColindantesTextCaseMode>(mode)), text);
}

void TestLotLinderos::textCase_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::newRow("asWritten") << "  Calle   de LA  Cruz " << 0 << "Calle de LA Cruz";
    QTest::newRow("upper") << "calle ñandú" << 1 << "CALLE ÑANDÚ";
    QTest::newRow("lower") << "CALLE ÑANDÚ" << 2 << "calle ñandú";
    QTest::newRow("title") << "de LA cruz\tálamo" << 3 << "De La Cruz Álamo";
    QTest::newRow("titleAfterPunctuation") << "lote-3a o'higgins" << 3 << "Lote-3A O'Higgins";
    QTest::newRow("unknownMode") << " Ana   Ruiz " << 9 << "Ana Ruiz";
}

void TestLotLinderos::textCase()
{
    QFETCH(QString, input);
    QFETCH(int, mode);
    QFETCH(QString, text);
    QCOMPARE(Corva::applyColindantesTextCase(input, static_cast<ColindantesTextCaseMode>(mode)),
             text);
}

QTEST_GUILESS_MAIN(TestLotLinderos)
#include "tst_lotlinderos.moc"
