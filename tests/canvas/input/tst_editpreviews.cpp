#include "canvas/input/editpreviews.h"

#include <QTest>

using namespace Corva;

namespace {

Vertex vx(double x, double y, double z = 0.0)
{
    Vertex v;
    v.pos = Vec3{x, y, z};
    return v;
}

} // namespace

class TestEditPreviews : public QObject
{
    Q_OBJECT

private slots:
    // Moving a side across the plan keeps the heights of the two vertices it carries.
    void segmentMoveKeepsElevations()
    {
        const QList<Vertex> ring{vx(0, 0, 101.25), vx(10, 0, 102.5), vx(10, 10, 103), vx(0, 10, 104)};
        SegmentMovePreview s;
        QVERIFY(s.begin(3, ring, true, 0));
        s.update(QPointF(5, -2), false);
        const auto edit = s.finish(true);
        QVERIFY(edit);
        QCOMPARE(edit->target, 3);
        QCOMPARE(edit->start.y, -2.0);
        QCOMPARE(edit->start.z, 101.25);
        QCOMPARE(edit->end.x, 10.0);
        QCOMPARE(edit->end.z, 102.5);
        QVERIFY(!s.active);
    }

    void closingSideOnlyWhenClosed()
    {
        const QList<Vertex> chain{vx(0, 0), vx(10, 0), vx(10, 10)};
        SegmentMovePreview s;
        QVERIFY(!s.begin(0, chain, false, 2));
        QVERIFY(s.begin(0, chain, true, 2));
        s.update(QPointF(5 + 1, 5), false);
        const auto edit = s.finish(true);
        QCOMPARE(edit->start.x, 11.0); // vertex 2 moved
        QCOMPARE(edit->end.x, 1.0);    // wrapped to vertex 0
    }

    void droppedInPlaceEmitsNothing()
    {
        VertexMovePreview v;
        v.begin(0, 1, Vec3{3, 4, 55});
        v.update(QPointF(3, 4), false);
        QVERIFY(!v.finish(true));
        v.begin(0, 1, Vec3{3, 4, 55});
        v.update(QPointF(6, 4.5), true); // ortho keeps the start's y
        const auto edit = v.finish(true);
        QCOMPARE(edit->position.y, 4.0);
        QCOMPARE(edit->position.z, 55.0);
        v.begin(0, 1, Vec3{3, 4, 55});
        v.update(QPointF(6, 4.5), false);
        QVERIFY(!v.finish(false));
    }

    void gripTies()
    {
        const QList<Vertex> chain{vx(0, 0), vx(2, 0)};
        // Equally near: the grip finder takes the later vertex, the closest-vertex search the earlier.
        QCOMPARE(findVertexGrip(chain, QPointF(1, 0), 1.5), 1);
        double d = 0;
        QCOMPARE(findClosestVertex(chain, QPointF(1, 0), &d), 0);
        QCOMPARE(d, 1.0);
        QCOMPARE(findVertexGrip(chain, QPointF(5, 5), 1.0), -1);
        QCOMPARE(findMidpointGrip(chain, false, QPointF(1, 0.2), 0.5), 0);
    }

    void bulgeThroughPoint_data()
    {
        QTest::addColumn<QPointF>("p");
        QTest::addColumn<double>("bulge");
        QTest::newRow("onChord") << QPointF(1, 0) << 0.0;
        QTest::newRow("halfCircleRight") << QPointF(1, -1) << 1.0;
        QTest::newRow("halfCircleLeft") << QPointF(1, 1) << -1.0;
    }
    void bulgeThroughPoint()
    {
        QFETCH(QPointF, p);
        QFETCH(double, bulge);
        QCOMPARE(Corva::bulgeThroughPoint({0, 0}, {2, 0}, p), bulge);
    }
};

QTEST_GUILESS_MAIN(TestEditPreviews)
#include "tst_editpreviews.moc"
