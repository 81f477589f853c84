#include "dxf/write/dxfrectclip.h"
#include "dxf/write/export/exportjsonreaders.h"

#include <QJsonArray>
#include <QTest>

class TestDxfRectClip : public QObject
{
    Q_OBJECT

private slots:
    void thinBoundsStillIntersect()
    {
        WorldBounds b;
        b.addPoint(0, 5);
        b.addPoint(10, 5);
        const QRectF r = rectFromWorldBounds(b);
        QCOMPARE(r.left(), 0.0);
        QCOMPARE(r.top(), 4.9999995);
        QCOMPARE(r.width(), 10.0);
        QCOMPARE(r.height(), 1e-6);
        QVERIFY(clipIntersectsRect(QRectF(-1, 0, 20, 10), r));
        QVERIFY(rectFromWorldBounds(WorldBounds()).isNull());
    }

    void noClipMeansInside()
    {
        QVERIFY(clipIntersectsRect(std::nullopt, QRectF()));
        QVERIFY(!clipIntersectsRect(QRectF(0, 0, 1, 1), QRectF(1, 0, 1, 1))); // edges only touch
    }

    void segments()
    {
        const QRectF r(0, 0, 10, 10);
        QPointF a, b;
        QVERIFY(clipSegmentToRect({-5, 0}, {15, 0}, r, a, b)); // along the top side
        QCOMPARE(a, QPointF(0, 0));
        QCOMPARE(b, QPointF(10, 0));
        QVERIFY(clipSegmentToRect({-1, 1}, {1, -1}, r, a, b)); // touches a corner
        QCOMPARE(a, b);
        QCOMPARE(a, QPointF(0, 0));
        QVERIFY(!clipSegmentToRect({-5, -1}, {15, -1}, r, a, b));
        QVERIFY(clipSegmentToRect({5, 5}, {20, 5}, r, a, b));
        QCOMPARE(b, QPointF(10, 5));
        QVERIFY(segmentIntersectsRect({-5, 5}, {15, 5}, r));
        QVERIFY(!segmentIntersectsRect({-5, 15}, {15, 15}, r));
    }

    void openPolylines()
    {
        const QRectF r(0, 0, 10, 10);
        const auto two = clipOpenPolylineToRect({{-5, 5}, {5, 5}, {5, 15}, {7, 15}, {7, 5}, {15, 5}}, r);
        QCOMPARE(two.size(), 2);
        QCOMPARE(two[0].first(), QPointF(0, 5));
        QCOMPARE(two[1].last(), QPointF(10, 5));
        QVERIFY(clipOpenPolylineToRect({{-5, -5}, {-1, -5}}, r).isEmpty());
        QVERIFY(clipOpenPolylineToRect({{-1, 1}, {0, 0}, {1, -1}}, r).isEmpty()); // one touch point
    }

    void polygons()
    {
        const QRectF r(0, 0, 10, 10);
        const QList<QPointF> big{{-5, -5}, {15, -5}, {15, 15}, {-5, 15}};
        const QList<QPointF> got = clipPolygonToRect(big, r);
        QCOMPARE(got.size(), 4);
        for (const QPointF& corner : {QPointF(0, 0), QPointF(10, 0), QPointF(10, 10), QPointF(0, 10)})
            QVERIFY(got.contains(corner));
        QVERIFY(clipPolygonToRect({{20, 20}, {30, 20}, {30, 30}}, r).isEmpty());
        const QList<QPointF> closed = clipPolygonToRect({{1, 1}, {5, 1}, {5, 5}, {1, 1}}, r);
        QCOMPARE(closed.size(), 3);
    }

    void elementFill()
    {
        QCOMPARE(layoutElementFillColor({{"solid_fill", QJsonObject{{"rgb", QJsonArray{10, 20, 30}}, {"alpha", 128}}}}),
                 QColor(10, 20, 30, 128));
        QCOMPARE(layoutElementFillColor({{"solid_fill", QJsonObject{{"r", 300}, {"g", 0}, {"b", 0}}}}),
                 QColor(255, 0, 0));
        QVERIFY(!layoutElementFillColor({{"fill_r", 10}}).isValid());
        QCOMPARE(layoutElementFillColor({{"fill_r", 10}, {"fill_g", 300}, {"fill_b", 0}, {"fill_alpha", 40}}),
                 QColor(10, 255, 0, 40));
        QCOMPARE(Corva::applySolidFillAlpha(QColor(1, 2, 3), {{"a", 10.5}, {"alpha", "20"}}).alpha(), 20);
        QCOMPARE(Corva::applySolidFillAlpha(QColor(1, 2, 3), {{"a", -10.5}}).alpha(), 0);
        QVERIFY(!Corva::applySolidFillAlpha(QColor(), {{"a", 10}}).isValid());
    }
};

QTEST_GUILESS_MAIN(TestDxfRectClip)
#include "tst_dxfrectclip.moc"
