#include "lots/annotation/manualleadertrim.h"

#include <QTest>

using namespace Corva;

class TestManualLeaderTrim : public QObject
{
    Q_OBJECT

private slots:
    void startInsideGivesEmpty();
    void neverReachingKeepsWhole();
    void crossingEndsOnBoxEdge();
    void rotatedTextBox();
    void refusals_data();
    void refusals();
};

namespace {
// A text box 4 wide and 2 high centred on the text origin.
const QRectF kBox(-2, -1, 4, 2);
} // namespace

void TestManualLeaderTrim::startInsideGivesEmpty()
{
    const auto r = trimManualLeaderToText({QPointF(10.5, 10), QPointF(0, 0)}, kBox,
                                          QTransform::fromTranslate(10, 10), 0.5);
    QVERIFY(r);
    QVERIFY(r->isEmpty());
}

void TestManualLeaderTrim::neverReachingKeepsWhole()
{
    const QList<QPointF> leader{QPointF(0, 0), QPointF(3, 3), QPointF(5, 0)};
    const auto r = trimManualLeaderToText(leader, kBox, QTransform::fromTranslate(20, 20), 0.0);
    QVERIFY(r);
    QCOMPARE(*r, leader);
}

void TestManualLeaderTrim::crossingEndsOnBoxEdge()
{
    // From (0, 10) towards the text at (10, 10): the grown box's left edge is at 10 - 2 - 0.5.
    const auto r = trimManualLeaderToText({QPointF(0, 10), QPointF(20, 10)}, kBox,
                                          QTransform::fromTranslate(10, 10), 0.5);
    QVERIFY(r);
    QCOMPARE(r->size(), 2);
    QCOMPARE(r->at(0), QPointF(0, 10));
    QCOMPARE(r->at(1), QPointF(7.5, 10));
    // A leader whose second leg reaches the box keeps its first leg whole.
    const auto bent = trimManualLeaderToText({QPointF(0, 0), QPointF(0, 10), QPointF(20, 10)}, kBox,
                                             QTransform::fromTranslate(10, 10), 0.0);
    QCOMPARE(*bent, (QList<QPointF>{QPointF(0, 0), QPointF(0, 10), QPointF(8, 10)}));
}

void TestManualLeaderTrim::rotatedTextBox()
{
    // Text turned a quarter turn at (0, 10): its 4-wide side now runs north-south.
    QTransform t;
    t.translate(0, 10);
    t.rotate(90);
    const auto r = trimManualLeaderToText({QPointF(0, 0), QPointF(0, 10)}, kBox, t, 0.0);
    QVERIFY(r);
    QCOMPARE(r->size(), 2);
    QVERIFY(std::fabs(r->at(1).y() - 8.0) < 1e-12);
}

void TestManualLeaderTrim::refusals_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("1025Points") << "points";
    QTest::newRow("onePoint") << "one";
    QTest::newRow("negativeMargin") << "margin";
    QTest::newRow("emptyBox") << "box";
    QTest::newRow("singular") << "singular";
    QTest::newRow("projective") << "projective";
    QTest::newRow("nanPoint") << "nan";
}

void TestManualLeaderTrim::refusals()
{
    QFETCH(QString, fault);
    QList<QPointF> leader{QPointF(0, 0), QPointF(20, 10)};
    QRectF box = kBox;
    QTransform t = QTransform::fromTranslate(10, 10);
    double margin = 0.0;
    if (fault == "points")
        leader = QList<QPointF>(1025, QPointF(50, 50));
    else if (fault == "one")
        leader.resize(1);
    else if (fault == "margin")
        margin = -0.1;
    else if (fault == "box")
        box.setWidth(0);
    else if (fault == "singular")
        t = QTransform::fromScale(0, 1);
    else if (fault == "projective")
        t = QTransform(1, 0, 0.1, 0, 1, 0, 0, 0, 1);
    else if (fault == "nan")
        leader[1].setX(qQNaN());
    QVERIFY(!trimManualLeaderToText(leader, box, t, margin));
}

QTEST_MAIN(TestManualLeaderTrim)
#include "tst_manualleadertrim.moc"
