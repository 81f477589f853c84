#include "lots/annotation/annotationeditgesture.h"

#include <QTest>

using namespace Corva;

namespace {

Vertex vx(double x, double y, const QString& label)
{
    Vertex v;
    v.pos = Vec3{x, y, 0.0};
    v.id = label;
    return v;
}

QList<Vertex> square()
{
    return {vx(0, 0, "P1"), vx(10, 0, "P2"), vx(10, 10, "P3"), vx(0, 10, "P4")};
}

LotAnnotationEditState fresh()
{
    return *LotAnnotationEditState::create("lot", square());
}

AnnotationEditHandle handleFor(const LotAnnotationEditState& s, int kind, int index, QPointF anchor,
                               double angle = 0.0)
{
    AnnotationEditHandle h;
    h.target = *s.target(kind, index);
    h.anchor = anchor;
    h.angle = angle;
    return h;
}

// Pointer coordinates are lot coordinates scaled by 2 and shifted, as on a zoomed canvas.
const QTransform kView = QTransform::fromScale(2, 2) * QTransform::fromTranslate(100, 50);

QPointF screen(const QPointF& lot)
{
    return kView.map(lot);
}

} // namespace

class TestAnnotationEditGesture : public QObject
{
    Q_OBJECT

private slots:
    void bodyDragBecomesAbsoluteInScope();
    void rotationDragWrapsAngle();
    void rotationRefusals_data();
    void rotationRefusals();
    void elbowDragMovesOnlyElbow();
    void calloutLeaderSnapsToBoundary();
    void radiusDrag();
    void commitRules();
    void unsuitableHandles_data();
    void unsuitableHandles();
};

void TestAnnotationEditGesture::bodyDragBecomesAbsoluteInScope()
{
    LotAnnotationEditState s = fresh();
    AnnotationManualPlacement offset;
    offset.target = *s.target(0, 1);
    offset.position = QPointF(1, 1);
    offset.rotation = 12.0;
    QVERIFY(s.setPlacement(offset));
    const AnnotationEditScope scope{"perfil", ""};
    const auto h = handleFor(s, 0, 1, QPointF(11, 1));
    const auto g = AnnotationEditGesture::begin(s, square(), scope, h, AnnotationGrip::Body, kView,
                                                screen(QPointF(11.5, 1)));
    QVERIFY(g);
    QCOMPARE(g->placement().mode, 1);
    QCOMPARE(*g->placement().position, QPointF(11, 1));
    QCOMPARE(*g->placement().rotation, 12.0);
    const auto preview = g->preview(screen(QPointF(21.5, 1)));
    QVERIFY(preview);
    const auto p = preview->effectivePlacement(h.target, scope);
    QCOMPARE(p->scope, scope);
    QCOMPARE(p->mode, 1);
    QCOMPARE(*p->position, QPointF(21, 1));
    // The lot-level offset is untouched.
    QCOMPARE(*preview->effectivePlacement(h.target, {})->position, QPointF(1, 1));
}

void TestAnnotationEditGesture::rotationDragWrapsAngle()
{
    const LotAnnotationEditState s = fresh();
    const auto h = handleFor(s, 0, 2, QPointF(12, 12), 170.0);
    const auto g = AnnotationEditGesture::begin(s, square(), {}, h, AnnotationGrip::Rotate, kView,
                                                screen(QPointF(15, 12)));
    QVERIFY(g);
    const auto preview = g->preview(screen(QPointF(12, 15)));
    QVERIFY(preview);
    QCOMPARE(*preview->effectivePlacement(h.target, {})->rotation, -100.0);
    QVERIFY(!g->preview(screen(QPointF(12, 12))));
}

void TestAnnotationEditGesture::rotationRefusals_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("pressOnAnchor") << "anchor";
    QTest::newRow("calloutBody") << "kind6";
    QTest::newRow("sideWithDirectrix") << "directrix";
    QTest::newRow("angleWithOwnLeader") << "leaderFlag";
}

void TestAnnotationEditGesture::rotationRefusals()
{
    QFETCH(QString, fault);
    const LotAnnotationEditState s = fresh();
    AnnotationEditHandle h = handleFor(s, 0, 0, QPointF(-1, -1));
    QPointF press(3, 3);
    if (fault == "anchor") {
        press = h.anchor;
    } else if (fault == "kind6") {
        h = handleFor(s, 6, 0, QPointF(20, 20));
    } else if (fault == "directrix") {
        h = handleFor(s, 1, 0, QPointF(8, -4));
        h.leader = {QPointF(5, 0), QPointF(5, -4), QPointF(8, -4)};
    } else if (fault == "leaderFlag") {
        h = handleFor(s, 8, 0, QPointF(1, 1));
        h.leaderFlag = true;
    }
    QVERIFY(!AnnotationEditGesture::begin(s, square(), {}, h, AnnotationGrip::Rotate, kView,
                                          screen(press)));
}

void TestAnnotationEditGesture::elbowDragMovesOnlyElbow()
{
    const LotAnnotationEditState s = fresh();
    AnnotationEditHandle plain = handleFor(s, 1, 0, QPointF(5, -1));
    QVERIFY(!AnnotationEditGesture::begin(s, square(), {}, plain, AnnotationGrip::Elbow, kView,
                                          screen(QPointF(5, -1))));
    AnnotationEditHandle h = handleFor(s, 1, 0, QPointF(8, -4));
    h.leader = {QPointF(5, 0), QPointF(5, -4), QPointF(8, -4)};
    const auto g = AnnotationEditGesture::begin(s, square(), {}, h, AnnotationGrip::Elbow, kView,
                                                screen(QPointF(5, -4)));
    QVERIFY(g);
    const auto preview = g->preview(screen(QPointF(6, -6)));
    QVERIFY(preview);
    const auto p = preview->effectivePlacement(h.target, {});
    QVERIFY(p->directrix);
    QCOMPARE(p->directrix->anchor, QStringLiteral("P1"));
    QCOMPARE(p->directrix->elbow, QPointF(6, -6));
    QCOMPARE(p->directrix->text, QPointF(8, -4));
    QVERIFY(p->directrix->pinned);
    QVERIFY(!p->position);
}

void TestAnnotationEditGesture::calloutLeaderSnapsToBoundary()
{
    const LotAnnotationEditState s = fresh();
    AnnotationEditHandle h = handleFor(s, 7, 0, QPointF(10, 5));
    h.leader = {QPointF(10, 5), QPointF(14, 8), QPointF(16, 8)};
    const auto g = AnnotationEditGesture::begin(s, square(), {}, h, AnnotationGrip::Body, kView,
                                                screen(QPointF(10, 5)));
    QVERIFY(g);
    QCOMPARE(g->placement().directrix->anchor, QStringLiteral("P2"));
    const auto preview = g->preview(screen(QPointF(13, 7)));
    QVERIFY(preview);
    QCOMPARE(preview->effectivePlacement(h.target, {})->directrix->text, QPointF(10, 7));
}

void TestAnnotationEditGesture::radiusDrag()
{
    const LotAnnotationEditState s = fresh();
    AnnotationEditHandle h = handleFor(s, 8, 2, QPointF(9, 9));
    h.angleCentre = QPointF(10, 10);
    h.angleGrip = QPointF(10, 10);
    QVERIFY(!AnnotationEditGesture::begin(s, square(), {}, h, AnnotationGrip::Radius, kView,
                                          screen(QPointF(10, 10))));
    h.angleGrip = QPointF(8, 10);
    const auto g = AnnotationEditGesture::begin(s, square(), {}, h, AnnotationGrip::Radius, kView,
                                                screen(QPointF(8, 10)));
    QVERIFY(g);
    QCOMPARE(*g->placement().arcRadius, 2.0);
    QCOMPARE(*g->preview(screen(QPointF(7, 10)))->effectivePlacement(h.target, {})->arcRadius, 3.0);
    QVERIFY(!g->preview(screen(QPointF(10, 10))));
}

void TestAnnotationEditGesture::commitRules()
{
    LotAnnotationEditState s = fresh();
    const auto h = handleFor(s, 0, 3, QPointF(-1, 11));
    const auto g = AnnotationEditGesture::begin(s, square(), {}, h, AnnotationGrip::Body, kView,
                                                screen(QPointF(-1, 11)));
    QVERIFY(g);
    QVERIFY(!g->commit(s, screen(QPointF(-1, 11))));
    const auto committed = g->commit(s, screen(QPointF(-3, 12)));
    QVERIFY(committed);
    QCOMPARE(*committed->effectivePlacement(h.target, {})->position, QPointF(-3, 12));
    // Someone changed the lot's state after the press: nothing is committed.
    LotAnnotationEditState changed = s;
    QVERIFY(changed.setHidden(*changed.target(0, 0), {}, true));
    QVERIFY(!g->commit(changed, screen(QPointF(-3, 12))));
}

void TestAnnotationEditGesture::unsuitableHandles_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("otherRing") << "ring";
    QTest::newRow("invalidScope") << "scope";
    QTest::newRow("singularView") << "view";
    QTest::newRow("twoPointLeader") << "leader2";
    QTest::newRow("calloutLeaderWithoutLeader") << "kind7";
    QTest::newRow("directrixOnVertexLabel") << "kind0leader";
}

void TestAnnotationEditGesture::unsuitableHandles()
{
    QFETCH(QString, fault);
    const LotAnnotationEditState s = fresh();
    AnnotationEditHandle h = handleFor(s, 0, 0, QPointF(-1, -1));
    QList<Vertex> ring = square();
    AnnotationEditScope scope;
    QTransform view = kView;
    if (fault == "ring")
        ring[1].pos.x = 11;
    else if (fault == "scope")
        scope.viewport = "vp";
    else if (fault == "view")
        view = QTransform::fromScale(0, 0);
    else if (fault == "leader2")
        h.leader = {QPointF(0, 0), QPointF(-1, -1)};
    else if (fault == "kind7")
        h = handleFor(s, 7, 0, QPointF(0, 5));
    else if (fault == "kind0leader")
        h.leader = {QPointF(0, 0), QPointF(-2, -2), QPointF(-1, -1)};
    QVERIFY(!AnnotationEditGesture::begin(s, ring, scope, h, AnnotationGrip::Body, view,
                                          QPointF(3, 3)));
}

QTEST_MAIN(TestAnnotationEditGesture)
#include "tst_annotationeditgesture.moc"
