#include "canvas/base/basegeometryrendercache.h"
#include "canvas/drawingcanvas.h"
#include "model/entities/dxfleader.h"
#include "model/entities/linedata.h"

#include <QTest>

#include <algorithm>

using namespace Corva;

namespace {

LineData lineOf(const QList<QPointF>& pts, const QString& entityType = QString())
{
    LineData l;
    l.entity_type = entityType;
    for (const QPointF& p : pts) {
        Vertex v;
        v.pos = Vec3{p.x(), p.y(), 0.0};
        l.vertices.append(v);
    }
    return l;
}

bool inkNear(const QImage& img, const QPointF& p)
{
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (QColor(img.pixel(qRound(p.x()) + dx, qRound(p.y()) + dy)) != QColor(255, 255, 255))
                return true;
    return false;
}

bool near(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

} // namespace

class TestBaseGeometryRenderCache : public QObject
{
    Q_OBJECT

private slots:
    void classification()
    {
        LineData circle = lineOf({{5, 5}}, QStringLiteral(" circle "));
        circle.radius = 2;
        BaseGeometryRenderCacheEntry e = baseGeometryRenderCacheEntry(circle, 0.4);
        QVERIFY(e.prepared && e.isCircle && e.isCurve && !e.isPoint);
        // Grown by the margin: the largest of 0.5, the stroke width, the point radius and the width.
        QVERIFY(near(e.bounds.left(), 2.5) && near(e.bounds.right(), 7.5));

        LineData arc = lineOf({{0, 0}}, QStringLiteral("ARC"));
        arc.radius = 1;
        arc.start_angle = 0;
        arc.end_angle = 90;
        e = baseGeometryRenderCacheEntry(arc, 0.4);
        QVERIFY(e.isArc);
        QVERIFY(near(e.bounds.left(), -0.5) && near(e.bounds.bottom(), 1.5) && near(e.bounds.top(), -0.5));

        LineData point = lineOf({{1, 1}});
        e = baseGeometryRenderCacheEntry(point, 0.5);
        QVERIFY(e.isPoint);
        QCOMPARE(e.bounds, QRectF(0.5, 0.5, 1, 1));

        LineData closed = lineOf({{0, 0}, {4, 0}, {4, 4}, {0, 0}});
        closed.geometry_type = QStringLiteral("polyline");
        closed.vertices[0].bulge = 0.5;
        e = baseGeometryRenderCacheEntry(closed, 0.4);
        QVERIFY(e.isClosed && e.hasBulges);

        LineData wide = lineOf({{0, 0}, {10, 0}});
        wide.polyline_width = 2;
        e = baseGeometryRenderCacheEntry(wide, 0.4);
        QCOMPARE(e.bounds, QRectF(-2, -2, 14, 4));

        LineData hidden = lineOf({{0, 0}, {1, 1}});
        hidden.is_visible = false;
        QVERIFY(!baseGeometryRenderCacheEntry(hidden, 0.4).prepared);
    }

    // A leader's extent comes from its branches, not from the record's vertices.
    void leaderBoundsFromLeaderGeometry()
    {
        LineData leader = lineOf({{0, 0}});
        leader.leader = DxfLeader::fromPoints({QPointF(100, 100), QPointF(120, 110)}, 1.0);
        const QRectF b = baseGeometryWorldBounds(leader);
        QVERIFY(b.contains(QPointF(110, 105)));
        QVERIFY(!b.contains(QPointF(0, 0)));
        const BaseGeometryRenderCacheEntry e = baseGeometryRenderCacheEntry(leader, 0.4);
        QVERIFY(e.prepared && !e.isPoint && e.worldPoints.isEmpty());
        QVERIFY(e.bounds.contains(QPointF(110, 105)));

        DrawingCanvas canvas;
        canvas.resize(400, 300);
        QList<LineData> lines{leader};
        canvas.setBaseGeometries(&lines); // first data frames the view on the leader
        const QPointF s = canvas.worldToScreen(b.center());
        QVERIFY(std::abs(s.x() - 200) < 1e-6 && std::abs(s.y() - 150) < 1e-6);
    }

    void queryAndInvalidation()
    {
        QList<LineData> lines{lineOf({{0, 0}, {10, 0}}), lineOf({{100, 100}, {110, 100}}), LineData{}};
        lines[2].is_visible = true;
        BaseGeometryRenderCache cache;
        cache.rebuildIfNeeded(&lines, 0.4);
        QCOMPARE(cache.entries().size(), 3);
        QCOMPARE(cache.query(QRectF(-1, -1, 2, 2)), QList<int>{0});
        QList<int> all = cache.query(QRectF(-1000, -1000, 2000, 2000));
        std::sort(all.begin(), all.end());
        QCOMPARE(all, (QList<int>{0, 1})); // empty geometry never found
        lines.removeFirst();
        cache.rebuildIfNeeded(&lines, 0.4);
        QCOMPARE(cache.entries().size(), 3); // not dirty: unchanged
        cache.markDirty();
        cache.rebuildIfNeeded(&lines, 0.4);
        QCOMPARE(cache.query(QRectF(-1, -1, 2, 2)), QList<int>{});
    }

    void circleDrawnOnCanvas()
    {
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        QList<LineData> lines{lineOf({{0, 0}}, QStringLiteral("CIRCLE"))};
        lines[0].radius = 5;
        canvas.setBaseGeometries(&lines);
        canvas.setViewState(QPointF(0, 0), 20);
        const QImage img = canvas.renderSceneImage(1.0);
        const QPointF rim = canvas.worldToScreen(QPointF(5, 0));
        QVERIFY(inkNear(img, rim));
        QCOMPARE(QColor(img.pixel(200, 150)), QColor(255, 255, 255)); // centre empty
        // Growing the list in place is seen after the hand-over.
        lines[0].radius = 2;
        canvas.setBaseGeometries(&lines);
        const QImage smaller = canvas.renderSceneImage(1.0);
        QVERIFY(!inkNear(smaller, rim));
    }
};

QTEST_MAIN(TestBaseGeometryRenderCache)
#include "tst_basegeometryrendercache.moc"
