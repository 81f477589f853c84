#include "canvas/overlay/popupanchorline.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>

using namespace Corva;

class TestPopupAnchorLine : public QObject
{
    Q_OBJECT

private slots:
    void lineRect_data()
    {
        QTest::addColumn<int>("menuX");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("left");
        QTest::newRow("gap3") << 103 << false << 0 << 0;
        QTest::newRow("gap4") << 104 << true << 1 << 102;
        QTest::newRow("gap100") << 200 << true << 96 << 102;
        // A menu to the left of the grip: its right edge is the near one.
        QTest::newRow("leftOfGrip") << -50 << true << 96 << 2;
    }
    void lineRect()
    {
        QFETCH(int, menuX);
        QFETCH(bool, shown);
        QFETCH(int, width);
        QFETCH(int, left);
        const std::optional<QRect> r = popupAnchorLineRect(QPoint(100, 40), QPoint(menuX, 20), QSize(50, 80));
        QCOMPARE(r.has_value(), shown);
        if (shown) {
            QCOMPARE(r->width(), width);
            QCOMPARE(r->height(), 1);
            QCOMPARE(r->left(), left);
            QCOMPARE(r->top(), 40);
        }
    }

    // The grip at (100, 40), the menu at x 200..299, y 20..119.
    void bridge_data()
    {
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<bool>("inside");
        QTest::newRow("onGrip") << QPoint(100, 40) << true;
        QTest::newRow("alongRow") << QPoint(150, 40) << true;
        QTest::newRow("corridorEdge18") << QPoint(150, 58) << true;
        QTest::newRow("offCorridor19") << QPoint(150, 59) << false;
        QTest::newRow("beforeGrip4") << QPoint(96, 40) << true;
        QTest::newRow("beforeGrip5") << QPoint(95, 40) << false;
        QTest::newRow("twoOutsideMenu") << QPoint(301, 110) << true;
        QTest::newRow("threeOutsideMenu") << QPoint(302, 110) << false;
    }
    void bridge()
    {
        QFETCH(QPoint, cursor);
        QFETCH(bool, inside);
        QCOMPARE(popupBridgeContains(QRect(200, 20, 100, 100), QPoint(100, 40), cursor), inside);
        QVERIFY(!popupBridgeContains(QRect(200, 20, 100, 100), QPoint(0, 0), QPoint(250, 50)));
    }

    void lineLivesWithMenu()
    {
        QMenu menu;
        menu.addAction(QStringLiteral("Mover vértice"));
        menu.popup(QPoint(200, 20));
        QVERIFY(menu.isVisible());
        showPopupAnchorLine(&menu, QPoint(100, 40), menu.pos(), menu.size());
        auto lines = [] {
            int n = 0;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("popupAnchorLine"))
                    ++n;
            return n;
        };
        QCOMPARE(lines(), 1);
        menu.close();
        QTRY_COMPARE(lines(), 0);
    }

    void guardClosesWhenCursorLeaves()
    {
        QMenu menu;
        menu.addAction(QStringLiteral("Eliminar vértice"));
        QCursor::setPos(QPoint(110, 40));
        menu.popup(QPoint(200, 20));
        const QPoint anchor(100, 40);
        startPopupAutoCloseGuard(&menu, anchor);
        if (QCursor::pos() != QPoint(110, 40))
            QSKIP("the platform does not move the cursor");
        // Two rounds of the guard with the cursor near the grip leave the menu open.
        auto* timer = menu.findChild<QTimer*>();
        QVERIFY(timer);
        QSignalSpy rounds(timer, &QTimer::timeout);
        QTRY_VERIFY(rounds.count() >= 2);
        QVERIFY(menu.isVisible());
        QCursor::setPos(QPoint(110, 300));
        QTRY_VERIFY_WITH_TIMEOUT(!menu.isVisible(), 1000);
    }
};

QTEST_MAIN(TestPopupAnchorLine)
#include "tst_popupanchorline.moc"
