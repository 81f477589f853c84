#include "lots/annotation/lotannotationlayoutengine.h"

#include <QTest>

using namespace Corva;
using namespace Corva::AnnotationLayoutDetail;
using Engine = LotAnnotationLayoutEngine;

namespace {

CentralLabelCalloutBlockLayoutRequest block(const QString& key, const QString& text,
                                            QList<double> widths, double height = 1.0)
{
    CentralLabelCalloutBlockLayoutRequest b;
    b.key = key;
    b.text = text;
    b.textHeight = height;
    b.lineWidths = std::move(widths);
    b.color = Qt::red;
    b.fontFamily = "Arial";
    b.styleWord = 7;
    return b;
}

CentralLabelCalloutLayoutRequest callout(QList<QPointF> boundary)
{
    CentralLabelCalloutLayoutRequest r;
    r.boundary = std::move(boundary);
    r.blocks = {block("name", "LOTE 1", {4.0}), block("area", "A=100\nP=40", {3.0, 3.0})};
    r.gapFactor = 2.0;
    r.sizeFactor = 1.0;
    return r;
}

QList<QPointF> square()
{
    return {QPointF(0, 0), QPointF(10, 0), QPointF(10, 10), QPointF(0, 10)};
}

Vertex vx(double x, double y)
{
    Vertex v;
    v.pos = Vec3{x, y, 0};
    return v;
}

} // namespace

class TestLotAnnotationCentralCallout : public QObject
{
    Q_OBJECT

private slots:
    void defaultFrameAndLeader();
    void principalAxisPlacement();
    void leaderSegmentClearance();
    void underlineLeader();
    void refusals_data();
    void refusals();
    void matcher();
};

void TestLotAnnotationCentralCallout::defaultFrameAndLeader()
{
    const auto p = Engine::resolveCentralCallout(callout(square()));
    QVERIFY(p.valid);
    QCOMPARE(p.rows.size(), 3);
    QCOMPARE(p.scaledSize, 1.0);
    // t = 1: margin 0.7, gap 2, frame 1.4 + 4 wide and 1.4 + 3.9 high beyond (10, 10).
    QCOMPARE(p.frame.at(0), QPointF(12, 12));
    QCOMPARE(p.frame.at(2), QPointF(17.4, 17.3));
    const double cy = 12 + 5.3 / 2;
    QCOMPARE(p.leader.at(2), QPointF(12, cy));
    QCOMPARE(p.leader.at(1), QPointF(10.8, cy));
    QCOMPARE(p.leader.at(0), QPointF(10, 10));
    // Rows from the top down, 1.3 text heights apart.
    QCOMPARE(p.rows.at(0).position, QPointF(14.7, cy + 1.95 - 0.65));
    QCOMPARE(p.rows.at(2).text, QStringLiteral("P=40"));
    QCOMPARE(p.rows.at(2).blockIndex, 1);
    QCOMPARE(p.rows.at(2).lineIndex, 1);
    QCOMPARE(p.rows.at(2).styleWord, 7);
}

void TestLotAnnotationCentralCallout::principalAxisPlacement()
{
    auto r = callout({QPointF(0, 0), QPointF(40, 0), QPointF(40, 4), QPointF(0, 4)});
    r.placementMode = CentralCalloutPlacementMode::PrincipalAxis;
    const auto thin = Engine::resolveCentralCallout(r);
    QVERIFY(thin.valid);
    // Beside the middle of the long axis, above it (positive local y).
    const QPointF centre = (thin.frame.at(0) + thin.frame.at(2)) / 2;
    QVERIFY(std::fabs(centre.x() - 20.0) < 1e-9);
    // No boundary point lies within a quarter length of the middle, so the frame stands one gap
    // beyond the axis itself: its low side at centroid y 2 + gap 2.
    QCOMPARE(thin.frame.at(0).y(), 4.0);
    QVERIFY(centre.y() > 4.0);
    auto sq = callout(square());
    sq.placementMode = CentralCalloutPlacementMode::PrincipalAxis;
    const auto corner = Engine::resolveCentralCallout(sq);
    QCOMPARE(corner.frame, Engine::resolveCentralCallout(callout(square())).frame);
}

void TestLotAnnotationCentralCallout::leaderSegmentClearance()
{
    auto r = callout(square());
    // The bottom side, 10 long: a clearance of 4.5 is 0.45 of it, so the leader attaches at the
    // end nearer the elbow (10, 0).
    r.leaderSegment = CentralLabelCalloutLeaderSegment{vx(0, 0), vx(10, 0), 4.5};
    auto p = Engine::resolveCentralCallout(r);
    QVERIFY(p.valid);
    QCOMPARE(p.leader.at(0), QPointF(10, 0));
    r.leaderSegment->midpointClearance = 2.0;
    p = Engine::resolveCentralCallout(r);
    QCOMPARE(p.leader.at(0), QPointF(7, 0));
    r.leaderSegment->midpointClearance = 0.0;
    p = Engine::resolveCentralCallout(r);
    QCOMPARE(p.leader.at(0), QPointF(5, 0));
    // A half circle below the chord: its middle is (5, -5).
    r.leaderSegment = CentralLabelCalloutLeaderSegment{vx(0, 0), vx(10, 0), 0.0};
    r.leaderSegment->start.bulge = 1.0;
    p = Engine::resolveCentralCallout(r);
    QVERIFY(std::fabs(p.leader.at(0).x() - 5) < 1e-12 && std::fabs(p.leader.at(0).y() + 5) < 1e-12);
}

void TestLotAnnotationCentralCallout::underlineLeader()
{
    auto r = callout(square());
    r.leaderStyle = CentralCalloutLeaderStyle::Underline;
    const auto p = Engine::resolveCentralCallout(r);
    QVERIFY(p.valid);
    QCOMPARE(p.leaderStyle, CentralCalloutLeaderStyle::Underline);
    // The underline end nearer the lot is the elbow; the leader is level with the underline.
    QCOMPARE(p.leader.at(1).y(), p.leader.at(2).y());
    QVERIFY(p.leader.at(1).x() < p.leader.at(2).x());
}

void TestLotAnnotationCentralCallout::refusals_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("twoLinesOneWidth") << "widths";
    QTest::newRow("allBlocksBlank") << "blank";
    QTest::newRow("twoPointBoundary") << "boundary";
    QTest::newRow("nanBoundary") << "nan";
    QTest::newRow("leaderStyleTwo") << "style";
    QTest::newRow("zeroGap") << "gap";
    QTest::newRow("negativeWidth") << "width";
    QTest::newRow("negativeClearance") << "clearance";
}

void TestLotAnnotationCentralCallout::refusals()
{
    QFETCH(QString, fault);
    auto r = callout(square());
    if (fault == "widths")
        r.blocks[1].lineWidths = {3.0};
    else if (fault == "blank")
        r.blocks = {block("a", "  ", {1.0}), block("b", "\n", {1.0, 1.0})};
    else if (fault == "boundary")
        r.boundary.resize(2);
    else if (fault == "nan")
        r.boundary[1].setX(qQNaN());
    else if (fault == "style")
        r.leaderStyle = CentralCalloutLeaderStyle(2);
    else if (fault == "gap")
        r.gapFactor = 0.0;
    else if (fault == "width")
        r.blocks[0].lineWidths = {-1.0};
    else if (fault == "clearance")
        r.leaderSegment = CentralLabelCalloutLeaderSegment{vx(0, 0), vx(10, 0), -1.0};
    const auto p = Engine::resolveCentralCallout(r);
    QVERIFY(!p.valid);
    QVERIFY(p.rows.isEmpty() && p.frame.isEmpty() && p.leader.isEmpty());
    QCOMPARE(p.scaledSize, 0.0);
}

void TestLotAnnotationCentralCallout::matcher()
{
    auto r = callout(square());
    r.rotationDegrees = 30.0;
    r.offset = QPointF(3, -1);
    const auto p = Engine::resolveCentralCallout(r);
    QVERIFY(p.valid);
    QVERIFY(centralCalloutPlacementMatchesRequest(r, p));
    auto moved = p;
    moved.frame[1] += QPointF(1e-6, 0);
    QVERIFY(!centralCalloutPlacementMatchesRequest(r, moved));
    auto recoloured = p;
    recoloured.rows[0].color = Qt::blue;
    QVERIFY(!centralCalloutPlacementMatchesRequest(r, recoloured));
    QVERIFY(!centralCalloutPlacementMatchesRequest(r, CentralLabelCalloutPlacement()));
    QVERIFY(finiteAffineTransform(QTransform::fromTranslate(1, 2)));
    QVERIFY(!finiteAffineTransform(QTransform(1, 0, 0.5, 0, 1, 0, 0, 0, 1)));
}

QTEST_MAIN(TestLotAnnotationCentralCallout)
#include "tst_lotannotationcentralcallout.moc"
