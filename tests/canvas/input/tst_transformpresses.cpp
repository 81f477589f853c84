#include "canvas/input/transformpresses.h"

#include <QTest>

using namespace Corva;
using M = CanvasToolMode;

class TestTransformPresses : public QObject
{
    Q_OBJECT

private slots:
    void firstClickNeedsSource()
    {
        TransformToolState s;
        QVERIFY(!s.press(M::Move, {1, 1}, false, false));
        QVERIFY(!s.baseSet);
        QVERIFY(!s.press(M::Move, {1, 1}, true, false));
        QVERIFY(s.baseSet);
    }

    void moveWithOrthoLocksAxis()
    {
        TransformToolState s;
        s.press(M::Move, {10, 10}, true, false);
        const auto r = s.press(M::Move, {15, 12}, true, true);
        QVERIFY(r);
        QCOMPARE(r->dx, 5.0);
        QCOMPARE(r->dy, 0.0);
        QVERIFY(!s.baseSet);
    }

    void rotateTypedAndPointer_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("angle");
        QTest::newRow("pointer") << "" << 90.0;
        QTest::newRow("typedComma") << "12,5" << 12.5;
        QTest::newRow("letters") << "abc" << 0.0;
    }
    void rotateTypedAndPointer()
    {
        QFETCH(QString, typed);
        QFETCH(double, angle);
        TransformToolState s;
        s.press(M::Rotate, {0, 0}, true, false);
        s.typedText = typed;
        const auto r = s.press(M::Rotate, {0, 5}, true, false);
        QVERIFY(r);
        QCOMPARE(r->value, angle);
    }

    void scaleFactor_data()
    {
        QTest::addColumn<QPointF>("second");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("factor"); // 0: no request, the tool stays open
        QTest::newRow("pointerDistance") << QPointF(3, 4) << "" << 5.0;
        QTest::newRow("typedComma") << QPointF(3, 4) << "0,5" << 0.5;
        QTest::newRow("typedZeroFallsBack") << QPointF(3, 4) << "0" << 5.0;
        QTest::newRow("onBasePointIgnored") << QPointF(0, 0) << "" << 0.0;
        QTest::newRow("onBasePointTyped") << QPointF(0, 0) << "2" << 2.0;
    }
    void scaleFactor()
    {
        QFETCH(QPointF, second);
        QFETCH(QString, typed);
        QFETCH(double, factor);
        TransformToolState s;
        s.press(M::Scale, {0, 0}, true, false);
        s.typedText = typed;
        const auto r = s.press(M::Scale, second, true, false);
        QCOMPARE(bool(r), factor > 0);
        if (r)
            QCOMPARE(r->value, factor);
        else
            QVERIFY(s.baseSet); // still waiting for a usable second point
    }
};

QTEST_GUILESS_MAIN(TestTransformPresses)
#include "tst_transformpresses.moc"
