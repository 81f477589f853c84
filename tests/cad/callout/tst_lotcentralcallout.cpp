#include "cad/kit/callout/lotcentralcallout.h"
#include "cad/kit/leader/dxfleadergeometry.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QPolygonF>
#include <QTest>

#include <cmath>

using namespace Corva;
using namespace Corva::LotCentralCallout;

namespace {

QList<QPointF> square(double side)
{
    return {QPointF(0, 0), QPointF(side, 0), QPointF(side, side), QPointF(0, side)};
}

Row row(const QString& text, double height = 1.0)
{
    Row r;
    r.text = text;
    r.height = height;
    return r;
}

QList<Vertex> ringOf(const QList<QPointF>& pts)
{
    QList<Vertex> out;
    for (const QPointF& p : pts) {
        Vertex v;
        v.pos = Vec3{p.x(), p.y(), 0.0};
        out.append(v);
    }
    return out;
}

QRectF frameRect(const Plan& p)
{
    return QPolygonF(p.frame).boundingRect();
}

} // namespace

class TstLotCentralCallout : public QObject
{
    Q_OBJECT

private slots:
    void squareLotBoxUpperRight();
    void elongatedLotBoxBeside();
    void rowsSplitAndFiltered();
    void degenerateInput();
    void factorsClamped_data();
    void factorsClamped();
    void anchorClearance();
    void leaderStyleShelf();
    void nearestSideFrame();
    void offsetMovesBox();
    void inlinePlan();
    void coordinatesText();
    void styles();
    void clearanceOfSegment();
    void reroute();
};

void TstLotCentralCallout::squareLotBoxUpperRight()
{
    const Plan p = make(square(20), {row("Lote 1")}, 0, QPointF(), 3, 0.7, {}, Style::Frame, false);
    QVERIFY(p.isValid());
    const QRectF f = frameRect(p);
    // Gap 3 x height beyond the corner (20, 20).
    QVERIFY(std::abs(f.left() - 23) < 1e-9);
    QVERIFY(std::abs(f.top() - 23) < 1e-9);
    const QList<QPointF> v = DxfLeader::vertices(p.leader);
    QCOMPARE(v.size(), 3);
    // Leader leaves the left side horizontally, its tip on the boundary.
    QVERIFY(std::abs(v[2].x() - f.left()) < 1e-9);
    QVERIFY(std::abs(v[2].y() - f.center().y()) < 1e-9);
    QVERIFY(std::abs(v[1].y() - v[2].y()) < 1e-9 && v[1].x() < v[2].x());
    QCOMPARE(v[0], QPointF(20, 20));
    QCOMPARE(p.leader.value("arrow_size").toDouble(), 0.7);
}

void TstLotCentralCallout::elongatedLotBoxBeside()
{
    const QList<QPointF> strip{QPointF(0, 0), QPointF(100, 0), QPointF(100, 10), QPointF(0, 10)};
    const Plan p = make(strip, {row("Lote 2")}, 0, QPointF(), 3, 0.7, {}, Style::Frame, false);
    const QRectF f = frameRect(p);
    // Over the middle of the length, above the lot (positive normal) by the gap: clear of the
    // long sides although no vertex lies near the middle.
    QVERIFY(std::abs(f.center().x() - 50) < 1e-6);
    QVERIFY(std::abs(f.top() - (10 + 3)) < 1e-6);
    const QList<QPointF> v = DxfLeader::vertices(p.leader);
    // The leader leaves the bottom side downwards onto the top edge of the strip.
    QVERIFY(std::abs(v[0].y() - 10) < 1e-9);
    QVERIFY(v[1].y() > 10 && v[1].y() < f.top());
}

void TstLotCentralCallout::rowsSplitAndFiltered()
{
    const Plan p = make(square(20), {row("Lote\n\nMz B"), row("   "), row("x", 0), row("y", -1), row("z", qInf())}, 0,
                        QPointF(), 3, 0.7, {}, Style::Frame, false);
    QCOMPARE(p.rows.size(), 3);
    QCOMPARE(p.rows[1].text, QString());
    // Each row owns 1.3 x its height; the empty middle one too.
    QVERIFY(std::abs((p.rows[0].position.y() - p.rows[1].position.y()) - 1.3) < 1e-9);
    QVERIFY(std::abs((p.rows[1].position.y() - p.rows[2].position.y()) - 1.3) < 1e-9);
    QVERIFY(std::abs(frameRect(p).height() - (3 * 1.3 + 1.4)) < 1e-9);
    const Plan none = make(square(20), {row("  "), row("x", 0)}, 0, QPointF(), 3, 0.7, {}, Style::Frame, false);
    QVERIFY(!none.isValid());
    QVERIFY(none.frame.isEmpty());
}

void TstLotCentralCallout::degenerateInput()
{
    QVERIFY(!make({QPointF(0, 0), QPointF(1, 0)}, {row("A")}, 0, QPointF(), 3, 0.7, {}, Style::Frame, false).isValid());
    QVERIFY(!make(square(5), {row("A")}, qQNaN(), QPointF(), 3, 0.7, {}, Style::Frame, false).isValid());
}

void TstLotCentralCallout::factorsClamped_data()
{
    QTest::addColumn<double>("gap");
    QTest::addColumn<double>("arrow");
    QTest::addColumn<double>("gapUsed");
    QTest::addColumn<double>("arrowUsed");
    QTest::newRow("high") << 100.0 << 20.0 << 50.0 << 10.0;
    QTest::newRow("low") << 0.1 << 0.01 << 0.2 << 0.05;
    QTest::newRow("nan") << qQNaN() << 0.0 << 3.0 << 0.7;
    QTest::newRow("negative") << -1.0 << -1.0 << 3.0 << 0.7;
}

void TstLotCentralCallout::factorsClamped()
{
    QFETCH(double, gap);
    QFETCH(double, arrow);
    QFETCH(double, gapUsed);
    QFETCH(double, arrowUsed);
    const Plan p = make(square(20), {row("A", 2)}, 0, QPointF(), gap, arrow, {}, Style::Frame, false);
    QVERIFY(std::abs(frameRect(p).left() - (20 + gapUsed * 2)) < 1e-9);
    QVERIFY(std::abs(p.leader.value("arrow_size").toDouble() - arrowUsed * 2) < 1e-12);
}

void TstLotCentralCallout::anchorClearance()
{
    const QList<Vertex> ring = ringOf(square(20));
    SegmentAnchor anchor{&ring, 1, 2.0, std::nullopt};
    // Segment 1 runs (20, 0) -> (20, 20); candidates at 0.4 and 0.6; the elbow is up-left.
    Plan p = make(square(20), {row("A")}, 0, QPointF(), 3, 0.7, anchor, Style::Frame, false);
    QCOMPARE(DxfLeader::vertices(p.leader).first(), QPointF(20, 12));
    anchor.clearance = 9.0; // at least 0.45 of the length: an end of the segment
    p = make(square(20), {row("A")}, 0, QPointF(), 3, 0.7, anchor, Style::Frame, false);
    QCOMPARE(DxfLeader::vertices(p.leader).first(), QPointF(20, 20));
    anchor.parameter = 0.25;
    p = make(square(20), {row("A")}, 0, QPointF(), 3, 0.7, anchor, Style::Frame, false);
    QCOMPARE(DxfLeader::vertices(p.leader).first(), QPointF(20, 5));
    anchor.segment = 7; // unusable: nearest boundary point
    p = make(square(20), {row("A")}, 0, QPointF(), 3, 0.7, anchor, Style::Frame, false);
    QCOMPARE(DxfLeader::vertices(p.leader).first(), QPointF(20, 20));
}

void TstLotCentralCallout::leaderStyleShelf()
{
    const Plan p = make(square(20), {row("Lote 1")}, 0, QPointF(), 3, 0.7, {}, Style::Leader, false);
    const QList<QPointF> v = DxfLeader::vertices(p.leader);
    QCOMPARE(v.size(), 3);
    // Shelf under the rows; the end nearer the lot (left) is the elbow.
    QVERIFY(std::abs(v[1].y() - v[2].y()) < 1e-12);
    QVERIFY(v[1].x() < v[2].x());
    QVERIFY(v[1].y() < p.rows.last().position.y());
}

void TstLotCentralCallout::nearestSideFrame()
{
    // A box offset far below the lot: the top side is nearest, the leader leaves upwards.
    const Plan p = make(square(20), {row("A")}, 0, QPointF(-23, -60), 3, 0.7, {}, Style::Frame, true);
    const QList<QPointF> v = DxfLeader::vertices(p.leader);
    const QRectF f = frameRect(p);
    QVERIFY(std::abs(v[2].y() - f.bottom()) < 1e-9);
    QVERIFY(v[1].y() > v[2].y());
}

void TstLotCentralCallout::offsetMovesBox()
{
    const Plan a = make(square(20), {row("A")}, 30, QPointF(), 3, 0.7, {}, Style::Frame, false);
    const Plan b = make(square(20), {row("A")}, 30, QPointF(5, -2), 3, 0.7, {}, Style::Frame, false);
    for (int i = 0; i < 4; ++i) {
        QVERIFY(std::abs(b.frame[i].x() - a.frame[i].x() - 5) < 1e-9);
        QVERIFY(std::abs(b.frame[i].y() - a.frame[i].y() + 2) < 1e-9);
    }
}

void TstLotCentralCallout::inlinePlan()
{
    const Plan p = makeInline(QPointF(10, 10), {row("A\nB")}, 0, Style::Frame);
    QVERIFY(p.isValid());
    QVERIFY(p.leader.isEmpty());
    QCOMPARE(frameRect(p).center(), QPointF(10, 10));
    QVERIFY(std::abs(p.rows[0].position.y() - 10.65) < 1e-9);
    QVERIFY(!makeInline(QPointF(qInf(), 0), {row("A")}, 0, Style::Frame).isValid());
}

void TstLotCentralCallout::coordinatesText()
{
    QCOMPARE(coordinates(QPointF(12.3456, 7.5), 3, true), QStringLiteral("Centroide:\nN: 7.500\nE: 12.346"));
    QCOMPARE(coordinates(QPointF(1, 2), 0, false), QStringLiteral("Centroide:\nE: 1\nN: 2"));
}

void TstLotCentralCallout::styles()
{
    QCOMPARE(styleFromId(" MLeader "), Style::Leader);
    QCOMPARE(styleFromId("directriz"), Style::Leader);
    QCOMPARE(styleFromId("frame"), Style::Frame);
    QCOMPARE(styleFromId("lineas"), Style::Frame);
    QCOMPARE(styleFromProps(QJsonObject{{"central_callout_style", " "}}, Style::Leader), Style::Leader);
    QCOMPARE(styleFromProps(QJsonObject{{"central_callout_style", "linea"}}, Style::Frame), Style::Leader);
}

void TstLotCentralCallout::clearanceOfSegment()
{
    const QList<Vertex> ring = ringOf(square(20));
    // "20.00": five characters; Arial against Arial has ratio 1.
    QVERIFY(std::abs(distanceLabelClearance(ring, 0, 2, 2) - 2 * (1.2 + 0.325 * 5)) < 1e-9);
    QCOMPARE(distanceLabelClearance(ring, 4, 2, 2), 0.0);
    QCOMPARE(distanceLabelClearance(ring, 0, 0, 2), 0.0);
    QList<Vertex> arc = ring;
    arc[0].bulge = 0.2;
    // Arc labels carry the arc sign: one character more.
    QVERIFY(distanceLabelClearance(arc, 0, 2, 2) > distanceLabelClearance(ring, 0, 2, 2));
}

void TstLotCentralCallout::reroute()
{
    Plan p = make(square(20), {row("A")}, 0, QPointF(), 3, 0.7, {}, Style::Frame, false);
    const QRectF f = frameRect(p);
    const QPointF target(f.left() - 30, f.center().y());
    const QList<QPointF> v = rerouteLeader(p, target, std::nullopt);
    QCOMPARE(v.size(), 3);
    QCOMPARE(v[0], target);
    QVERIFY(std::abs(v[2].x() - f.left()) < 1e-9 && std::abs(v[2].y() - f.center().y()) < 1e-9);
    QVERIFY(std::abs(v[1].x() - (f.left() - 0.7)) < 1e-9);
    QCOMPARE(DxfLeader::vertices(p.leader), v);
    const QPointF elbow(f.left() - 5, f.top() + 4);
    const QList<QPointF> w = rerouteLeader(p, target, elbow);
    QVERIFY(QLineF(w[1], elbow).length() < 1e-9);
    Plan invalid;
    invalid.leader = DxfLeader::fromPoints({QPointF(0, 0), QPointF(1, 1)}, 1);
    QCOMPARE(rerouteLeader(invalid, QPointF(5, 5), std::nullopt), (QList<QPointF>{{0, 0}, {1, 1}}));
}

QTEST_MAIN(TstLotCentralCallout)
#include "tst_lotcentralcallout.moc"
