#include "canvas/drawingcanvas.h"
#include "common/canvasfixtures.h"
#include "canvas/canvasdisplaysettings.h"
#include "canvas/lots/lotpaintplan.h"
#include "model/lot/lot.h"

#include <QTest>

#include <limits>

using namespace Corva;
using CanvasFixtures::squareLot;

class TestLotPaintPlan : public QObject
{
    Q_OBJECT

private slots:
    void activeLotPaintsLast()
    {
        QCOMPARE(lotDrawOrder({4, 0, 2, 1, 3}, 0, {3, 1}), (QList<int>{2, 4, 1, 3, 0}));
        // An active lot that is not a candidate is not painted.
        QCOMPARE(lotDrawOrder({1, 2}, 0, {}), (QList<int>{1, 2}));
    }

    void paintState()
    {
        Lot lot;
        lot._sent_to_background = true;
        QVERIFY(resolveLotPaintState(lot, 1, 0, {}, false).muted);
        QVERIFY(!resolveLotPaintState(lot, 0, 0, {}, false).muted); // active
        lot.subdivision_role = 1;
        QVERIFY(!resolveLotPaintState(lot, 1, 0, {}, false).muted); // matrix lot
        lot.es_calle = true;
        QVERIFY(resolveLotPaintState(lot, 1, 0, {}, false).labelsSuppressed);
        Lot plain;
        QVERIFY(resolveLotPaintState(plain, 2, 0, {2}, true).labelsSuppressed);
        QVERIFY(!resolveLotPaintState(plain, 2, 0, {2}, false).labelsSuppressed);
    }

    void lineweightBands_data()
    {
        QTest::addColumn<double>("mm");
        QTest::addColumn<double>("px");
        QTest::newRow("0.30") << 0.30 << 3.0;
        QTest::newRow("0.40") << 0.40 << 5.0;
        QTest::newRow("0.275exact") << 0.275 << 3.0;
        QTest::newRow("0.375exact") << 0.375 << 5.0;
        QTest::newRow("0.25") << 0.25 << 1.5;
        QTest::newRow("0.05hairline") << 0.05 << 1.02;
        QTest::newRow("2.0") << 2.0 << 15.0;
    }
    void lineweightBands()
    {
        QFETCH(double, mm);
        QFETCH(double, px);
        LotOutlineWidthInputs in;
        in.lineweightMm = mm;
        QCOMPARE(lotOutlineWidthPx(in), px);
    }

    void outlineWidthWithoutLineweights()
    {
        LotOutlineWidthInputs in;
        in.lineweightDisplay = false;
        in.zoomHairlineMode = true;
        QCOMPARE(lotOutlineWidthPx(in), 0.0);
        in.zoomHairlineMode = false;
        in.dpr = 2.0;
        QCOMPARE(lotOutlineWidthPx(in), 0.75);
        in.highlighted = true;
        QCOMPARE(lotOutlineWidthPx(in), 2.0);
        in.active = true;
        QCOMPARE(lotOutlineWidthPx(in), 2.5);
        in.wheelZoomActive = true;
        QCOMPARE(lotOutlineWidthPx(in), 0.0);
    }

    void widthsAndScales()
    {
        QCOMPARE(lotLineweightMm(0.0, 0.5), 0.5);
        QCOMPARE(lotLineweightMm(0.0, std::numeric_limits<double>::quiet_NaN()), 0.25);
        QCOMPARE(lotLineweightMm(0.35, 0.5), 0.35);
        QCOMPARE(lotLinetypeScale(500, 1), 100.0);
        QCOMPARE(lotLinetypeScale(0.01, 1), 0.05);
        QCOMPARE(lotLinetypeScale(0, 0), 1.0);
    }

    void themeContrast()
    {
        QCOMPARE(lotThemeContrast(QColor(10, 10, 10), true), QColor(255, 255, 255));
        QCOMPARE(lotThemeContrast(QColor(250, 250, 250), false), QColor(0, 0, 0));
        QCOMPARE(lotThemeContrast(QColor(15, 10, 10), true), QColor(15, 10, 10));
        QVERIFY(!lotThemeContrast(QColor(), true).isValid());
    }

    void fillColourOutOfRangeIsInvalid()
    {
        Lot lot;
        lot.fill_color = {10, 20, 30, 128};
        QCOMPARE(lotSolidFillColor(lot), QColor(10, 20, 30, 128));
        lot.fill_color = {256, 20, 30, 255};
        QVERIFY(!lotSolidFillColor(lot).isValid());
        lot.fill_color = {10, -1, 30, 255};
        QVERIFY(!lotSolidFillColor(lot).isValid());
    }

    void vertexMarkerStyle()
    {
        CanvasLotLabelSettings settings;
        Lot lot;
        LotVertexMarkerStyle st = resolveLotVertexMarkerStyle(lot, settings);
        QVERIFY(st.show);
        QCOMPARE(st.radius, 0.4);
        QVERIFY(!st.fill);
        lot.show_vertices = false;
        lot.vertex_circle_radius = -2.0;
        lot.vertex_circle_fill = VertexCircleFill{true, QColor(1, 2, 3)};
        st = resolveLotVertexMarkerStyle(lot, settings);
        QVERIFY(!st.show);
        QCOMPARE(st.radius, 0.0);
        QVERIFY(st.fill);
        QCOMPARE(st.fillColor, QColor(1, 2, 3));
    }

    void vertexMarkersDrawnAtVertices()
    {
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        QList<Lot> lots{squareLot(0, 0, 10)};
        lots[0].vertex_circle_fill = VertexCircleFill{true, QColor(0, 180, 0)};
        lots[0].vertex_circle_radius = 0.8;
        canvas.setLots(&lots, -1);
        const QPointF corner = canvas.worldToScreen(QPointF(10, 10));
        // Inside the corner's circle but off the outline.
        const QPoint probe = (corner + QPointF(-4, 4)).toPoint();
        QImage img = canvas.renderSceneImage(1.0);
        QCOMPARE(QColor(img.pixel(probe)), QColor(0, 180, 0));
        lots[0].show_vertices = false;
        img = canvas.renderSceneImage(1.0);
        QCOMPARE(QColor(img.pixel(probe)), QColor(255, 255, 255));
    }

    // A fill with an out-of-range component would otherwise be painted opaque black.
    void outOfRangeFillIsNotPaintedBlack()
    {
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        QList<Lot> lots{squareLot(0, 0, 10)};
        lots[0].solid_fill = true;
        lots[0].fill_color = {300, 0, 0, 255};
        canvas.setLots(&lots, -1);
        QImage img = canvas.renderSceneImage(1.0);
        QCOMPARE(QColor(img.pixel(200, 150)), QColor(255, 255, 255));
        lots[0].fill_color = {0, 200, 0, 255};
        img = canvas.renderSceneImage(1.0);
        QCOMPARE(QColor(img.pixel(200, 150)), QColor(0, 200, 0));
    }

    void activeLotOutlineOnTop()
    {
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        // Two lots sharing the side x = 10; lot 0 active: its colour must win on the shared side.
        QList<Lot> lots{squareLot(0, 0, 10), squareLot(10, 0, 10)};
        lots[1].color_rgb = {0, 200, 0};
        canvas.setLots(&lots, 0);
        canvas.setLotPoligonoColor(QColor(200, 0, 0));
        const QImage img = canvas.renderSceneImage(1.0);
        const QPointF s = canvas.worldToScreen(QPointF(10, 5));
        const QColor c(img.pixel(qRound(s.x()), qRound(s.y())));
        QVERIFY2(c.red() > c.green(), qPrintable(c.name()));
    }
};

QTEST_MAIN(TestLotPaintPlan)
#include "tst_lotpaintplan.moc"
