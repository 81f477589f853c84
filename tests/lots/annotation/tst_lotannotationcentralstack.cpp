#include "lots/annotation/lotannotationlayoutengine.h"

#include <QTest>

using namespace Corva;
using namespace Corva::AnnotationLayoutDetail;
using Engine = LotAnnotationLayoutEngine;

namespace {

CentralLabelStackLayoutRequest stack(QList<CentralLabelBlockLayoutRequest> blocks,
                                     double rotation = 0.0)
{
    CentralLabelStackLayoutRequest r;
    r.anchor = QPointF(100, 200);
    r.blocks = std::move(blocks);
    r.rotationDegrees = rotation;
    r.lineHeight = 2.0;
    r.verticalSpacingFactor = 1.5;
    return r;
}

CentralLabelBlockLayoutRequest block(const QString& key, const QString& text, double scale = 1.0)
{
    return CentralLabelBlockLayoutRequest{key, text, scale};
}

} // namespace

class TestLotAnnotationCentralStack : public QObject
{
    Q_OBJECT

private slots:
    void singleLine();
    void twoBlocksTile();
    void rotationReduction_data();
    void rotationReduction();
    void offsetModesAgreeAtSpacingOne();
    void linesTopToBottom();
    void refusals_data();
    void refusals();
    void matcher();
    void integrityTolerance();
};

void TestLotAnnotationCentralStack::singleLine()
{
    const auto p = Engine::resolveCentralStack(stack({block("name", "LOTE 1")}));
    QVERIFY(p.valid);
    QCOMPARE(p.blocks.size(), 1);
    QCOMPARE(p.blocks[0].center, QPointF(100, 200));
    QCOMPARE(p.blocks[0].height, 2.0);
    QCOMPARE(p.lowExtent, -1.0);
    QCOMPARE(p.highExtent, 1.0);
    QCOMPARE(p.extent, 2.0);
    QCOMPARE(p.blocks[0].lines[0].position, QPointF(100, 200));
    QCOMPARE(p.blocks[0].lines[0].key, QStringLiteral("name"));
    QCOMPARE(p.blocks[0].blockIndex, 0);
}

void TestLotAnnotationCentralStack::twoBlocksTile()
{
    auto r = stack({block("a", "x"), block("b", "y", 2.0)});
    const auto p = Engine::resolveCentralStack(r);
    QVERIFY(p.valid);
    QCOMPARE(p.totalHeight, 6.0);
    QCOMPARE(p.blocks[0].center, QPointF(100, 202));
    QCOMPARE(p.blocks[1].center, QPointF(100, 199));
    QCOMPARE(p.lowExtent, -3.0);
    QCOMPARE(p.highExtent, 3.0);
    QCOMPARE(p.spacingFactor, 1.0);
}

void TestLotAnnotationCentralStack::rotationReduction_data()
{
    QTest::addColumn<double>("rotation");
    QTest::addColumn<double>("reduced");
    QTest::addColumn<double>("spacing");
    QTest::newRow("450") << 450.0 << 90.0 << 1.5;
    QTest::newRow("tinyNegative") << -0.0000000001 << 0.0 << 1.0;
    QTest::newRow("minus270") << -270.0 << -270.0 << 1.5;
    QTest::newRow("120") << 120.0 << 120.0 << 1.0;
}

void TestLotAnnotationCentralStack::rotationReduction()
{
    QFETCH(double, rotation);
    QFETCH(double, reduced);
    QFETCH(double, spacing);
    const auto p = Engine::resolveCentralStack(stack({block("a", "x"), block("b", "y")}, rotation));
    QVERIFY(p.valid);
    QCOMPARE(p.rotationDegrees, reduced);
    QCOMPARE(p.spacingFactor, spacing);
    QCOMPARE(p.blocks[1].lines[0].rotationDegrees, reduced);
}

void TestLotAnnotationCentralStack::offsetModesAgreeAtSpacingOne()
{
    auto r = stack({block("a", "x"), block("b", "y\nz")});
    r.hasOffset = true;
    r.offsetDistance = 3.0;
    r.offsetExtra = 10.0;
    r.offsetMode = CentralStackOffsetMode::HalfTotalHeight;
    const auto half = Engine::resolveCentralStack(r);
    r.offsetMode = CentralStackOffsetMode::LowestEdge;
    const auto lowest = Engine::resolveCentralStack(r);
    QVERIFY(half.valid && lowest.valid);
    QCOMPARE(half.center, lowest.center);
    // 3 + 0.3 * 10 + total / 2 (3) along the up direction.
    QCOMPARE(half.center, QPointF(100, 209));
    r.offsetMode = CentralStackOffsetMode(0);
    QVERIFY(!Engine::resolveCentralStack(r).valid);
}

void TestLotAnnotationCentralStack::linesTopToBottom()
{
    const auto p = Engine::resolveCentralStack(stack({block("a", "one\ntwo\n")}));
    QVERIFY(p.valid);
    QCOMPARE(p.blocks[0].lines.size(), 3);
    QCOMPARE(p.blocks[0].lines[0].position, QPointF(100, 202));
    QCOMPARE(p.blocks[0].lines[2].position, QPointF(100, 198));
    QCOMPARE(p.blocks[0].lines[2].text, QString());
}

void TestLotAnnotationCentralStack::refusals_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("noBlocks") << "none";
    QTest::newRow("257Blocks") << "many";
    QTest::newRow("zeroScale") << "scale";
    QTest::newRow("lineHeightTiny") << "lineHeight";
    QTest::newRow("nanRotation") << "rotation";
    QTest::newRow("4097Lines") << "lines";
    QTest::newRow("blockText65537") << "text";
}

void TestLotAnnotationCentralStack::refusals()
{
    QFETCH(QString, fault);
    auto r = stack({block("a", "x")});
    if (fault == "none")
        r.blocks.clear();
    else if (fault == "many")
        r.blocks = QList<CentralLabelBlockLayoutRequest>(257, block("a", "x"));
    else if (fault == "scale")
        r.blocks[0].scale = 0.0;
    else if (fault == "lineHeight")
        r.lineHeight = 1e-10;
    else if (fault == "rotation")
        r.rotationDegrees = qQNaN();
    else if (fault == "lines")
        r.blocks = {block("a", QString(2048, QLatin1Char('\n'))), block("b", QString(2048, QLatin1Char('\n')))};
    else if (fault == "text")
        r.blocks[0].text = QString(65537, QLatin1Char('x'));
    const auto p = Engine::resolveCentralStack(r);
    QVERIFY(!p.valid);
    QVERIFY(p.blocks.isEmpty());
    QCOMPARE(p.spacingFactor, 1.0);
    QCOMPARE(p.totalHeight, 0.0);
}

void TestLotAnnotationCentralStack::matcher()
{
    auto r = stack({block("owner", "JUAN\nPEREZ", 0.8), block("area", "A = 100 m2")}, 33.0);
    r.hasOffset = true;
    r.offsetDistance = 1.0;
    r.offsetMode = CentralStackOffsetMode::LowestEdge;
    const auto p = Engine::resolveCentralStack(r);
    QVERIFY(p.valid);
    QVERIFY(centralPlacementMatchesRequest(r.anchor, r, p));
    // The request's own anchor is not read: the caller's anchor is.
    QVERIFY(!centralPlacementMatchesRequest(QPointF(0, 0), r, p));
    auto moved = p;
    moved.blocks[1].lines[0].position += QPointF(1e-9, 0);
    QVERIFY(!centralPlacementMatchesRequest(r.anchor, r, moved));
    auto renamed = p;
    renamed.blocks[0].key = "name";
    QVERIFY(!centralPlacementMatchesRequest(r.anchor, r, renamed));
    auto rescaled = p;
    rescaled.blocks[0].lines[1].scale = 0.8000000000000001;
    QVERIFY(!centralPlacementMatchesRequest(r.anchor, r, rescaled));
    QVERIFY(!centralPlacementMatchesRequest(r.anchor, r, CentralLabelStackPlacement()));
}

void TestLotAnnotationCentralStack::integrityTolerance()
{
    QVERIFY(integrityNear(1.0, 1.0 + 1e-14));
    QVERIFY(!integrityNear(1.0, 1.0 + 2e-14));
    QVERIFY(integrityNear(0.0, 1e-14));
    QVERIFY(integrityNear(1e6, 1e6 + 1e-8));
    QVERIFY(!integrityNear(qQNaN(), qQNaN()));
    QVERIFY(!integrityPointNear(QPointF(0, qInf()), QPointF(0, qInf())));
}

QTEST_MAIN(TestLotAnnotationCentralStack)
#include "tst_lotannotationcentralstack.moc"
