#include "canvas/points/surveylabelplacement.h"
#include "model/entities/surveypoint.h"

#include <QTest>

#include <limits>

using namespace Corva;

namespace {

SurveyLabelCandidate candidate(const QString& id, const QPointF& anchor)
{
    SurveyLabelCandidate c;
    c.firstId = id;
    c.memberIds = {id};
    c.memberGroupSlots = {-1};
    c.anchor = anchor;
    c.width = 1.0;
    c.height = 0.5;
    c.gap = 2.0;
    c.margin = 0.05;
    return c;
}

SurveyPoint point(double x, double y)
{
    SurveyPoint p;
    p.pos = Vec3{x, y, 0};
    return p;
}

} // namespace

class TestSurveyLabelPlacement : public QObject
{
    Q_OBJECT

private slots:
    void slotBoxes_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QRectF>("box");
        // Anchor (0,0), gap 1, box 2 × 1.
        QTest::newRow("north") << 0 << QRectF(-1, 0.5, 2, 1);
        QTest::newRow("east") << 2 << QRectF(1, -0.5, 2, 1);
        QTest::newRow("southWest") << 5 << QRectF(-3, -1.5, 2, 1);
        QTest::newRow("belowRangeIsNorth") << -4 << QRectF(-1, 0.5, 2, 1);
        QTest::newRow("aboveRangeNorthWestRight") << 9 << QRectF(-3, 0.5, 2, 1);
    }
    void slotBoxes()
    {
        QFETCH(int, slot);
        QFETCH(QRectF, box);
        QCOMPARE(surveyGroupLabelWorldRect(QPointF(), false, {}, {}, slot, 1.0, 2.0, 1.0), box);
        // A manual label is centred on anchor + centroid offset + manual offset.
        QCOMPARE(surveyGroupLabelWorldRect(QPointF(1, 1), true, QPointF(1, 0), QPointF(0, 2), slot, 1.0, 2.0, 1.0),
                 QRectF(1, 2.5, 2, 1));
    }

    void coincidentAnchorsTakeFreeSlots()
    {
        QList<SurveyLabelCandidate> cs{candidate("a", {0, 0}), candidate("b", {0, 0})};
        QHash<QString, int> memo, groupMemo;
        const SurveyLabelPlacementResult r = placeSurveyLabels(cs, memo, groupMemo, true, 0.7);
        QCOMPARE(r.chosenSlots[0], 0);
        QCOMPARE(r.chosenSlots[1], 1);
        QCOMPARE(memo.value("a"), 0);
        QCOMPARE(r.slotAssignments.size(), 2);
        QCOMPARE(groupMemo.value("b"), r.chosenSlots[1]);
        // A second run reuses the memo and emits the seeded slots again without a search.
        QList<SurveyLabelCandidate> again = cs;
        const SurveyLabelPlacementResult r2 = placeSurveyLabels(again, memo, groupMemo, true, 0.7);
        QCOMPARE(r2.chosenSlots, r.chosenSlots);
        QCOMPARE(r2.slotAssignments.size(), 2);
        QVERIFY(r2.groupSlotAssignments.size() == 2); // the points do not hold them yet
    }

    void storedSlotsWinAndNineCollide()
    {
        QList<SurveyLabelCandidate> cs;
        for (int i = 0; i < 9; ++i)
            cs.append(candidate(QString::number(i), {0, 0}));
        cs[0].storedSlot = 3;
        QHash<QString, int> memo, groupMemo;
        const SurveyLabelPlacementResult r = placeSurveyLabels(cs, memo, groupMemo, true, 0.7);
        QCOMPARE(r.chosenSlots[0], 3);
        QSet<int> used(r.chosenSlots.cbegin(), r.chosenSlots.cend());
        QCOMPARE(used.size(), 8); // one label shares a slot
        QVERIFY(!r.chosenSlots.mid(1).contains(3));
    }

    void storedGroupSlotSkipsTheSearch()
    {
        QList<SurveyLabelCandidate> cs{candidate("a", {0, 0}), candidate("b", {0, 0})};
        cs[1].storedGroupSlot = 0; // collides with a, taken anyway
        QHash<QString, int> memo, groupMemo;
        const SurveyLabelPlacementResult r = placeSurveyLabels(cs, memo, groupMemo, true, 0.7);
        QCOMPARE(r.chosenSlots[1], 0);
        QVERIFY(r.slotAssignments.contains(std::pair<QString, int>("b", 0)));
    }

    void previewDoesNotRemember()
    {
        QList<SurveyLabelCandidate> cs{candidate("a", {0, 0}), candidate("b", {0, 0})};
        QHash<QString, int> memo, groupMemo;
        const SurveyLabelPlacementResult r = placeSurveyLabels(cs, memo, groupMemo, false, 0.7);
        QCOMPARE(r.chosenSlots, (QList<int>{0, 0}));
        QVERIFY(memo.isEmpty() && groupMemo.isEmpty());
        QVERIFY(r.slotAssignments.isEmpty() && r.groupSlotAssignments.isEmpty());
    }

    // Coordinates in micro-units beyond 32 bits keep distinct keys; infinities are keyed
    // without reaching the integer conversion.
    void coordinateKeys_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<QString>("key");
        QTest::newRow("utm") << 8650123.4567891 << 512345.25 << QStringLiteral("8650123456789:512345250000");
        QTest::newRow("halfAwayFromZero") << -0.0000025 << 0.0000025 << QStringLiteral("-3:3");
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << -std::numeric_limits<double>::infinity()
                                  << QStringLiteral("inf:-inf");
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 1.0 << QStringLiteral("nan:1000000");
        QTest::newRow("huge") << 1e16 << 0.0 << QStringLiteral("10000000000000000000000:0");
    }
    void coordinateKeys()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(QString, key);
        QCOMPARE(surveyPointCoordinateKey(x, y), key);
    }

    void pickNearest()
    {
        QList<SurveyPoint> pts{point(500000.0000001, 8600000), point(500000.0000004, 8600000), point(500001, 8600000),
                               point(std::numeric_limits<double>::infinity(), 8600000)};
        // Two points within 1e-6: only the earlier one can be returned.
        QCOMPARE(nearestSurveyPoint(pts, QPointF(500000.0000004, 8600000), 0.5, true), 0);
        QCOMPARE(nearestSurveyPoint(pts, QPointF(500000.9, 8600000), 0.5, true), 2);
        QCOMPARE(nearestSurveyPoint(pts, QPointF(500000.9, 8600000), 0.5, false), 2);
        QCOMPARE(nearestSurveyPoint(pts, QPointF(500003, 8600000), 0.5, false), -1);
        pts[2].is_visible = false;
        QCOMPARE(nearestSurveyPoint(pts, QPointF(500000.9, 8600000), 0.5, false), -1);
        QCOMPARE(nearestSurveyPoint(pts, QPointF(500000.9, 8600000), 2.0, false,
                                    [](const SurveyPoint& p) { return p.pos.x > 500000.5; }),
                 -1);
    }
};

QTEST_GUILESS_MAIN(TestSurveyLabelPlacement)
#include "tst_surveylabelplacement.moc"
