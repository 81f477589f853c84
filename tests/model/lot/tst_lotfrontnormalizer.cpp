#include "common/frontlotfixture.h"

#include "model/lot/front/frontdetectioncontext.h"
#include "model/lot/lot.h"
#include "model/lot/front/lotfrontnormalizer.h"

#include <QTest>

#include <cmath>

using namespace Corva;
using FrontLotFixture::corners;
using FrontLotFixture::ids;
using FrontLotFixture::rect;

namespace {

const QString kIneligible = QStringLiteral(
    "Lote no visible, archivado, calle, enviado al fondo o con menos de 3 vértices.");
const QString kTieBreak =
    QStringLiteral("Tuvo más de un frente posible; se aplicó desempate por norte y oeste.");
const QString kSplitFront =
    QStringLiteral("El frente tiene tramos separados en la misma cadena; revise visualmente.");

QStringList messages(const LotFrontNormalizationResult& r)
{
    QStringList out;
    for (const LotFrontNormalizationIssue& i : r.issues)
        out.append(QStringLiteral("%1:%2").arg(i.lotIndex).arg(i.message));
    return out;
}

// A corner lot [0,w]x[0,h] with neighbours to the east and to the south, so only its north and
// west sides are free. The neighbours carry plain digit labels and no front.
QList<Lot> cornerBlock(double w, double h)
{
    return {rect(0, 0, w, h), rect(w, 0, w + 15, h, "A", ""), rect(0, -15, w, 0, "A", "")};
}

LotFrontStreetProjection projection(const QString& name, double x0, double y0, double x1, double y1,
                                    bool first)
{
    LotFrontStreetProjection p;
    p.name = name;
    p.start = Vec3{x0, y0, 0};
    p.end = Vec3{x1, y1, 0};
    p.firstCategory = first;
    return p;
}

} // namespace

class TestLotFrontNormalizer : public QObject
{
    Q_OBJECT

private slots:
    void nothingSelected_data();
    void nothingSelected();
    void ineligibleSelectedLots();
    void emptySelectionTakesEveryLot();
    void cornerLot_data();
    void cornerLot();
    void lotWithoutFreeSide();
    void alreadyNormalisedLotIsUnchanged();
    void counterClockwiseLotIsChanged();
    void frontOfThreeSides();
    void firstCategoryBeatsShorterOrdinary();
    void streetTextPicksTheFront();
    void followsNeighbourFrontInChain_data();
    void followsNeighbourFrontInChain();
    void alignsWithNeighbourFronts();
    void splitFrontInOneChain();
    void frontChoice_data();
    void frontChoice();
    void badOptionsAreClamped();
};

void TestLotFrontNormalizer::nothingSelected_data()
{
    QTest::addColumn<QList<Lot>>("lots");
    QTest::addColumn<QList<int>>("selected");
    QTest::newRow("no lots") << QList<Lot>{} << QList<int>{};
    QTest::newRow("out of range") << QList<Lot>{rect(0, 0, 10, 20)} << QList<int>{-1, 1, 7};
}

void TestLotFrontNormalizer::nothingSelected()
{
    QFETCH(QList<Lot>, lots);
    QFETCH(QList<int>, selected);
    const QList<Lot> before = lots;
    const LotFrontNormalizationResult r = LotFrontNormalizer::normalize(lots, selected, {}, {});
    QCOMPARE(r.lotsAnalyzed + r.lotsNormalized + r.lotsUnchanged + r.lotsSkipped + r.reviewWarnings,
             0);
    QVERIFY(r.changes.isEmpty() && r.issues.isEmpty());
    for (qsizetype i = 0; i < lots.size(); ++i)
        QCOMPARE(corners(lots[i]), corners(before[i]));
}

void TestLotFrontNormalizer::ineligibleSelectedLots()
{
    QList<Lot> lots{rect(0, 0, 10, 20), rect(20, 0, 30, 20), rect(40, 0, 50, 20),
                    rect(60, 0, 70, 20)};
    lots[0].archived = true;
    lots[1].es_calle = true;
    lots[1].display_name = QStringLiteral(" Calle 1 ");
    lots[2].archived = true; // not selected: says nothing
    lots[3].vertices.resize(2);
    const LotFrontNormalizationResult r = LotFrontNormalizer::normalize(lots, {3, 0, 1, 0}, {}, {});
    QCOMPARE(r.lotsSkipped, 3);
    QCOMPARE(r.lotsAnalyzed, 0);
    QVERIFY(r.changes.isEmpty());
    QCOMPARE(messages(r),
             (QStringList{"0:" + kIneligible, "1:" + kIneligible, "3:" + kIneligible}));
    QCOMPARE(r.issues[1].lotName, QStringLiteral("Calle 1"));
    QCOMPARE(r.issues[0].lotName, QStringLiteral("Lote 1"));
    QCOMPARE(r.issues[0].manzana, QStringLiteral("A"));
}

void TestLotFrontNormalizer::emptySelectionTakesEveryLot()
{
    // A square lot (its tie between north and west is reported) before a street lot: the street
    // lot's issue still comes first.
    QList<Lot> lots{rect(0, 0, 10, 10), rect(0, 20, 100, 30)};
    lots[1].es_calle = true;
    const LotFrontNormalizationResult r = LotFrontNormalizer::normalize(lots, {}, {}, {});
    QCOMPARE(r.lotsAnalyzed, 1);
    QCOMPARE(r.lotsSkipped, 1);
    QCOMPARE(messages(r), (QStringList{"1:" + kIneligible, "0:" + kTieBreak}));
    QCOMPARE(r.changes.size(), 1);
    QCOMPARE(r.changes[0].lotIndex, 0);
}

void TestLotFrontNormalizer::cornerLot_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("ring");
    QTest::addColumn<bool>("tieBreak");
    // North side 10 m, west side 20 m: the west side is beyond 10 x 1.15 and 10 + 0.5.
    QTest::newRow("short north side") << 10.0 << 20.0 << "Norte"
                                      << "0,20 10,20 10,0 0,0" << false;
    // West side 10 m, north side 20 m: the short one faces west.
    QTest::newRow("short west side") << 20.0 << 10.0 << "Oeste"
                                     << "0,0 0,10 20,10 20,0" << false;
    // Equal sides: the north one wins and the tie is reported.
    QTest::newRow("equal sides") << 10.0 << 10.0 << "Norte"
                                 << "0,10 10,10 10,0 0,0" << true;
    // Within the absolute tolerance (10.4 <= 10 + 0.5): still a tie, north first.
    QTest::newRow("nearly equal") << 10.4 << 10.0 << "Norte"
                                  << "0,10 10.4,10 10.4,0 0,0" << true;
}

void TestLotFrontNormalizer::cornerLot()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(QString, direction);
    QFETCH(QString, ring);
    QFETCH(bool, tieBreak);
    QList<Lot> lots = cornerBlock(width, height);
    lots[0].linderos.insert("NORTE", LinderoInfo{});
    lots[0].colindantes_por_tramo.insert("P1-P2", {"x"});
    const LotFrontNormalizationResult r = LotFrontNormalizer::normalize(lots, {0}, {}, {});
    QCOMPARE(r.lotsAnalyzed, 1);
    QCOMPARE(r.changes.size(), 1);
    const LotFrontNormalizationChange& c = r.changes[0];
    QCOMPARE(c.frontDirection, direction);
    QCOMPARE(c.frontSideCount, 1);
    QCOMPARE(c.startVertexId, QStringLiteral("P1"));
    QCOMPARE(c.endVertexId, QStringLiteral("P2"));
    QCOMPARE(c.needsReview, tieBreak);
    QCOMPARE(corners(lots[0]), ring);
    QCOMPARE(ids(lots[0]), (QStringList{"P1", "P2", "P3", "P4"}));
    QCOMPARE(lots[0].frente_hacia, direction);
    QCOMPARE(messages(r), tieBreak ? QStringList{"0:" + kTieBreak} : QStringList{});
    QCOMPARE(r.reviewWarnings, tieBreak ? 1 : 0);
    // The old boundary texts named the old labels.
    QVERIFY(lots[0].linderos.isEmpty());
    QVERIFY(lots[0].colindantes_por_tramo.isEmpty());
    QCOMPARE(c.changed, true);
    QCOMPARE(r.lotsNormalized, 1);
}

void TestLotFrontNormalizer::lotWithoutFreeSide()
{
    // The middle lot of a 3 x 3 block has neighbours all round.
    QList<Lot> lots;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            lots.append(rect(col * 10, row * 10, col * 10 + 10, row * 10 + 10));
    const LotFrontNormalizationResult r = LotFrontNormalizer::normalize(lots, {4}, {}, {});
    QCOMPARE(r.lotsAnalyzed, 1);
    QCOMPARE(r.lotsSkipped, 1);
    QVERIFY(r.changes.isEmpty());
    QCOMPARE(messages(r),
             QStringList{"4:No tiene lados libres; todos sus lados colindan con otros lotes."});
}

void TestLotFrontNormalizer::alreadyNormalisedLotIsUnchanged()
{
    QList<Lot> lots = cornerBlock(10, 20);
    LotFrontNormalizationResult first = LotFrontNormalizer::normalize(lots, {0}, {}, {});
    QCOMPARE(first.lotsNormalized, 1);
    lots[0].metrics_dirty = false;
    lots[0].colindantes_por_tramo.insert("P1-P2", {"Calle 1"});
    const LotFrontNormalizationResult second = LotFrontNormalizer::normalize(lots, {0}, {}, {});
    QCOMPARE(second.lotsUnchanged, 1);
    QCOMPARE(second.lotsNormalized, 0);
    QCOMPARE(second.changes.size(), 1);
    QCOMPARE(second.changes[0].changed, false);
    QVERIFY(lots[0].metrics_dirty);
    // Nothing was cleared on an unchanged lot.
    QCOMPARE(lots[0].colindantes_por_tramo.value("P1-P2"), QStringList{"Calle 1"});
    // A different recorded direction makes it a change.
    lots[0].frente_hacia = QStringLiteral("Sur");
    const LotFrontNormalizationResult third = LotFrontNormalizer::normalize(lots, {0}, {}, {});
    QCOMPARE(third.lotsNormalized, 1);
    QCOMPARE(lots[0].frente_hacia, QStringLiteral("Norte"));
}

void TestLotFrontNormalizer::counterClockwiseLotIsChanged()
{
    QList<Lot> lots{FrontLotFixture::rectCcw(0, 0, 10, 20)};
    lots[0].frente_hacia = QStringLiteral("Norte");
    const LotFrontNormalizationResult r = LotFrontNormalizer::normalize(lots, {}, {}, {});
    QCOMPARE(r.lotsNormalized, 1);
    QVERIFY(FrontDetection::signedRingArea(lots[0].vertices) < 0);
    // No evidence and no neighbours: the shortest sides tie (north and south, 10 m); north wins.
    QCOMPARE(corners(lots[0]), QStringLiteral("0,20 10,20 10,0 0,0"));
    QCOMPARE(r.changes[0].frontDirection, QStringLiteral("Norte"));
}

void TestLotFrontNormalizer::frontOfThreeSides()
{
    // The north front in three pieces of about 4 m, followed by a main street.
    QList<Lot> lots{
        FrontLotFixture::lot({{12, 0}, {0, 0}, {0, 20}, {4, 20.3}, {8, 20.3}, {12, 20}})};
    LotFrontNormalizationOptions options;
    options.streetProjections = {projection("Av. Los Olivos", -5, 24, 20, 24, true)};
    const LotFrontNormalizationResult r = LotFrontNormalizer::normalize(lots, {0}, {}, options);
    QCOMPARE(r.changes.size(), 1);
    const LotFrontNormalizationChange& c = r.changes[0];
    QCOMPARE(c.frontSideCount, 3);
    QCOMPARE(c.endVertexId, QStringLiteral("P4"));
    QCOMPARE(c.streetText, QStringLiteral("Av. Los Olivos"));
    QCOMPARE(c.frontDirection, QStringLiteral("Norte"));
    QCOMPARE(corners(lots[0]), QStringLiteral("0,20 4,20.3 8,20.3 12,20 12,0 0,0"));
    QCOMPARE(r.reviewWarnings, 0);
}

void TestLotFrontNormalizer::firstCategoryBeatsShorterOrdinary()
{
    // Free north side 10 m with an ordinary projection, free west side 20 m with a main street.
    QList<Lot> lots = cornerBlock(10, 20);
    LotFrontNormalizationOptions options;
    options.streetProjections = {projection("Calle Corta", 0, 23, 10, 23, false),
                                 projection("Av. Principal", -4, 0, -4, 20, true)};
    const LotFrontNormalizationResult r = LotFrontNormalizer::normalize(lots, {0}, {}, options);
    QCOMPARE(r.changes.size(), 1);
    QCOMPARE(r.changes[0].frontDirection, QStringLiteral("Oeste"));
    QCOMPARE(r.changes[0].streetText, QStringLiteral("Av. Principal"));
    QCOMPARE(corners(lots[0]), QStringLiteral("0,0 0,20 10,20 10,0"));
    // Without the main street the ordinary one decides, though both sides are free.
    QList<Lot> again = cornerBlock(10, 20);
    options.streetProjections = {projection("Calle Larga", -4, 0, -4, 20, false)};
    const LotFrontNormalizationResult o = LotFrontNormalizer::normalize(again, {0}, {}, options);
    QCOMPARE(o.changes[0].frontDirection, QStringLiteral("Oeste"));
    QCOMPARE(o.changes[0].streetText, QStringLiteral("Calle Larga"));
}

void TestLotFrontNormalizer::streetTextPicksTheFront()
{
    // A street-name text beside the longer west side makes it the front.
    QList<Lot> lots = cornerBlock(10, 20);
    LotFrontStreetText t;
    t.text = QStringLiteral("Jr. Ayacucho");
    t.layer = QStringLiteral("CALLES_COLINDANTES");
    t.position = Vec3{-3, 5, 0};
    t.rotationDeg = 90;
    const LotFrontNormalizationResult r = LotFrontNormalizer::normalize(lots, {0}, {t}, {});
    QCOMPARE(r.changes[0].frontDirection, QStringLiteral("Oeste"));
    QCOMPARE(r.changes[0].streetText, QStringLiteral("Jr. Ayacucho"));
}

void TestLotFrontNormalizer::followsNeighbourFrontInChain_data()
{
    QTest::addColumn<QString>("neighbourLabels");
    QTest::addColumn<QString>("direction");
    // The west neighbour's front (its P1-P2 side) is its south side, which the lot's south side
    // continues: same chain. Without labels the neighbour has no front and the tie-break picks
    // north among the three free sides of 10 m.
    QTest::newRow("neighbour front in the chain") << "P"
                                                  << "Sur";
    QTest::newRow("neighbour without front") << "V"
                                             << "Norte";
}

void TestLotFrontNormalizer::followsNeighbourFrontInChain()
{
    QFETCH(QString, neighbourLabels);
    QFETCH(QString, direction);
    QList<Lot> lots{
        FrontLotFixture::lot({{10, 0}, {0, 0}, {0, 10}, {10, 10}}, "A", neighbourLabels),
        rect(10, 0, 20, 10)};
    const LotFrontNormalizationResult r = LotFrontNormalizer::normalize(lots, {1}, {}, {});
    QCOMPARE(r.changes.size(), 1);
    QCOMPARE(r.changes[0].frontDirection, direction);
    QCOMPARE(r.changes[0].frontSideCount, 1);
}

void TestLotFrontNormalizer::alignsWithNeighbourFronts()
{
    // Two lots of block B in a row, apart (no shared side). The first one was normalised to face
    // south: its P1-P2 side is its south side. The second lot's short sides face north and
    // south, so without evidence north would win the tie; only its south side lies near the
    // neighbour's front, which makes it face south.
    QList<Lot> lots{FrontLotFixture::lot({{10, 0}, {0, 0}, {0, 10}, {10, 10}}, "B"),
                    rect(12, 0, 22, 30, "B")};
    const LotFrontNormalizationResult r = LotFrontNormalizer::normalize(lots, {1}, {}, {});
    QCOMPARE(r.changes.size(), 1);
    QCOMPARE(r.changes[0].frontDirection, QStringLiteral("Sur"));
    QCOMPARE(corners(lots[1]), QStringLiteral("22,0 12,0 12,30 22,30"));
    // The second lot's block differs: no alignment, north by the tie-break.
    QList<Lot> other{lots[0], rect(12, 0, 22, 30, "C")};
    const LotFrontNormalizationResult n = LotFrontNormalizer::normalize(other, {1}, {}, {});
    QCOMPARE(n.changes[0].frontDirection, QStringLiteral("Norte"));
}

void TestLotFrontNormalizer::splitFrontInOneChain()
{
    // The lot's street front is interrupted by a notch shared with a small neighbour; both
    // pieces stay in one chain through the neighbour's free north side.
    const Lot main = FrontLotFixture::lot(
        {{0, 20}, {8, 20}, {8, 18}, {12, 18}, {12, 20}, {20, 20}, {20, 0}, {0, 0}}, "A");
    const Lot notch = rect(8, 18, 12, 20, "A", "");
    QList<Lot> lots{main, notch, rect(20, 0, 35, 20, "A", ""), rect(-15, 0, 0, 20, "A", ""),
                    rect(0, -15, 20, 0, "A", "")};
    LotFrontNormalizationOptions options;
    options.streetProjections = {projection("Calle Real", -10, 23, 30, 23, false)};
    const LotFrontNormalizationResult r = LotFrontNormalizer::normalize(lots, {0}, {}, options);
    QCOMPARE(r.changes.size(), 1);
    QCOMPARE(r.changes[0].frontSideCount, 1);
    QVERIFY(r.changes[0].needsReview);
    QVERIFY(messages(r).contains("0:" + kSplitFront));
    QCOMPARE(r.changes[0].frontDirection, QStringLiteral("Norte"));
}

void TestLotFrontNormalizer::frontChoice_data()
{
    // A corner lot whose north side (the width) and west side (the height) are free.
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("minFrontLength");
    QTest::addColumn<bool>("useColindanteTexts");
    QTest::addColumn<QString>("westNeighbourText");
    QTest::addColumn<QList<LotFrontStreetProjection>>("projections");
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("street");
    const QList<LotFrontStreetProjection> none;
    QTest::newRow("side below the minimum front")
        << 3.0 << 12.0 << 5.0 << true << "" << none << "Oeste"
        << "";
    QTest::newRow("no minimum front") << 3.0 << 12.0 << 0.0 << true << "" << none << "Norte"
                                      << "";
    QTest::newRow("both below the minimum") << 3.0 << 4.0 << 5.0 << true << "" << none << "Norte"
                                            << "";
    QTest::newRow("street named by the neighbour text")
        << 10.0 << 20.0 << 5.0 << true << "Av. Grau" << none << "Oeste"
        << "Av. Grau";
    QTest::newRow("neighbour texts not used")
        << 10.0 << 20.0 << 5.0 << false << "Av. Grau" << none << "Norte"
        << "";
    // Scores 4 (north) and 3 (west): within 3 + max(0.75, 1), so the shorter side wins.
    QTest::newRow("scores within the window")
        << 10.0 << 20.0 << 5.0 << true << ""
        << QList<LotFrontStreetProjection>{projection("Calle Norte", -5, 24, 15, 24, false),
                                           projection("Calle Oeste", -3, -5, -3, 25, false)}
        << "Norte"
        << "Calle Norte";
    // North scores 4.5, beyond the window: only the west side remains.
    QTest::newRow("score beyond the window")
        << 10.0 << 20.0 << 5.0 << true << ""
        << QList<LotFrontStreetProjection>{projection("Calle Norte", -5, 24.5, 15, 24.5, false),
                                           projection("Calle Oeste", -3, -5, -3, 25, false)}
        << "Oeste"
        << "Calle Oeste";
}

void TestLotFrontNormalizer::frontChoice()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(double, minFrontLength);
    QFETCH(bool, useColindanteTexts);
    QFETCH(QString, westNeighbourText);
    QFETCH(QList<LotFrontStreetProjection>, projections);
    QFETCH(QString, direction);
    QFETCH(QString, street);
    QList<Lot> lots = cornerBlock(width, height);
    if (!westNeighbourText.isEmpty())
        lots[0].colindantes_por_tramo.insert("P4-P1", {"Lote 3", westNeighbourText});
    LotFrontNormalizationOptions options;
    options.minFrontLength = minFrontLength;
    options.useColindanteTexts = useColindanteTexts;
    options.streetProjections = projections;
    const LotFrontNormalizationResult r = LotFrontNormalizer::normalize(lots, {0}, {}, options);
    QCOMPARE(r.changes.size(), 1);
    QCOMPARE(r.changes[0].frontDirection, direction);
    QCOMPARE(r.changes[0].streetText, street);
    QVERIFY(r.issues.isEmpty());
}

void TestLotFrontNormalizer::badOptionsAreClamped()
{
    QList<Lot> lots = cornerBlock(10, 20);
    LotFrontNormalizationOptions options;
    options.tolerance = std::nan("");
    options.snapDistance = -3;
    options.minSharedOverlapRatio = 7;
    options.shortSideAbsoluteTolerance = -1;
    const LotFrontNormalizationResult r = LotFrontNormalizer::normalize(lots, {0}, {}, options);
    QCOMPARE(r.changes.size(), 1);
    QCOMPARE(r.changes[0].frontDirection, QStringLiteral("Norte"));
    QCOMPARE(corners(lots[0]), QStringLiteral("0,20 10,20 10,0 0,0"));
    // With the options usable the east and south sides are shared, so north wins alone; sides
    // left unshared by unusable options would tie north with south.
    QVERIFY(r.issues.isEmpty());
    QCOMPARE(r.reviewWarnings, 0);
}

QTEST_GUILESS_MAIN(TestLotFrontNormalizer)
#include "tst_lotfrontnormalizer.moc"
