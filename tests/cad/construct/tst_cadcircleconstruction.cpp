#include "cad/construct/cadcircleconstruction.h"

#include "common/cadgeometryfixtures.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <numbers>

using namespace Corva;
using namespace Corva::CadCircleConstruction;

using CadFixtures::vertex;

namespace {

const QString kNoCircle = QStringLiteral("No existe un círculo válido con estos datos; ajuste el punto o el radio.");

bool near(const QPointF& a, const QPointF& b, double tolerance = 1e-7)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y()) <= tolerance;
}

Support segment(const QPointF& a, const QPointF& b, const QString& key)
{
    Support s;
    s.kind = Support::LineSupport;
    s.start = a;
    s.end = b;
    s.key = key;
    return s;
}

Support arc(const QPointF& centre, double radius, double startAngle, double sweep, const QString& key)
{
    Support s;
    s.kind = Support::ArcSupport;
    s.start = centre;
    s.radius = radius;
    s.startAngle = startAngle;
    s.sweep = sweep;
    s.key = key;
    return s;
}

// The support as the canvas hands it over: picked at the point of it nearest the cursor.
Support pickedAt(const Support& s, const QPointF& cursor)
{
    double best = 1e9;
    Support chosen;
    pick({s}, cursor, best, chosen);
    return chosen;
}

LineData entity(const QString& type, double radius, double startAngle, double endAngle)
{
    LineData line;
    line.entity_type = type;
    line.vertices = {vertex(5, 5)};
    line.radius = radius;
    line.start_angle = startAngle;
    line.end_angle = endAngle;
    return line;
}

} // namespace

class TestCadCircleConstruction : public QObject
{
    Q_OBJECT

private slots:
    void pointMethods_data();
    void pointMethods();
    void threePointsNeedThreeDistinctNonCollinearClicks();
    void diameterRepeatingTheFirstClickKeepsIt();
    void incircleAndExcircleFollowThePicks_data();
    void incircleAndExcircleFollowThePicks();
    void parallelSegmentsOnlyAcceptHalfTheirDistance();
    void tangencyStepsRefuseUnusableAndRepeatedReferences();
    void arcContactMustLieInsideTheSweep();
    void tangentTangentRadiusWorksFarFromTheOrigin();
    void entityReferences_data();
    void entityReferences();
    void chainReferencesFollowTheBulge();
    void closestOnArcFallsBackToTheNearerEnd();
    void sameSupportRules();
    void roots_data();
    void roots();
    void intersections();
    void circumscribedSquare();
    void prompts();
};

void TestCadCircleConstruction::pointMethods_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<QPointF>("second");
    QTest::addColumn<QPointF>("center");
    QTest::addColumn<double>("radius");

    QTest::newRow("centre-radius") << int(CentreRadius) << QPointF(4, 3) << QPointF(1, 1) << std::hypot(3.0, 2.0);
    QTest::newRow("centre-diameter") << int(CentreDiameter) << QPointF(1, 5) << QPointF(1, 1) << 2.0;
    QTest::newRow("diameter") << int(Diameter) << QPointF(5, 1) << QPointF(3, 1) << 2.0;
}

void TestCadCircleConstruction::pointMethods()
{
    QFETCH(int, method);
    QFETCH(QPointF, second);
    QFETCH(QPointF, center);
    QFETCH(double, radius);

    State state;
    QVERIFY(!state.accept(Method(method), QPointF(1, 1), Support{}).valid());
    QCOMPARE(state.points.size(), 1);
    const Circle c = state.accept(Method(method), second, Support{});
    QVERIFY(c.valid());
    QVERIFY(near(c.center, center));
    QCOMPARE(c.radius, radius);
    QVERIFY(state.points.isEmpty());
    QVERIFY(state.message.isEmpty());
}

void TestCadCircleConstruction::threePointsNeedThreeDistinctNonCollinearClicks()
{
    State state;
    state.accept(ThreePoints, QPointF(0, 0), {});
    // A second click on top of the first is ignored without a message.
    state.accept(ThreePoints, QPointF(5e-11, 0), {});
    QCOMPARE(state.points.size(), 1);
    QVERIFY(state.message.isEmpty());
    QCOMPARE(state.prompt(ThreePoints), QStringLiteral("Indique el segundo punto del círculo."));

    state.accept(ThreePoints, QPointF(2, 0), {});
    QVERIFY(!state.accept(ThreePoints, QPointF(4, 0), {}).valid());
    QCOMPARE(state.message, kNoCircle);
    QCOMPARE(state.points, (QList<QPointF>{QPointF(0, 0), QPointF(2, 0)}));

    const Circle c = state.accept(ThreePoints, QPointF(1, 1), {});
    QVERIFY(c.valid());
    QVERIFY(near(c.center, QPointF(1, 0)));
    QCOMPARE(c.radius, 1.0);
    QVERIFY(state.points.isEmpty() && state.message.isEmpty());
}

void TestCadCircleConstruction::diameterRepeatingTheFirstClickKeepsIt()
{
    State state;
    state.accept(Diameter, QPointF(3, 3), {});
    QVERIFY(!state.accept(Diameter, QPointF(3, 3), {}).valid());
    QCOMPARE(state.message, kNoCircle);
    QCOMPARE(state.points, QList<QPointF>{QPointF(3, 3)});
    QCOMPARE(state.prompt(Diameter), kNoCircle + QStringLiteral(" Indique el segundo extremo del diámetro."));
}

void TestCadCircleConstruction::incircleAndExcircleFollowThePicks_data()
{
    QTest::addColumn<QPointF>("pickBottom");
    QTest::addColumn<QPointF>("pickLeft");
    QTest::addColumn<QPointF>("pickHypotenuse");
    QTest::addColumn<QPointF>("center");
    QTest::addColumn<double>("radius");

    // Right triangle (0,0) (4,0) (0,3): incircle centre (1,1) radius 1; the excircle beyond the
    // hypotenuse has centre (6,6) radius 6 and touches both legs on their extensions.
    QTest::newRow("incircle") << QPointF(1, -0.2) << QPointF(-0.1, 1) << QPointF(1.6, 1.8) << QPointF(1, 1) << 1.0;
    QTest::newRow("excircle") << QPointF(4.5, 0.1) << QPointF(0.2, 3.5) << QPointF(2.4, 1.2) << QPointF(6, 6) << 6.0;
}

void TestCadCircleConstruction::incircleAndExcircleFollowThePicks()
{
    QFETCH(QPointF, pickBottom);
    QFETCH(QPointF, pickLeft);
    QFETCH(QPointF, pickHypotenuse);
    QFETCH(QPointF, center);
    QFETCH(double, radius);

    const QList<Support> sides = references({vertex(0, 0), vertex(4, 0), vertex(0, 3)}, true, QStringLiteral("line:0"));
    QCOMPARE(sides.size(), 3);

    State state;
    QVERIFY(!state.accept(TangentTangentTangent, {}, pickedAt(sides.at(0), pickBottom)).valid());
    QVERIFY(!state.accept(TangentTangentTangent, {}, pickedAt(sides.at(2), pickLeft)).valid());
    const Support third = pickedAt(sides.at(1), pickHypotenuse);
    const Circle shown = state.preview(TangentTangentTangent, {}, third);
    const Circle c = state.accept(TangentTangentTangent, {}, third);
    QVERIFY(c.valid());
    QVERIFY2(near(c.center, center, 1e-9), qPrintable(QStringLiteral("%1 %2").arg(c.center.x()).arg(c.center.y())));
    QVERIFY(std::abs(c.radius - radius) < 1e-9);
    QVERIFY(near(shown.center, c.center, 0.0));
    QVERIFY(state.supports.isEmpty());
}

void TestCadCircleConstruction::parallelSegmentsOnlyAcceptHalfTheirDistance()
{
    State state;
    const Support bottom = pickedAt(segment({0, 0}, {10, 0}, QStringLiteral("line:0")), {3, 0});
    const Support top = pickedAt(segment({0, 4}, {10, 4}, QStringLiteral("line:1")), {5, 4});
    state.accept(TangentTangentRadius, {}, bottom);
    state.accept(TangentTangentRadius, {}, top);
    QCOMPARE(state.prompt(TangentTangentRadius), QStringLiteral("Indique el radio o escríbalo y pulse Enter."));

    // The radius follows the cursor's distance from the second pick (5, 4).
    QVERIFY(!state.accept(TangentTangentRadius, QPointF(5, 6.5), {}).valid());
    QCOMPARE(state.message, kNoCircle);
    QCOMPARE(state.supports.size(), 2);

    const Circle c = state.accept(TangentTangentRadius, QPointF(5, 2), {});
    QVERIFY(c.valid());
    QVERIFY(near(c.center, QPointF(4, 2), 1e-9));
    QCOMPARE(c.radius, 2.0);
}

void TestCadCircleConstruction::tangencyStepsRefuseUnusableAndRepeatedReferences()
{
    const QList<Support> sides = references({vertex(0, 0), vertex(4, 0), vertex(4, 3)}, false, QStringLiteral("polyline:2"));
    State state;
    state.accept(TangentTangentTangent, {}, Support{});
    QCOMPARE(state.message, QStringLiteral("Seleccione una línea, arco o círculo visible."));
    QVERIFY(state.supports.isEmpty());

    state.accept(TangentTangentTangent, {}, pickedAt(sides.at(0), {1, 0}));
    state.accept(TangentTangentTangent, {}, pickedAt(sides.at(0), {3, 0}));
    QCOMPARE(state.message, QStringLiteral("Seleccione otra referencia de tangencia."));
    QCOMPARE(state.supports.size(), 1);

    // Another entity's segment on the same line is the same reference too.
    state.accept(TangentTangentTangent, {}, pickedAt(segment({6, 0}, {9, 0}, QStringLiteral("line:7")), {7, 0}));
    QCOMPARE(state.message, QStringLiteral("Seleccione otra referencia de tangencia."));
    QCOMPARE(state.prompt(TangentTangentTangent),
             QStringLiteral("Seleccione otra referencia de tangencia. Seleccione la segunda tangencia."));
}

void TestCadCircleConstruction::arcContactMustLieInsideTheSweep()
{
    // A circle below the unit circle touches it at (0, −1): outside the first-quadrant arc.
    const Circle below{QPointF(0, -1.5), 0.5};
    Support quarter = arc({0, 0}, 1.0, 0.0, std::numbers::pi / 2, QStringLiteral("a"));
    quarter.point = QPointF(0, -1);
    QCOMPARE(score(below, {quarter}), std::numeric_limits<double>::infinity());
    Support whole = quarter;
    whole.sweep = 0.0;
    QCOMPARE(score(below, {whole}), 0.0);

    // Tangent-tangent-radius against the arc and the line y = −2 with radius 0.5: the only
    // circle touches the arc's missing part, so there is none; the whole circle accepts it.
    const Support line = pickedAt(segment({-5, -2}, {5, -2}, QStringLiteral("b")), {0, -2});
    State onArc;
    onArc.accept(TangentTangentRadius, {}, pickedAt(quarter, {0.8, 0.8}));
    onArc.accept(TangentTangentRadius, {}, line);
    QVERIFY(!onArc.accept(TangentTangentRadius, QPointF(0, -1.5), {}).valid());
    QCOMPARE(onArc.message, kNoCircle);

    State onCircle;
    onCircle.accept(TangentTangentRadius, {}, pickedAt(whole, {0.8, 0.8}));
    onCircle.accept(TangentTangentRadius, {}, line);
    const Circle c = onCircle.accept(TangentTangentRadius, QPointF(0, -1.5), {});
    QVERIFY(c.valid());
    QVERIFY(near(c.center, QPointF(0, -1.5), 1e-9));
    QVERIFY(std::abs(c.radius - 0.5) < 1e-12);
}

void TestCadCircleConstruction::tangentTangentRadiusWorksFarFromTheOrigin()
{
    // UTM-sized coordinates: the same corner as near the origin, shifted by (500000, 8500000).
    const QPointF shift(500000, 8500000);
    State state;
    state.accept(TangentTangentRadius, {}, pickedAt(segment(shift, shift + QPointF(10, 0), QStringLiteral("line:0")), shift + QPointF(3, 0)));
    state.accept(TangentTangentRadius, {}, pickedAt(segment(shift, shift + QPointF(0, 10), QStringLiteral("line:1")), shift + QPointF(0, 3)));
    const Circle c = state.accept(TangentTangentRadius, shift + QPointF(0, 4.5), {});
    QVERIFY(c.valid());
    QVERIFY(near(c.center, shift + QPointF(1.5, 1.5), 1e-6));
    QVERIFY(std::abs(c.radius - 1.5) < 1e-9);
}

void TestCadCircleConstruction::entityReferences_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("sweep");

    QTest::newRow("circle") << QStringLiteral("CIRCLE") << 2.0 << 0.0 << 360.0 << 1 << 0.0;
    QTest::newRow("arc") << QStringLiteral(" arc ") << 2.0 << 350.0 << 10.0 << 1 << 20.0 * std::numbers::pi / 180.0;
    QTest::newRow("arc with equal angles") << QStringLiteral("ARC") << 2.0 << 30.0 << 30.0 << 0 << 0.0;
    QTest::newRow("circle without radius") << QStringLiteral("CIRCLE") << 0.0 << 0.0 << 360.0 << 0 << 0.0;
    QTest::newRow("ellipse") << QStringLiteral("ELLIPSE") << 2.0 << 0.0 << 360.0 << 0 << 0.0;
}

void TestCadCircleConstruction::entityReferences()
{
    QFETCH(QString, type);
    QFETCH(double, radius);
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(int, count);
    QFETCH(double, sweep);

    const QList<Support> supports = references(entity(type, radius, start, end), QStringLiteral("line:4"));
    QCOMPARE(supports.size(), count);
    if (count == 1) {
        QCOMPARE(supports.first().kind, Support::ArcSupport);
        QCOMPARE(supports.first().start, QPointF(5, 5));
        QCOMPARE(supports.first().key, QStringLiteral("line:4"));
        QVERIFY(std::abs(supports.first().sweep - sweep) < 1e-12);
    }

    LineData hidden = entity(type, radius, start, end);
    hidden.is_visible = false;
    QVERIFY(references(hidden, QStringLiteral("x")).isEmpty());
}

void TestCadCircleConstruction::chainReferencesFollowTheBulge()
{
    // A half circle (bulge 1) from (0,0) to (2,0), then a straight side back up.
    LineData line;
    line.entity_type = QStringLiteral("LWPOLYLINE");
    line.geometry_type = QStringLiteral("Polygon");
    line.vertices = {vertex(0, 0, 1.0), vertex(2, 0), vertex(2, 2)};
    const QList<Support> supports = references(line, QStringLiteral("line:1"));
    QCOMPARE(supports.size(), 3);
    QCOMPARE(supports.at(0).kind, Support::ArcSupport);
    QVERIFY(near(supports.at(0).start, QPointF(1, 0), 1e-12));
    QCOMPARE(supports.at(0).radius, 1.0);
    QVERIFY(std::abs(supports.at(0).sweep - std::numbers::pi) < 1e-12);
    QCOMPARE(supports.at(0).key, QStringLiteral("line:1:0"));
    QCOMPARE(supports.at(2).key, QStringLiteral("line:1:2"));

    // Bulge above 1: the major arc, centre on the other side of the chord.
    const QList<Support> major = references({vertex(0, 0, 2.0), vertex(2, 0)}, false, QStringLiteral("k"));
    QCOMPARE(major.size(), 1);
    QVERIFY(major.first().start.y() < 0.0);
    const QList<Support> minor = references({vertex(0, 0, 0.5), vertex(2, 0)}, false, QStringLiteral("k"));
    QVERIFY(minor.first().start.y() > 0.0);
    const QList<Support> minorCw = references({vertex(0, 0, -0.5), vertex(2, 0)}, false, QStringLiteral("k"));
    QVERIFY(minorCw.first().start.y() < 0.0);

    // A repeated vertex gives no segment.
    QCOMPARE(references({vertex(1, 1), vertex(1, 1), vertex(3, 1)}, false, QStringLiteral("k")).size(), 1);
}

void TestCadCircleConstruction::closestOnArcFallsBackToTheNearerEnd()
{
    const Support quarter = arc({0, 0}, 1.0, 0.0, std::numbers::pi / 2, QStringLiteral("a"));
    QVERIFY(near(closest(quarter, {2, 2}), QPointF(std::sqrt(0.5), std::sqrt(0.5)), 1e-12));
    QVERIFY(near(closest(quarter, {2, -0.5}), QPointF(1, 0), 1e-12));
    QVERIFY(near(closest(quarter, {-0.5, 2}), QPointF(0, 1), 1e-12));
    // On the bisector of the missing part both ends are as near: the end point wins.
    QVERIFY(near(closest(quarter, {-1, -1}), QPointF(0, 1), 1e-12));
    // A clockwise arc measures its sweep the other way.
    const Support clockwise = arc({0, 0}, 1.0, 0.0, -std::numbers::pi / 2, QStringLiteral("b"));
    QVERIFY(near(closest(clockwise, {1, -1}), QPointF(std::sqrt(0.5), -std::sqrt(0.5)), 1e-12));
    QVERIFY(near(closest(clockwise, {0.5, 1}), QPointF(1, 0), 1e-12));
}

void TestCadCircleConstruction::sameSupportRules()
{
    QVERIFY(sameSupport(segment({0, 0}, {1, 0}, QStringLiteral("k")), segment({5, 5}, {6, 7}, QStringLiteral("k"))));
    QVERIFY(sameSupport(segment({0, 0}, {1, 0}, QStringLiteral("a")), segment({3, 0}, {-2, 0}, QStringLiteral("b"))));
    QVERIFY(!sameSupport(segment({0, 0}, {1, 0}, QStringLiteral("a")), segment({0, 1}, {1, 1}, QStringLiteral("b"))));
    QVERIFY(sameSupport(arc({1, 1}, 2.0, 0.0, 1.0, QStringLiteral("a")), arc({1, 1}, 2.0, 2.0, 0.5, QStringLiteral("b"))));
    QVERIFY(!sameSupport(arc({1, 1}, 2.0, 0.0, 1.0, QStringLiteral("a")), arc({1, 1}, 2.1, 0.0, 1.0, QStringLiteral("b"))));
    QVERIFY(!sameSupport(arc({1, 1}, 2.0, 0.0, 1.0, QString()), segment({0, 0}, {1, 0}, QString())));
}

void TestCadCircleConstruction::roots_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("c");
    QTest::addColumn<QList<double>>("expected");

    QTest::newRow("two roots, q first") << 1.0 << -3.0 << 2.0 << QList<double>{2.0, 1.0};
    QTest::newRow("linear") << 0.0 << 2.0 << -4.0 << QList<double>{2.0};
    QTest::newRow("no real root") << 1.0 << 0.0 << 1.0 << QList<double>{};
    QTest::newRow("double root") << 1.0 << 2.0 << 1.0 << QList<double>{-1.0, -1.0};
    QTest::newRow("constant") << 0.0 << 0.0 << 3.0 << QList<double>{};
    QTest::newRow("zero q") << 1.0 << 0.0 << 0.0 << QList<double>{-0.0};
}

void TestCadCircleConstruction::roots()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, c);
    QFETCH(QList<double>, expected);
    const QList<double> actual = Detail::roots(a, b, c);
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i)
        QVERIFY2(std::abs(actual.at(i) - expected.at(i)) < 1e-12, qPrintable(QString::number(actual.at(i), 'g', 17)));
}

void TestCadCircleConstruction::intersections()
{
    using Detail::Locus;
    // Crossing lines x = 1 and y = 2.
    QCOMPARE(Detail::intersect(Locus{true, 1, 0, 1}, Locus{true, 0, 1, 2}, {}), QList<QPointF>{QPointF(1, 2)});
    // Coinciding lines (opposite normals): the foot of the hint.
    QCOMPARE(Detail::intersect(Locus{true, 0, 1, 2}, Locus{true, 0, -1, -2}, {5, 7}), QList<QPointF>{QPointF(5, 2)});
    QVERIFY(Detail::intersect(Locus{true, 0, 1, 2}, Locus{true, 0, 1, 3}, {}).isEmpty());
    // A tangent line gives its point twice; order does not matter for the kinds.
    const QList<QPointF> tangent = Detail::intersect(Locus{false, 0, 0, 1}, Locus{true, 0, 1, 1}, {});
    QCOMPARE(tangent.size(), 2);
    QVERIFY(near(tangent.at(0), QPointF(0, 1), 1e-12) && near(tangent.at(1), QPointF(0, 1), 1e-12));
    QVERIFY(Detail::intersect(Locus{true, 0, 1, 1.1}, Locus{false, 0, 0, 1}, {}).isEmpty());
    // Equal concentric circles meet along the hint's direction.
    const QList<QPointF> same = Detail::intersect(Locus{false, 1, 1, 2}, Locus{false, 1, 1, 2}, {1, 5});
    QCOMPARE(same, (QList<QPointF>{QPointF(1, 3), QPointF(1, -1)}));
    QVERIFY(Detail::intersect(Locus{false, 1, 1, 2}, Locus{false, 1, 1, 3}, {}).isEmpty());
    const QList<QPointF> two = Detail::intersect(Locus{false, 0, 0, 5}, Locus{false, 8, 0, 5}, {});
    QCOMPARE(two.size(), 2);
    QVERIFY(near(two.at(0), QPointF(4, 3), 1e-12) && near(two.at(1), QPointF(4, -3), 1e-12));
}

void TestCadCircleConstruction::circumscribedSquare()
{
    const QList<QPointF> corners = CadCircleConstruction::circumscribedSquare(Circle{{0, 0}, 1.0}, {5, 0});
    QCOMPARE(corners.size(), 4);
    QVERIFY(near(corners.at(0), QPointF(-1, -1), 1e-12));
    QVERIFY(near(corners.at(1), QPointF(1, -1), 1e-12));
    QVERIFY(near(corners.at(2), QPointF(1, 1), 1e-12));
    QVERIFY(near(corners.at(3), QPointF(-1, 1), 1e-12));
    QVERIFY(CadCircleConstruction::circumscribedSquare(Circle{{0, 0}, 1.0}, {0, 0}).isEmpty());
    QVERIFY(CadCircleConstruction::circumscribedSquare(Circle{{0, 0}, 0.0}, {1, 0}).isEmpty());
    QVERIFY(CadCircleConstruction::circumscribedSquare(Circle{{0, 0}, 1.0}, {qInf(), 0}).isEmpty());
}

void TestCadCircleConstruction::prompts()
{
    State state;
    QCOMPARE(state.prompt(CentreRadius), QStringLiteral("Indique el centro del círculo."));
    QCOMPARE(state.prompt(Diameter), QStringLiteral("Indique el primer extremo del diámetro."));
    QCOMPARE(state.prompt(TangentTangentTangent), QStringLiteral("Seleccione la primera tangencia."));
    state.points = {QPointF(0, 0)};
    QCOMPARE(state.prompt(CentreDiameter), QStringLiteral("Indique el diámetro o escríbalo y pulse Enter."));
    QCOMPARE(state.prompt(CentreRadius), QStringLiteral("Indique el radio o escríbalo y pulse Enter."));
    state.points.append(QPointF(1, 0));
    QCOMPARE(state.prompt(ThreePoints), QStringLiteral("Indique el tercer punto del círculo."));
}

QTEST_GUILESS_MAIN(TestCadCircleConstruction)
#include "tst_cadcircleconstruction.moc"
