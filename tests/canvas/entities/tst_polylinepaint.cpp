#include "canvas/drawingcanvas.h"
#include "canvas/entities/polylinepaint.h"
#include "canvas/entities/polylinerendercache.h"
#include "model/entities/polylinedata.h"

#include <QJsonArray>
#include <QPainter>
#include <QTest>

#include <cmath>

using namespace Corva;

namespace {

PolylineData polylineOf(const QList<QPointF>& pts)
{
    PolylineData pl;
    for (const QPointF& p : pts)
        pl.points.append(Vec3{p.x(), p.y(), 0.0});
    pl.bulges = QList<double>(pl.points.size(), 0.0);
    return pl;
}

} // namespace

class TestPolylinePaint : public QObject
{
    Q_OBJECT
private slots:
    void cacheEntries()
    {
        PolylineData hidden = polylineOf({{0, 0}, {1, 1}});
        hidden.is_visible = false;
        QVERIFY(!polylineRenderCacheEntry(hidden, 0.2).valid);
        QVERIFY(!polylineRenderCacheEntry(polylineOf({{0, 0}}), 0.2).valid);

        // Stroke width 0 and vertex radius 0.2: padded by 0.5.
        const PolylineRenderCacheEntry e = polylineRenderCacheEntry(polylineOf({{0, 0}, {10, 0}}), 0.2);
        QVERIFY(e.valid && !e.closed);
        QCOMPARE(e.bounds, QRectF(-0.5, -0.5, 11, 1));

        // A label offset of (3, −2) sweeps the bounds 3 right and 2 down.
        PolylineData off = polylineOf({{0, 0}, {10, 0}});
        off.label_offsets.insert(QStringLiteral("v0"), QJsonArray{3, -2});
        QCOMPARE(polylineRenderCacheEntry(off, 0.2).bounds, QRectF(-0.5, -2.5, 14, 3));

        QVERIFY(polylineRenderCacheEntry(polylineOf({{0, 0}, {4, 0}, {4, 4}, {0, 0}}), 0).closed);
        QVERIFY(!polylineRenderCacheEntry(polylineOf({{0, 0}, {4, 0}, {0, 0}}), 0).closed);

        QList<PolylineData> list{polylineOf({{0, 0}, {10, 0}}), hidden, polylineOf({{100, 100}, {110, 100}})};
        PolylineRenderCache cache;
        cache.rebuildIfNeeded(&list, 0.0);
        QCOMPARE(cache.query(QRectF(-1, -1, 2, 2)), QList<int>{0});
        QVERIFY(cache.query(QRectF(-1000, -1000, 5000, 5000)).size() == 2);
        QVERIFY(!cache.entry(1)->valid);
        QVERIFY(!cache.entry(3));
    }

    void inkColour_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QColor>("own");
        QTest::addColumn<QColor>("layer");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("exteriorOffsetDefault") << QStringLiteral("offset_exterior") << QColor() << QColor() << false
                                               << QColor(255, 107, 107);
        QTest::newRow("layerColour") << QStringLiteral("polyline") << QColor() << QColor(1, 2, 3) << false
                                     << QColor(1, 2, 3);
        QTest::newRow("ownColour") << QStringLiteral("polyline") << QColor(9, 9, 9) << QColor(1, 2, 3) << false
                                   << QColor(9, 9, 9);
        QTest::newRow("selectedLightDarkened") << QStringLiteral("polyline") << QColor(200, 200, 200) << QColor()
                                               << true << QColor(200, 200, 200).darker(160);
        QTest::newRow("selectedDarkLightened") << QStringLiteral("polyline") << QColor(0, 0, 120) << QColor() << true
                                               << QColor(0, 0, 120).lighter(160);
    }
    void inkColour()
    {
        QFETCH(QString, role);
        QFETCH(QColor, own);
        QFETCH(QColor, layer);
        QFETCH(bool, selected);
        QFETCH(QColor, expected);
        PolylineData pl = polylineOf({{0, 0}, {1, 0}});
        pl.type = role;
        if (own.isValid()) {
            pl.color_r = own.red();
            pl.color_g = own.green();
            pl.color_b = own.blue();
        }
        QCOMPARE(polylineInkColor(pl, layer, selected), expected);
    }

    void penWidth()
    {
        PolylineData pl = polylineOf({{0, 0}, {1, 0}});
        PolylinePaintContext ctx;
        ctx.lineweightDisplay = false;
        ctx.zoomHairlineMode = true;
        QCOMPARE(polylinePenWidth(pl, 0, ctx, false), 0.0);
        QCOMPARE(polylinePenWidth(pl, 0, ctx, true), 2.0);
        ctx.lineweightDisplay = true;
        pl.stroke_width = 0.5;
        QCOMPARE(polylinePenWidth(pl, 0, ctx, false), 5.0);
        pl.stroke_width = 0.0;
        QCOMPARE(polylinePenWidth(pl, 0.3, ctx, false), 3.0);
        QCOMPARE(polylinePenWidth(pl, 0.0, ctx, true), 2.0);
    }

    void gripPreview()
    {
        PolylineData pl = polylineOf({{0, 0}, {10, 0}, {10, 10}});
        pl.points[1].z = 7.0;
        PolylineGripDrag drag;
        drag.active = true;
        drag.vertexIndex = 1;
        drag.current = QPointF(12, 3);
        QList<Vec3> pts = polylineGripPreviewPoints(pl, drag);
        QCOMPARE(pts[1].x, 12.0);
        QCOMPARE(pts[1].y, 3.0);
        QCOMPARE(pts[1].z, 7.0); // the elevation stays
        drag.vertexIndex = -1;
        drag.segmentIndex = 0;
        drag.start = QPointF(5, 0);
        drag.current = QPointF(5, 2);
        pts = polylineGripPreviewPoints(pl, drag);
        QCOMPARE(pts[0].y, 2.0);
        QCOMPARE(pts[1].y, 2.0);
        QCOMPARE(pts[2].y, 10.0);
        // Bulge mode: a point 5 to the right of (0,0)→(10,0) (below it) gives bulge 1.
        drag.bulgeMode = true;
        drag.current = QPointF(5, -5);
        QCOMPARE(polylineGripPreviewBulge(pl, drag), 1.0);
        QCOMPARE(polylineGripPreviewBulges(pl, drag).value(0), 1.0);
        QCOMPARE(polylineGripPreviewPoints(pl, drag)[0].y, 0.0);
    }

    void paintedOnCanvas()
    {
        QList<PolylineData> list{polylineOf({{-50, 0}, {50, 0}})};
        list[0].type = QStringLiteral("offset_exterior");
        list.append(polylineOf({{-50, -50}, {50, -50}}));
        list[1].bulges = {0.5}; // a bulge list of another length is ignored: straight
        DrawingCanvas canvas;
        canvas.resize(200, 200);
        canvas.setPolylines(&list);
        canvas.setViewState(QPointF(0, 0), 1.0);
        const QImage img = canvas.renderSceneImage(1.0);
        const QPointF a = canvas.worldToScreen(QPointF(-45, 0));
        int reddish = 0, white = 0;
        for (int x = int(a.x()); x < int(a.x()) + 90; ++x) {
            const QColor c(img.pixel(x, int(a.y())));
            if (c.red() > 200 && c.green() < 190)
                ++reddish;
            if (c == QColor(Qt::white))
                ++white;
        }
        QVERIFY(reddish > 20);
        QVERIFY(white > 5); // dashed
        const QPointF b = canvas.worldToScreen(QPointF(0, -50));
        QVERIFY(QColor(img.pixel(int(b.x()), int(b.y()))) != QColor(Qt::white));
        QVERIFY(QColor(img.pixel(int(b.x()), int(b.y()) + 10)) == QColor(Qt::white));
        QCOMPARE(canvas.queryPolylineCandidateIndices(QRectF(-1, -1, 2, 2)), QList<int>{0});
    }
};

QTEST_MAIN(TestPolylinePaint)
#include "tst_polylinepaint.moc"
