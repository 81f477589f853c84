#include "canvas/points/supportpointgeometry.h"
#include "model/entities/supportpointcallout.h"

#include <QTest>

using namespace Corva;

class TestSupportPointGeometry : public QObject
{
    Q_OBJECT

private slots:
    void styles_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("noSymbol");
        QTest::addColumn<bool>("benchMark");
        QTest::newRow("none") << " None " << true << false;
        QTest::newRow("sinSimbolo") << "sin_simbolo" << true << false;
        QTest::newRow("ningunoPrefix") << "Ninguna" << true << false;
        QTest::newRow("bm") << " BM" << false << true;
        QTest::newRow("geodetic") << "geodesico" << false << false;
    }
    void styles()
    {
        QFETCH(QString, style);
        QFETCH(bool, noSymbol);
        QFETCH(bool, benchMark);
        QCOMPARE(supportPointIsNoSymbolStyle(style), noSymbol);
        QCOMPARE(supportPointIsBenchMark(style), benchMark);
    }

    void rowsAndRadius()
    {
        SupportPointCallout c;
        c.name = QStringLiteral("  ");
        c.point = Vec3{1.5, 2.25, 3.125};
        c.coord_decimals = 12;
        c.elev_decimals = -1;
        const QStringList rows = supportPointRows(c);
        QCOMPARE(rows, (QStringList{"PUNTO DE APOYO", "E: 1.50000000", "N: 2.25000000", "Z: 3"}));
        c.show_coordinates = false;
        QCOMPARE(supportPointRows(c).size(), 1);
        c.symbol_style = QStringLiteral("ninguno");
        QCOMPARE(supportPointPickRadius(c), 0.2);
        c.symbol_style = QStringLiteral("geodesico");
        c.symbol_size = 5.0;
        QVERIFY(std::abs(supportPointPickRadius(c) - 1.1 * 3.3333) < 1e-12);
        c.symbol_style = QStringLiteral("bm");
        c.symbol_size = 0.0;
        c.text_height = 1.0;
        c.scale = 2.0;
        QVERIFY(std::abs(supportPointPickRadius(c) - 1.1 * 6.92 * 2.9 / 10.38) < 1e-12);
    }

    void boxPath()
    {
        // Smaller side 0.85: radius 0.1003 > 0.1 → rounded; 0.8: plain rectangle.
        QCOMPARE(supportPointBeveledBoxPath(QRectF(0, 0, 10, 0.8)).elementCount(), 5);
        QVERIFY(supportPointBeveledBoxPath(QRectF(0, 0, 10, 4)).elementCount() > 5);
        QVERIFY(!supportPointBeveledBoxPath(QRectF(0, 0, 10, 4)).contains(QPointF(0.05, 0.05)));
        QVERIFY(supportPointBeveledBoxPath(QRectF(0, 0, 10, 4)).contains(QPointF(5, 2)));
    }

    void elevationUnderDraggedPoint()
    {
        const QList<Vec3> candidates{{0, 0, 10}, {1, 0, 20}, {1, 0, 30}};
        QCOMPARE(supportPointElevationNear(candidates, QPointF(0.9, 0), 0.5), std::optional<double>(30)); // later wins ties
        QCOMPARE(supportPointElevationNear(candidates, QPointF(0.1, 0), 0.5), std::optional<double>(10));
        QVERIFY(!supportPointElevationNear(candidates, QPointF(5, 5), 0.5));
        QVERIFY(!supportPointElevationNear({}, QPointF(0, 0), 1.0));
    }

    // Dropping the point where no vertex lies keeps the elevation it had instead of 0.
    void dropOnNothingKeepsPreviousElevation()
    {
        SupportPointCallout c;
        c.point = Vec3{1, 2, 125.5};
        c.label_pos = Vec3{5, 5, 0};
        const SupportPointCallout overNothing = draggedSupportPointCallout(c, 1, QPointF(9, 9), std::nullopt);
        QCOMPARE(overNothing.point.x, 9.0);
        QCOMPARE(overNothing.point.z, 125.5);
        QCOMPARE(draggedSupportPointCallout(c, 1, QPointF(9, 9), 98.0).point.z, 98.0);
        const SupportPointCallout box = draggedSupportPointCallout(c, 2, QPointF(7, 8), 98.0);
        QCOMPARE(box.label_pos.x, 7.0);
        QCOMPARE(box.point.z, 125.5);
        QCOMPARE(supportPointDroppedElevation(125.5, std::nullopt), 125.5);
        QCOMPARE(supportPointDroppedElevation(125.5, 0.0), 0.0);
        QCOMPARE(supportPointDroppedElevation(125.5, 98.0), 98.0);
    }
};

QTEST_GUILESS_MAIN(TestSupportPointGeometry)
#include "tst_supportpointgeometry.moc"
