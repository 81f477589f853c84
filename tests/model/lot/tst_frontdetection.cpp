#include "common/frontlotfixture.h"

#include "model/spatial/boxhashgrid.h"
#include "model/lot/front/frontdetectioncontext.h"
#include "model/lot/lot.h"
#include "model/spatial/segmentpairgrid.h"
#include "model/lot/vertexinversion.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <random>
#include <set>

using namespace Corva;
using namespace Corva::FrontDetection;
using FrontLotFixture::rect;

namespace {

FrontDetectionContext analyse(const QList<Lot>& lots, const QList<LotFrontStreetText>& texts = {},
                              const LotFrontNormalizationOptions& options = {},
                              AnalysisVertexOrder order = AnalysisVertexOrder::Clockwise)
{
    return buildFrontDetectionContext(lots, {}, texts, clampedOptions(options), order);
}

// The side of a lot whose start lies at (x, y).
const EdgeRef* sideFrom(const FrontDetectionContext& ctx, int lot, double x, double y)
{
    for (int id : ctx.edgesByLot.value(lot)) {
        const EdgeRef& e = ctx.edges[id];
        if (std::abs(e.start.x - x) < 1e-9 && std::abs(e.start.y - y) < 1e-9)
            return &e;
    }
    return nullptr;
}

int sharedCount(const FrontDetectionContext& ctx, int lot)
{
    int n = 0;
    for (int id : ctx.edgesByLot.value(lot))
        n += ctx.edges[id].shared ? 1 : 0;
    return n;
}

Lot rotated(const Lot& lot, double deg, const QPointF& pivot)
{
    Lot out = lot;
    const double r = deg * M_PI / 180.0;
    for (Vertex& v : out.vertices) {
        const double x = v.pos.x - pivot.x();
        const double y = v.pos.y - pivot.y();
        v.pos.x = pivot.x() + x * std::cos(r) - y * std::sin(r);
        v.pos.y = pivot.y() + x * std::sin(r) + y * std::cos(r);
    }
    return out;
}

} // namespace

class TestFrontDetection : public QObject
{
    Q_OBJECT

private slots:
    void inversionKeepsFirstVertexAndRetracesArcs();
    void inversionLeavesShortListsAlone();
    void signedArea_data();
    void signedArea();
    void streetLikeText_data();
    void streetLikeText();
    void sideInPath_data();
    void sideInPath();
    void sharedSides_data();
    void sharedSides();
    void archivedNeighbourLeavesSideFree();
    void counterClockwiseLotIsAnalysedClockwise();
    void blocks_data();
    void blocks();
    void chains_data();
    void chains();
    void runOfFreeSides();
    void p1p2LabelsIgnoreCaseAndLastWins();
    void neighbourTexts_data();
    void neighbourTexts();
    void streetTextOnChain_data();
    void streetTextOnChain();
    void projectionMatch_data();
    void projectionMatch();
    void firstCategoryProjectionNamesTheSide();
    void gridFindsEveryNearPair();
    void boxGridAnswersLikeAScan();
    void gridsBeyondDoubleRange_data();
    void gridsBeyondDoubleRange();
};

void TestFrontDetection::inversionKeepsFirstVertexAndRetracesArcs()
{
    QList<Vertex> ring(4);
    for (int i = 0; i < 4; ++i) {
        ring[i].id = QStringLiteral("V%1").arg(i);
        ring[i].bulge = 0.1 * (i + 1);
        ring[i].pos = Vec3{double(i), double(i * i), 1.5};
    }
    ring[2].bulge = 5e-11; // below the straight-side threshold
    const QList<Vertex> inv = invertVerticesPreservingCurves(ring);
    QCOMPARE(inv.size(), 4);
    QStringList ids;
    for (const Vertex& v : inv)
        ids.append(v.id);
    QCOMPARE(ids, (QStringList{"V0", "V3", "V2", "V1"}));
    // New side V0->V3 retraces old side V3->V0, V3->V2 retraces V2->V3 (straight), V1->V0
    // retraces V0->V1.
    QCOMPARE(inv[0].bulge, -0.4);
    QCOMPARE(inv[1].bulge, 0.0);
    QCOMPARE(inv[2].bulge, -0.2);
    QCOMPARE(inv[3].bulge, -0.1);
    QCOMPARE(inv[1].qa_vertex_id, ring[3].qa_vertex_id);
    QCOMPARE(inv[1].pos, ring[3].pos);
    // The signed area flips, arcs included.
    QVERIFY(std::abs(signedRingArea(inv) + signedRingArea(ring)) < 1e-9);
}

void TestFrontDetection::inversionLeavesShortListsAlone()
{
    QList<Vertex> two(2);
    two[0].bulge = 0.5;
    two[1].id = QStringLiteral("B");
    const QList<Vertex> out = invertVerticesPreservingCurves(two);
    QCOMPARE(out[0].bulge, 0.5);
    QCOMPARE(out[1].id, QStringLiteral("B"));
}

void TestFrontDetection::signedArea_data()
{
    QTest::addColumn<Lot>("lot");
    QTest::addColumn<double>("area");
    QTest::newRow("clockwise square") << rect(0, 0, 10, 10) << -100.0;
    QTest::newRow("counter-clockwise square") << FrontLotFixture::rectCcw(0, 0, 10, 10) << 100.0;
    // A half circle of radius 5 on the south side of a ccw square: a clockwise arc (negative
    // bulge) from west to east swings into the square, a counter-clockwise one out of it.
    Lot arc = FrontLotFixture::rectCcw(0, 0, 10, 10);
    arc.vertices[0].bulge = -1.0;
    QTest::newRow("ccw square with inward half circle") << arc << 100.0 - M_PI * 12.5;
    Lot inward = FrontLotFixture::rectCcw(0, 0, 10, 10);
    inward.vertices[0].bulge = 1.0;
    QTest::newRow("ccw square with outward half circle") << inward << 100.0 + M_PI * 12.5;
}

void TestFrontDetection::signedArea()
{
    QFETCH(Lot, lot);
    QFETCH(double, area);
    QVERIFY2(std::abs(signedRingArea(lot.vertices) - area) < 1e-9,
             qPrintable(QString::number(signedRingArea(lot.vertices), 'g', 17)));
}

void TestFrontDetection::streetLikeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("street");
    QTest::newRow("Av. Grau") << "Av. Grau" << true;
    QTest::newRow("AVENIDA GRAU") << "AVENIDA GRAU" << true;
    QTest::newRow("AVGRAU") << "AVGRAU" << false;
    QTest::newRow("Jr.Lima") << "Jr.Lima" << false;
    QTest::newRow("jr lima") << "jr lima" << true;
    QTest::newRow("Jr. with a blank") << "Jr. Lima" << false;
    QTest::newRow("accent removed") << "Prolongación Tacna" << true;
    QTest::newRow("only the word") << "calle" << true;
    QTest::newRow("blanks collapsed") << "  Pasaje\t  Los Olivos " << true;
    QTest::newRow("another lot") << "Lote 5 Mz. B" << false;
    QTest::newRow("empty") << "   " << false;
    QTest::newRow("Malecón") << "Malecón Cisneros" << true;
}

void TestFrontDetection::streetLikeText()
{
    QFETCH(QString, text);
    QFETCH(bool, street);
    QCOMPARE(isStreetLikeText(text), street);
}

void TestFrontDetection::sideInPath_data()
{
    QTest::addColumn<QString>("s");
    QTest::addColumn<QString>("e");
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<bool>("inside");
    const QStringList path{"P2", "P3", " P4 ", "P5"};
    QTest::newRow("first step") << "P2"
                                << "P3" << path << true;
    QTest::newRow("reversed, trimmed entry") << "P4"
                                             << "P3" << path << true;
    QTest::newRow("last step") << "P4"
                               << "P5" << path << true;
    QTest::newRow("closing pair is no step") << "P5"
                                             << "P2" << path << false;
    QTest::newRow("case matters") << "p2"
                                  << "P3" << path << false;
    QTest::newRow("empty start") << ""
                                 << "P3" << path << false;
    QTest::newRow("one-id path") << "P2"
                                 << "P3" << QStringList{"P2"} << false;
}

void TestFrontDetection::sideInPath()
{
    QFETCH(QString, s);
    QFETCH(QString, e);
    QFETCH(QStringList, path);
    QFETCH(bool, inside);
    QCOMPARE(edgeIdsInPath(s, e, path), inside);
}

void TestFrontDetection::sharedSides_data()
{
    QTest::addColumn<QList<Lot>>("lots");
    QTest::addColumn<int>("sharedOfFirst");
    QTest::addColumn<int>("sharedOfSecond");
    QTest::newRow("common side") << QList<Lot>{rect(0, 0, 10, 20), rect(10, 0, 20, 20)} << 1 << 1;
    QTest::newRow("only a corner")
        << QList<Lot>{rect(0, 0, 10, 10), rect(10, 10, 20, 20)} << 0 << 0;
    QTest::newRow("gap beyond snap")
        << QList<Lot>{rect(0, 0, 10, 20), rect(10.2, 0, 20, 20)} << 0 << 0;
    QTest::newRow("gap within snap")
        << QList<Lot>{rect(0, 0, 10, 20), rect(10.04, 0, 20, 20)} << 1 << 1;
    // The neighbour's west side split at (10, 12): both pieces overlap the long side.
    Lot split = FrontLotFixture::lot({{10, 20}, {20, 20}, {20, 0}, {10, 0}, {10, 12}});
    QTest::newRow("split side") << QList<Lot>{rect(0, 0, 10, 20), split} << 1 << 2;
    // Overlap of 3 m on sides of 20 m and 4 m: needs max(0.05, 2).
    QTest::newRow("short overlap of a short side")
        << QList<Lot>{rect(0, 0, 10, 20), rect(10, 17, 14, 21)} << 1 << 1;
    QTest::newRow("overlap below half the shorter side")
        << QList<Lot>{rect(0, 0, 10, 20), rect(10, 19, 14, 29)} << 0 << 0;
    // A neighbour turned 4 degrees about the middle of the common side still shares it, one
    // turned 6 degrees does not.
    QTest::newRow("4 degrees") << QList<Lot>{rect(0, 0, 10, 0.5),
                                             rotated(rect(10, 0, 20, 0.5), 4, {10, 0.25})}
                               << 1 << 1;
    QTest::newRow("6 degrees") << QList<Lot>{rect(0, 0, 10, 0.5),
                                             rotated(rect(10, 0, 20, 0.5), 6, {10, 0.25})}
                               << 0 << 0;
}

void TestFrontDetection::sharedSides()
{
    QFETCH(QList<Lot>, lots);
    QFETCH(int, sharedOfFirst);
    QFETCH(int, sharedOfSecond);
    const FrontDetectionContext ctx = analyse(lots);
    QCOMPARE(sharedCount(ctx, 0), sharedOfFirst);
    QCOMPARE(sharedCount(ctx, 1), sharedOfSecond);
    QCOMPARE(ctx.freeEdgeIds.size(), ctx.edges.size() - sharedOfFirst - sharedOfSecond);
}

void TestFrontDetection::archivedNeighbourLeavesSideFree()
{
    QList<Lot> lots{rect(0, 0, 10, 20), rect(10, 0, 20, 20)};
    lots[1].archived = true;
    const FrontDetectionContext ctx = analyse(lots);
    QCOMPARE(ctx.lotIndices, QList<int>{0});
    QCOMPARE(sharedCount(ctx, 0), 0);
    QVERIFY(!ctx.lots.contains(1));
}

void TestFrontDetection::counterClockwiseLotIsAnalysedClockwise()
{
    const QList<Lot> lots{FrontLotFixture::rectCcw(0, 0, 10, 20)};
    const FrontDetectionContext cw = analyse(lots);
    const AnalysisLot& a = cw.lots[0];
    QVERIFY(signedRingArea(a.vertices) < 0);
    QCOMPARE(a.vertices[0].id, QStringLiteral("P1"));
    QCOMPARE(a.vertices[1].id, QStringLiteral("P4"));
    // The left normal of every side points out of the lot.
    for (const EdgeRef& e : cw.edges) {
        const double ox = e.mid.x + e.normal.x - 5.0;
        const double oy = e.mid.y + e.normal.y - 10.0;
        QVERIFY(std::hypot(ox, oy) > std::hypot(e.mid.x - 5.0, e.mid.y - 10.0));
    }
    const FrontDetectionContext stored = analyse(lots, {}, {}, AnalysisVertexOrder::AsStored);
    QCOMPARE(stored.lots[0].vertices[1].id, QStringLiteral("P2"));
}

void TestFrontDetection::blocks_data()
{
    QTest::addColumn<QList<Lot>>("lots");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("key of the touching group")
        << QList<Lot>{rect(0, 0, 10, 20, "b"), rect(10, 0, 20, 20, ""), rect(20, 0, 30, 20, "B ")}
        << QStringList{"MZ:B", "MZ:B", "MZ:B"};
    QTest::newRow("two keys in the group")
        << QList<Lot>{rect(0, 0, 10, 20, "A"), rect(10, 0, 20, 20, ""), rect(20, 0, 30, 20, "C")}
        << QStringList{"MZ:A", "AUTO_MZ:1", "MZ:C"};
    QTest::newRow("lonely lot without block")
        << QList<Lot>{rect(0, 0, 10, 20, "A"), rect(100, 0, 110, 20, "  ")}
        << QStringList{"MZ:A", "AUTO_MZ:1"};
}

void TestFrontDetection::blocks()
{
    QFETCH(QList<Lot>, lots);
    QFETCH(QStringList, keys);
    const FrontDetectionContext ctx = analyse(lots);
    QStringList got;
    for (int i : ctx.lotIndices)
        got.append(ctx.lots[i].blockKey);
    QCOMPARE(got, keys);
    for (const EdgeRef& e : ctx.edges)
        QCOMPARE(e.blockKey, ctx.lots[e.lotIndex].blockKey);
    const QString blank = lots.last().report_data.manzana.trimmed();
    if (blank.isEmpty())
        QCOMPARE(ctx.lots[int(lots.size() - 1)].manzanaToken, QStringLiteral("S/M"));
}

void TestFrontDetection::chains_data()
{
    QTest::addColumn<QList<Lot>>("lots");
    QTest::addColumn<bool>("northSidesJoin");
    QTest::addColumn<AnalysisVertexOrder>("order");
    QTest::newRow("same block, in line") << QList<Lot>{rect(0, 0, 10, 20), rect(10, 0, 20, 20)}
                                         << true << AnalysisVertexOrder::Clockwise;
    QTest::newRow("different blocks")
        << QList<Lot>{rect(0, 0, 10, 20, "A"), rect(10.2, 0, 20, 20, "B")} << false
        << AnalysisVertexOrder::Clockwise;
    // Kept as stored, the second lot's north side runs west, against the first one's: the
    // angle between sides is undirected, so they still join.
    QTest::newRow("opposite directions")
        << QList<Lot>{rect(0, 0, 10, 20),
                      FrontLotFixture::lot({{20, 20}, {10, 20}, {10, 0}, {20, 0}})}
        << true << AnalysisVertexOrder::AsStored;
    // The second lot's north side bends down by 10 degrees.
    Lot bent = FrontLotFixture::lot(
        {{10, 20}, {20, 20 - 10 * std::tan(10 * M_PI / 180)}, {20, 0}, {10, 0}});
    QTest::newRow("bend of 10 degrees")
        << QList<Lot>{rect(0, 0, 10, 20), bent} << true << AnalysisVertexOrder::Clockwise;
    Lot steep = FrontLotFixture::lot(
        {{10, 20}, {20, 20 - 10 * std::tan(30 * M_PI / 180)}, {20, 0}, {10, 0}});
    QTest::newRow("bend of 30 degrees")
        << QList<Lot>{rect(0, 0, 10, 20), steep} << false << AnalysisVertexOrder::Clockwise;
}

void TestFrontDetection::chains()
{
    QFETCH(QList<Lot>, lots);
    QFETCH(bool, northSidesJoin);
    QFETCH(AnalysisVertexOrder, order);
    const FrontDetectionContext ctx = analyse(lots, {}, {}, order);
    const EdgeRef* a = sideFrom(ctx, 0, 0, 20);
    const EdgeRef* b = sideFrom(ctx, 1, lots[1].vertices[0].pos.x, lots[1].vertices[0].pos.y);
    QVERIFY(a && b);
    QVERIFY(a->chainId >= 0 && b->chainId >= 0);
    QCOMPARE(a->chainId == b->chainId, northSidesJoin);
    // A free side at a right angle never joins: the west side of the first lot has its own chain.
    const EdgeRef* west = sideFrom(ctx, 0, 0, 0);
    QVERIFY(west);
    QVERIFY(west->chainId != a->chainId);
    for (const ChainInfo& chain : ctx.chains)
        QVERIFY(std::is_sorted(chain.edgeIds.cbegin(), chain.edgeIds.cend()));
}

void TestFrontDetection::runOfFreeSides()
{
    // North front in three nearly straight pieces; the other sides meet it at right angles.
    const Lot lot =
        FrontLotFixture::lot({{0, 20}, {4, 20.3}, {8, 20.3}, {12, 20}, {12, 0}, {0, 0}});
    const FrontDetectionContext ctx = analyse({lot});
    const AnalysisLot& a = ctx.lots[0];
    const EdgeRef& middle = ctx.edges[edgeIndexForLocalEdge(ctx, 0, 1)];
    QCOMPARE(contiguousFrontRunForEdge(ctx, a, middle), std::make_pair(0, 3));
    const EdgeRef& east = ctx.edges[edgeIndexForLocalEdge(ctx, 0, 3)];
    QCOMPARE(contiguousFrontRunForEdge(ctx, a, east), std::make_pair(3, 1));
    QCOMPARE(edgeIndexForLocalEdge(ctx, 0, 9), -1);
    QCOMPARE(edgeIndexForLocalEdge(ctx, 7, 0), -1);

    // A lot whose whole ring is one run: the walk stops one side after the given side.
    QList<QPointF> circle;
    for (int k = 0; k < 24; ++k)
        circle.append({10 * std::cos(-k * M_PI / 12), 10 * std::sin(-k * M_PI / 12)});
    const FrontDetectionContext round = analyse({FrontLotFixture::lot(circle)});
    const EdgeRef& e5 = round.edges[edgeIndexForLocalEdge(round, 0, 5)];
    QCOMPARE(contiguousFrontRunForEdge(round, round.lots[0], e5), std::make_pair(6, 24));
}

void TestFrontDetection::p1p2LabelsIgnoreCaseAndLastWins()
{
    Lot lot = rect(0, 0, 10, 20);
    lot.vertices[0].id = QStringLiteral("x");
    lot.vertices[1].id = QStringLiteral("p1");
    lot.vertices[2].id = QStringLiteral(" P2 ");
    lot.vertices[3].id = QStringLiteral("P1");
    // P1 is the last one (0,0), P2 is (10,0): the south side is P1-P2.
    const FrontDetectionContext ctx = analyse({lot});
    for (const EdgeRef& e : ctx.edges)
        QCOMPARE(e.isP1P2, e.start.y == 0.0 && e.end.y == 0.0);
    const EdgeRef* south = sideFrom(ctx, 0, 10, 0);
    QVERIFY(south && south->isP1P2);
    QVERIFY(ctx.chains[south->chainId].lotsWithP1P2.contains(0));
}

void TestFrontDetection::neighbourTexts_data()
{
    QTest::addColumn<Lot>("lot");
    QTest::addColumn<QString>("expected"); // text of side P1-P2
    Lot reversed = rect(0, 0, 10, 20);
    reversed.colindantes_por_tramo.insert("P2-P1", {"Lote 5 Mz. B", "  Jr  Lima "});
    QTest::newRow("segment stored reversed") << reversed << "Jr Lima";
    Lot other = rect(0, 0, 10, 20);
    other.colindantes_por_tramo.insert("P1-P2", {"Lote 5 Mz. B"});
    QTest::newRow("only another lot") << other << "";
    Lot lindero = rect(0, 0, 10, 20);
    LinderoInfo li;
    li.colindante = QStringLiteral("Av. Grau");
    li.start_id = QStringLiteral("P4");
    li.end_id = QStringLiteral("P2");
    lindero.linderos.insert("NORTE", li);
    QTest::newRow("lindero path P4-P1-P2") << lindero << "Av. Grau";
    Lot sub = rect(0, 0, 10, 20);
    LinderoInfo ls;
    ls.colindante = QStringLiteral("Varios");
    ls.start_id = QStringLiteral("P4");
    ls.end_id = QStringLiteral("P2");
    ls.subtramos = {SubtramoInfo{"P4", "P1", "Lote 3", 0.0},
                    SubtramoInfo{"P1", "P2", "Calle 8", 0.0}};
    sub.linderos.insert("NORTE", ls);
    QTest::newRow("sub-section of a lindero") << sub << "Calle 8";
    Lot elsewhere = rect(0, 0, 10, 20);
    LinderoInfo le;
    le.colindante = QStringLiteral("Av. Sol");
    le.start_id = QStringLiteral("P2");
    le.end_id = QStringLiteral("P3");
    elsewhere.linderos.insert("ESTE", le);
    QTest::newRow("lindero of another side") << elsewhere << "";
}

void TestFrontDetection::neighbourTexts()
{
    QFETCH(Lot, lot);
    QFETCH(QString, expected);
    const FrontDetectionContext ctx = analyse({lot});
    const EdgeRef* side = sideFrom(ctx, 0, 0, 20);
    QVERIFY(side);
    QCOMPARE(side->neighbourStreetText, expected);
    QCOMPARE(side->hasNeighbourStreetText, !expected.isEmpty());
    QCOMPARE(side->chainHasStreetText, !expected.isEmpty());
    QCOMPARE(side->chainStreetText, expected);
}

void TestFrontDetection::streetTextOnChain_data()
{
    QTest::addColumn<LotFrontStreetText>("text");
    QTest::addColumn<bool>("matches");
    QTest::addColumn<double>("searchDistance");
    LotFrontStreetText t;
    t.text = QStringLiteral("  Calle   Los Pinos ");
    t.layer = QStringLiteral("calles_colindantes");
    t.position = Vec3{2, 23, 0};
    QTest::newRow("in the street, parallel") << t << true << 0.0;
    LotFrontStreetText flipped = t;
    flipped.rotationDeg = 180;
    flipped.position = Vec3{8, 23, 0};
    QTest::newRow("turned 180 degrees") << flipped << true << 0.0;
    LotFrontStreetText steep = t;
    steep.rotationDeg = 60;
    QTest::newRow("at 60 degrees") << steep << false << 0.0;
    LotFrontStreetText inside = t;
    inside.position = Vec3{1, 15, 0};
    inside.width = 3;
    QTest::newRow("inside the lot") << inside << false << 0.0;
    LotFrontStreetText layer = t;
    layer.layer = QStringLiteral("TEXTOS");
    QTest::newRow("other layer") << layer << false << 0.0;
    LotFrontStreetText hidden = t;
    hidden.visible = false;
    QTest::newRow("invisible") << hidden << false << 0.0;
    LotFrontStreetText far = t;
    far.position = Vec3{2, 60, 0};
    QTest::newRow("beyond the search distance") << far << false << 0.0;
    // A fixed search distance replaces the automatic one (30 m for this text).
    QTest::newRow("within a fixed distance") << far << true << 45.0;
    QTest::newRow("fixed distance shorter than the gap") << far << false << 35.0;
    // A distance near the largest double still finds the text.
    QTest::newRow("enormous fixed distance") << far << true << 1e308;
}

void TestFrontDetection::streetTextOnChain()
{
    QFETCH(LotFrontStreetText, text);
    QFETCH(bool, matches);
    QFETCH(double, searchDistance);
    Lot lot = rect(0, 0, 10, 20);
    lot.colindantes_por_tramo.insert("P1-P2", {"Av. Vieja"});
    LotFrontNormalizationOptions options;
    options.streetSearchDistance = searchDistance;
    const FrontDetectionContext ctx = analyse({lot}, {text}, options);
    const EdgeRef* north = sideFrom(ctx, 0, 0, 20);
    QVERIFY(north);
    // A matching text replaces the neighbour text of the chain.
    QCOMPARE(north->chainStreetText,
             matches ? QStringLiteral("Calle Los Pinos") : QStringLiteral("Av. Vieja"));
    QVERIFY(north->chainHasStreetText);
}

void TestFrontDetection::projectionMatch_data()
{
    QTest::addColumn<LotFrontStreetProjection>("projection");
    QTest::addColumn<bool>("matches");
    QTest::addColumn<double>("score");
    // The side runs from (0, 20) to (10, 20), outward normal north.
    LotFrontStreetProjection p;
    p.name = QStringLiteral("Av. Grau");
    p.start = Vec3{-5, 24, 0};
    p.end = Vec3{15, 24, 0};
    QTest::newRow("along the street") << p << true << 4.0;
    LotFrontStreetProjection behind = p;
    behind.start = Vec3{-5, 15, 0};
    behind.end = Vec3{15, 15, 0};
    QTest::newRow("inside the lot") << behind << false << 0.0;
    LotFrontStreetProjection near = p;
    near.start = Vec3{18, 24, 0};
    near.end = Vec3{28, 24, 0};
    QTest::newRow("ordinary, gap of 8") << near << true << 4.0 + 8 * 0.35;
    LotFrontStreetProjection gap = p;
    gap.start = Vec3{18.5, 24, 0};
    gap.end = Vec3{28.5, 24, 0};
    QTest::newRow("ordinary, gap of 8.5") << gap << false << 0.0;
    LotFrontStreetProjection main = gap;
    main.firstCategory = true;
    QTest::newRow("first category, gap of 8.5") << main << true << 4.0 + 8.5 * 0.18;
    LotFrontStreetProjection overlapping = p;
    overlapping.start = Vec3{8, 24, 0};
    overlapping.end = Vec3{200, 24, 0};
    QTest::newRow("overlap of 2 m") << overlapping << true << 4.0;
    LotFrontStreetProjection unnamed = p;
    unnamed.name = QStringLiteral("  ");
    QTest::newRow("no name") << unnamed << false << 0.0;
    LotFrontStreetProjection hidden = p;
    hidden.visible = false;
    QTest::newRow("invisible") << hidden << false << 0.0;
    LotFrontStreetProjection across = p;
    across.start = Vec3{5, 22, 0};
    across.end = Vec3{5, 40, 0};
    QTest::newRow("across the side") << across << false << 0.0;
}

void TestFrontDetection::projectionMatch()
{
    QFETCH(LotFrontStreetProjection, projection);
    QFETCH(bool, matches);
    QFETCH(double, score);
    const FrontDetectionContext ctx = analyse({rect(0, 0, 10, 20)});
    const EdgeRef* north = sideFrom(ctx, 0, 0, 20);
    QVERIFY(north);
    double got = -1.0;
    QCOMPARE(streetProjectionMatchesEdge(projection, *north, clampedOptions({}), false, &got),
             matches);
    if (matches)
        QVERIFY2(std::abs(got - score) < 1e-9, qPrintable(QString::number(got, 'g', 17)));
    QVERIFY(!streetProjectionMatchesEdge(projection, *north, clampedOptions({}), true, &got) ||
            projection.firstCategory);
}

void TestFrontDetection::firstCategoryProjectionNamesTheSide()
{
    LotFrontNormalizationOptions options;
    LotFrontStreetProjection ordinary;
    ordinary.name = QStringLiteral("Calle Uno");
    ordinary.start = Vec3{0, 21, 0};
    ordinary.end = Vec3{10, 21, 0};
    LotFrontStreetProjection main = ordinary;
    main.name = QStringLiteral("Av.  Principal");
    main.firstCategory = true;
    main.start = Vec3{0, 30, 0};
    main.end = Vec3{10, 30, 0};
    options.streetProjections = {ordinary};
    const FrontDetectionContext one = analyse({rect(0, 0, 10, 20)}, {}, options);
    const EdgeRef* north = sideFrom(one, 0, 0, 20);
    QVERIFY(north->projectionMatch && !north->firstCategoryMatch);
    QCOMPARE(north->projectionStreetName, QStringLiteral("Calle Uno"));
    QCOMPARE(north->projectionScore, 1.0);
    options.streetProjections = {ordinary, main};
    const FrontDetectionContext two = analyse({rect(0, 0, 10, 20)}, {}, options);
    north = sideFrom(two, 0, 0, 20);
    QVERIFY(north->projectionMatch && north->firstCategoryMatch);
    QCOMPARE(north->projectionStreetName, QStringLiteral("Av. Principal"));
    QCOMPARE(north->projectionScore, 10.0);
}

void TestFrontDetection::gridFindsEveryNearPair()
{
    // Boxes of mixed sizes, some very long, some degenerate, one not finite: the grid must
    // report every pair within the reach, each once and in order.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> pos(0.0, 200.0);
    std::uniform_real_distribution<double> size(0.0, 6.0);
    QList<SegmentPairGrid::Box> boxes;
    for (int i = 0; i < 400; ++i) {
        const double x = pos(rng), y = pos(rng);
        const double w = (i % 50 == 0) ? 180.0 : size(rng);
        const double h = (i % 7 == 0) ? 0.0 : size(rng);
        boxes.append({x, y, x + w, y + h});
    }
    boxes[13] = {std::nan(""), 0, 1, 1};
    const double reach = 0.75;
    std::set<std::pair<int, int>> expected;
    for (int i = 0; i < boxes.size(); ++i) {
        for (int j = i + 1; j < boxes.size(); ++j) {
            const auto& a = boxes[i];
            const auto& b = boxes[j];
            if (a[0] - reach <= b[2] && b[0] - reach <= a[2] && a[1] - reach <= b[3] &&
                b[1] - reach <= a[3])
                expected.insert({i, j});
        }
    }
    QList<std::pair<int, int>> visited;
    SegmentPairGrid::forEachNearPair(boxes, reach, [&](int i, int j) { visited.append({i, j}); });
    QVERIFY(std::is_sorted(visited.cbegin(), visited.cend()));
    QVERIFY(std::adjacent_find(visited.cbegin(), visited.cend()) == visited.cend());
    const std::set<std::pair<int, int>> got(visited.cbegin(), visited.cend());
    QVERIFY(!expected.empty());
    for (const auto& pair : expected)
        QVERIFY2(got.count(pair),
                 qPrintable(QStringLiteral("%1-%2").arg(pair.first).arg(pair.second)));
    for (const auto& pair : got)
        QVERIFY(pair.first != 13 && pair.second != 13);
}

void TestFrontDetection::boxGridAnswersLikeAScan()
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> pos(-50.0, 150.0);
    std::uniform_real_distribution<double> size(0.0, 8.0);
    QList<BoxHashGrid::Box> boxes;
    for (int i = 0; i < 300; ++i) {
        const double x = pos(rng), y = pos(rng);
        const double w = (i % 40 == 0) ? 500.0 : size(rng);
        boxes.append({x, y, x + w, y + (i % 5 == 0 ? 0.0 : size(rng))});
    }
    boxes[3] = {0, 0, std::numeric_limits<double>::infinity(), 1};
    const BoxHashGrid grid(boxes);
    QList<BoxHashGrid::Box> queries{
        {-1e9, -1e9, 1e9, 1e9}, {400, 400, 500, 500}, {-500, -500, -400, -400}, {10, 10, 10, 10}};
    for (int k = 0; k < 200; ++k) {
        const double x = pos(rng), y = pos(rng), r = size(rng) * 3;
        queries.append({x - r, y - r, x + r, y + r});
    }
    for (const BoxHashGrid::Box& q : queries) {
        QList<int> expected;
        for (int i = 0; i < boxes.size(); ++i) {
            const auto& b = boxes[i];
            if (i != 3 && b[0] <= q[2] && q[0] <= b[2] && b[1] <= q[3] && q[1] <= b[3])
                expected.append(i);
        }
        QCOMPARE(grid.query(q), expected);
    }
    QVERIFY(BoxHashGrid({}).query({0, 0, 1, 1}).isEmpty());
}

void TestFrontDetection::gridsBeyondDoubleRange_data()
{
    QTest::addColumn<QList<SegmentPairGrid::Box>>("boxes");
    // Ordinary boxes, two of them touching, next to boxes whose spread or size exceeds what a
    // double can hold: the grids must still report what a scan reports.
    const QList<SegmentPairGrid::Box> ordinary{{0, 0, 1, 1}, {1.5, 0, 3, 1}, {50, 50, 51, 51}};
    QList<SegmentPairGrid::Box> spread = ordinary;
    spread.append({1.7e308, 0, 1.7e308, 1});
    spread.append({-1.7e308, 0, -1.7e308, 1});
    QTest::newRow("far apart") << spread;
    QList<SegmentPairGrid::Box> wide = ordinary;
    wide.append({-1.5e308, 0.5, 1.5e308, 0.5});
    QTest::newRow("box wider than a double") << wide;
}

void TestFrontDetection::gridsBeyondDoubleRange()
{
    QFETCH(QList<SegmentPairGrid::Box>, boxes);
    const double reach = 0.75;
    const auto meets = [](const SegmentPairGrid::Box& a, const SegmentPairGrid::Box& b, double r) {
        return a[0] - r <= b[2] && b[0] - r <= a[2] && a[1] - r <= b[3] && b[1] - r <= a[3];
    };
    QList<std::pair<int, int>> expected;
    for (int i = 0; i < boxes.size(); ++i)
        for (int j = i + 1; j < boxes.size(); ++j)
            if (meets(boxes[i], boxes[j], reach))
                expected.append({i, j});
    QVERIFY(expected.contains(std::make_pair(0, 1)));
    QList<std::pair<int, int>> visited;
    SegmentPairGrid::forEachNearPair(boxes, reach, [&](int i, int j) {
        if (meets(boxes[i], boxes[j], reach))
            visited.append({i, j});
    });
    QCOMPARE(visited, expected);

    const BoxHashGrid grid(boxes);
    for (const BoxHashGrid::Box& q :
         {BoxHashGrid::Box{0.5, 0.5, 2, 2}, BoxHashGrid::Box{40, 40, 60, 60},
          BoxHashGrid::Box{1.6e308, -1, 1.75e308, 2}}) {
        QList<int> scan;
        for (int i = 0; i < boxes.size(); ++i)
            if (meets(boxes[i], q, 0.0))
                scan.append(i);
        QCOMPARE(grid.query(q), scan);
    }
}

QTEST_GUILESS_MAIN(TestFrontDetection)
#include "tst_frontdetection.moc"
