#include "cad/kit/leader/screenleaderresolver.h"

#include <QPainterPathStroker>
#include <QTest>

using namespace Corva;

namespace {

// A leader from `anchor` up-and-out to an elbow, then a horizontal landing of 2 units with a
// 4 x 1 text box beyond it on the landing side.
ScreenLeaderCandidate leader(const QPointF& anchor, const QPointF& elbow, int side)
{
    ScreenLeaderCandidate c;
    c.anchor = anchor;
    c.elbow = elbow;
    c.end = elbow + QPointF(2.0 * side, 0);
    c.textRect = side > 0 ? QRectF(c.end.x(), c.end.y() - 0.5, 4, 1) : QRectF(c.end.x() - 4, c.end.y() - 0.5, 4, 1);
    QPainterPath legs(anchor);
    legs.lineTo(elbow);
    legs.lineTo(c.end);
    QPainterPathStroker stroker;
    stroker.setWidth(0.1);
    QPainterPath box;
    box.addRect(c.textRect.adjusted(-0.15, -0.15, 0.15, 0.15));
    c.footprint = stroker.createStroke(legs).united(box);
    c.valid = true;
    return c;
}

QPainterPath square(double x, double y, double side)
{
    QPainterPath p;
    p.addRect(x, y, side, side);
    return p;
}

} // namespace

class TstScreenLeaderResolver : public QObject
{
    Q_OBJECT

private slots:
    void emptyInput();
    void stemsCross_data();
    void stemsCross();
    void greedyWithoutCandidateLists();
    void greedyInvalidCandidates();
    void greedyFloorAfterPlacedLabel();
    void selectionFallsBackToUnrestrictedPass();
    void dynamicAvoidsOverlap();
    void conflictsWithoutAlternativeStay();
    void equalAnchorsKeepInputOrder();
    void regionAndObstaclesAvoided();
};

void TstScreenLeaderResolver::emptyInput()
{
    QVERIFY(resolveScreenLeaderProblemsImproved({}, QPainterPath(), {}).isEmpty());
    QVERIFY(resolveScreenLeaderProblems({}, QPainterPath(), {}).isEmpty());
}

void TstScreenLeaderResolver::stemsCross_data()
{
    QTest::addColumn<QPointF>("bAnchor");
    QTest::addColumn<QPointF>("bElbow");
    QTest::addColumn<bool>("cross");
    // a: (0, 0) -> (2, 2) -> (4, 2).
    QTest::newRow("crossing") << QPointF(2, 0) << QPointF(0, 2) << true;
    QTest::newRow("touchAtEndpoint") << QPointF(2, 2) << QPointF(2, 5) << false;
    QTest::newRow("parallel") << QPointF(1, 0) << QPointF(3, 2) << false;
}

void TstScreenLeaderResolver::stemsCross()
{
    QFETCH(QPointF, bAnchor);
    QFETCH(QPointF, bElbow);
    QFETCH(bool, cross);
    const ScreenLeaderCandidate a = leader(QPointF(0, 0), QPointF(2, 2), 1);
    ScreenLeaderCandidate b = leader(bAnchor, bElbow, 1);
    b.end = b.elbow; // no landing: only the first leg counts
    QCOMPARE(screenLeaderStemsCross(a, b), cross);
    b.valid = false;
    QVERIFY(!screenLeaderStemsCross(a, b));
}

void TstScreenLeaderResolver::greedyWithoutCandidateLists()
{
    // Anchors lie half a unit off the region, so only legs and texts turned into it meet it.
    const QPainterPath region = square(-4.5, -5, 9);
    ScreenLeaderProblem clearPrimary{1, 0, leader(QPointF(5, 0), QPointF(7, 2), 1),
                                     leader(QPointF(5, 0), QPointF(3, 2), -1), {}};
    // Primary's text lies in the region, secondary is clear: the secondary is used.
    ScreenLeaderProblem blockedPrimary{2, 1, leader(QPointF(-5, 0), QPointF(-3, 0), 1),
                                       leader(QPointF(-5, 0), QPointF(-7, -3), -1), {}};
    const auto out = resolveScreenLeaderProblemsImproved({blockedPrimary, clearPrimary}, region, {});
    QCOMPARE(out.size(), 2);
    // Greedy order: by orderKey, so the clear one (key 0) first.
    QCOMPARE(out[0].id, 1);
    QVERIFY(out[0].outward);
    QCOMPARE(out[0].candidateIndex, -1);
    QCOMPARE(out[1].id, 2);
    QVERIFY(!out[1].outward);
    QCOMPARE(out[1].candidate.elbow, QPointF(-7, -3));
}

void TstScreenLeaderResolver::greedyInvalidCandidates()
{
    const QPainterPath region = square(-5, -5, 9.5);
    ScreenLeaderCandidate inRegion = leader(QPointF(0, 0), QPointF(1, 1), 1);
    ScreenLeaderCandidate outside = leader(QPointF(5, 0), QPointF(7, 7), 1);
    inRegion.valid = false;
    outside.valid = false;
    ScreenLeaderProblem p{4, 0, {}, {}, {inRegion, outside}};
    const auto out = resolveScreenLeaderProblems({p}, region, {});
    QCOMPARE(out[0].candidateIndex, 1);
    ScreenLeaderProblem none{5, 0, {}, {}, {inRegion, inRegion}};
    QCOMPARE(resolveScreenLeaderProblems({none}, region, {})[0].candidateIndex, 0);
}

void TstScreenLeaderResolver::greedyFloorAfterPlacedLabel()
{
    // Two right-landing problems whose preferred boxes sit at the same height; the second is
    // pushed to a box at least y + h + max(0.65 h, 2) above the first.
    QList<ScreenLeaderCandidate> lanes;
    for (int k = 0; k < 6; ++k)
        lanes.append(leader(QPointF(10, 0), QPointF(12, k * 1.0), 1));
    ScreenLeaderProblem a{1, 0, {}, {}, lanes};
    QList<ScreenLeaderCandidate> lanes2;
    for (int k = 0; k < 6; ++k)
        lanes2.append(leader(QPointF(10, 0.5), QPointF(12, k * 1.0), 1));
    ScreenLeaderProblem b{2, 0, {}, {}, lanes2};
    const auto out = resolveScreenLeaderProblems({b, a}, QPainterPath(), {});
    QCOMPARE(out[0].id, 1);
    QCOMPARE(out[0].candidateIndex, 0);
    const QRectF first = out[0].candidate.textRect;
    QVERIFY(out[1].candidate.textRect.y() >= first.y() + first.height() + 2.0 - 1e-9);
    QCOMPARE(out[1].candidateIndex, 3);
}

void TstScreenLeaderResolver::selectionFallsBackToUnrestrictedPass()
{
    ScreenLeaderCandidate a = leader(QPointF(0, 0), QPointF(2, 5), 1);
    ScreenLeaderCandidate b = leader(QPointF(0, 0), QPointF(2, 3), 1);
    ScreenLeaderProblem p{1, 0, {}, {}, {a, b}};
    // Everything blocked by an obstacle: the last pass picks the cheapest by preferred y.
    const QList<QPainterPath> obstacles{square(-50, -50, 100)};
    QCOMPARE(selectOrderedScreenLeaderCandidate(p, QPainterPath(), obstacles, 1, 0, 2.5), 1);
    QCOMPARE(selectOrderedScreenLeaderCandidate(ScreenLeaderProblem{}, QPainterPath(), {}, 1, 0, 0), -1);
    // Every cost infinite: index 0.
    ScreenLeaderProblem huge{1, 0, {}, {}, {a, b}};
    huge.candidates[0].textRect = QRectF(0, qInf(), 1, 1);
    huge.candidates[1].textRect = QRectF(0, qInf(), 1, 1);
    QCOMPARE(selectOrderedScreenLeaderCandidate(huge, QPainterPath(), {}, 0, 0, 0), 0);
}

void TstScreenLeaderResolver::dynamicAvoidsOverlap()
{
    // Three right-side labels anchored close together, each with lanes one unit apart.
    QList<ScreenLeaderProblem> problems;
    for (int i = 0; i < 3; ++i) {
        ScreenLeaderProblem p;
        p.id = 10 + i;
        for (int k = 0; k < 8; ++k)
            p.candidates.append(leader(QPointF(10, i * 0.2), QPointF(12, i * 0.2 + k * 0.8), 1));
        problems.append(p);
    }
    const auto out = resolveScreenLeaderProblemsImproved(problems, QPainterPath(), {});
    QCOMPARE(out.size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(out[i].id, 10 + i);
    for (int i = 0; i < 3; ++i) {
        for (int j = i + 1; j < 3; ++j) {
            const QRectF a = out[i].candidate.textRect.adjusted(-0.15, -0.15, 0.15, 0.15);
            const QRectF b = out[j].candidate.textRect.adjusted(-0.15, -0.15, 0.15, 0.15);
            QVERIFY(!a.intersects(b));
            QVERIFY(!screenLeaderStemsCross(out[i].candidate, out[j].candidate));
        }
    }
}

void TstScreenLeaderResolver::conflictsWithoutAlternativeStay()
{
    // Two problems each with a single clear candidate at the same place; the chain keeps both
    // (the conflict is only a cost), the repair finds no alternative and both choices stay.
    ScreenLeaderProblem a{1, 0, {}, {}, {leader(QPointF(10, 0), QPointF(12, 1), 1)}};
    ScreenLeaderProblem b{2, 0, {}, {}, {leader(QPointF(10, 0.1), QPointF(12, 1), 1)}};
    auto out = resolveScreenLeaderProblemsImproved({a, b}, QPainterPath(), {});
    QCOMPARE(out[0].candidateIndex, 0);
    QCOMPARE(out[1].candidateIndex, 0);
    // Give the later one a second lane: it moves there.
    b.candidates.append(leader(QPointF(10, 0.1), QPointF(12, 6), 1));
    out = resolveScreenLeaderProblemsImproved({a, b}, QPainterPath(), {});
    QCOMPARE(out[0].candidateIndex, 0);
    QCOMPARE(out[1].candidateIndex, 1);
}

void TstScreenLeaderResolver::equalAnchorsKeepInputOrder()
{
    // Same anchors: the input order decides the chain order, on every run.
    ScreenLeaderProblem a{1, 0, {}, {}, {leader(QPointF(10, 0), QPointF(12, 1), 1), leader(QPointF(10, 0), QPointF(12, 4), 1)}};
    ScreenLeaderProblem b = a;
    b.id = 2;
    const auto ab = resolveScreenLeaderProblemsImproved({a, b}, QPainterPath(), {});
    const auto ba = resolveScreenLeaderProblemsImproved({b, a}, QPainterPath(), {});
    QCOMPARE(ab[0].candidateIndex, 0);
    QCOMPARE(ab[1].candidateIndex, 1);
    QCOMPARE(ba[0].id, 2);
    QCOMPARE(ba[0].candidateIndex, 0);
    QCOMPARE(ba[1].candidateIndex, 1);
}

void TstScreenLeaderResolver::regionAndObstaclesAvoided()
{
    const QPainterPath region = square(0, -5, 9.5);
    // Lanes on both sides of a vertical side at x = 10: even ones outward (right), odd inward.
    ScreenLeaderProblem p;
    p.id = 7;
    p.candidates = {leader(QPointF(10, 0), QPointF(12, 1), 1), leader(QPointF(10, 0), QPointF(8, 1), -1),
                    leader(QPointF(10, 0), QPointF(12, 3), 1), leader(QPointF(10, 0), QPointF(8, 3), -1)};
    const QList<QPainterPath> obstacles{square(13, 0, 2)};
    const auto out = resolveScreenLeaderProblemsImproved({p}, region, obstacles);
    QCOMPARE(out[0].id, 7);
    QCOMPARE(out[0].candidateIndex, 2);
    QVERIFY(out[0].outward);
}

QTEST_GUILESS_MAIN(TstScreenLeaderResolver)
#include "tst_screenleaderresolver.moc"
