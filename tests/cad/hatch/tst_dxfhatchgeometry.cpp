#include "cad/kit/hatch/dxfhatchgeometry.h"

#include <QJsonArray>
#include <QTest>

#include <QtMath>

#include <cmath>

using namespace Corva;

namespace {

QJsonObject arcEdge(double cx, double cy, double r, double s, double e, bool ccw)
{
    return QJsonObject{{"type", 2},          {"center", QJsonArray{cx, cy}}, {"radius", r},
                       {"start_angle", s}, {"end_angle", e},             {"ccw", ccw}};
}

QJsonObject vertexPath(const QJsonArray& vertices, int flags = 3, bool closed = true)
{
    return QJsonObject{{"flags", flags}, {"closed", closed}, {"vertices", vertices}};
}

QJsonArray square(double x0, double y0, double side)
{
    return QJsonArray{QJsonArray{x0, y0}, QJsonArray{x0 + side, y0}, QJsonArray{x0 + side, y0 + side},
                      QJsonArray{x0, y0 + side}};
}

bool near(double a, double b, double eps = 1e-9)
{
    return std::abs(a - b) <= eps;
}

// Signed area by the shoelace formula over the flattened polygons of a path.
double signedArea(const QPainterPath& path)
{
    double area = 0.0;
    for (const QPolygonF& poly : path.toSubpathPolygons()) {
        for (qsizetype i = 0; i < poly.size(); ++i) {
            const QPointF& a = poly.at(i);
            const QPointF& b = poly.at((i + 1) % poly.size());
            area += a.x() * b.y() - b.x() * a.y();
        }
    }
    return area / 2.0;
}

} // namespace

class TstDxfHatchGeometry : public QObject
{
    Q_OBJECT

private slots:
    void matrixReading_data();
    void matrixReading();
    void transformedComposes();
    void bulgeEdges_data();
    void bulgeEdges();
    void equalAnglesDrawFullTurn();
    void vertexLoops_data();
    void vertexLoops();
    void islandStyles_data();
    void islandStyles();
    void affineArcs();
    void affineFullEllipseUnderMirror();
    void affineEdgeMatchesMappedPath();
    void fromPolylineRectangle();
};

void TstDxfHatchGeometry::matrixReading_data()
{
    QTest::addColumn<QJsonValue>("transform");
    QTest::addColumn<QTransform>("expected");
    QTest::newRow("six") << QJsonValue(QJsonArray{2, 0, 0, 3, 4, 5}) << QTransform(2, 0, 0, 3, 4, 5);
    QTest::newRow("five") << QJsonValue(QJsonArray{2, 0, 0, 3, 4}) << QTransform();
    QTest::newRow("seven") << QJsonValue(QJsonArray{2, 0, 0, 3, 4, 5, 6}) << QTransform();
    QTest::newRow("string") << QJsonValue(QStringLiteral("1,0,0,1,0,0")) << QTransform();
    QTest::newRow("nonNumberEntryIsZero")
        << QJsonValue(QJsonArray{2, "x", 0, 3, 4, 5}) << QTransform(2, 0, 0, 3, 4, 5);
}

void TstDxfHatchGeometry::matrixReading()
{
    QFETCH(QJsonValue, transform);
    QFETCH(QTransform, expected);
    QCOMPARE(DxfHatch::matrix(QJsonObject{{"transform", transform}}), expected);
}

void TstDxfHatchGeometry::transformedComposes()
{
    const QTransform t1 = QTransform().translate(5, 1).rotate(30);
    const QTransform t2 = QTransform::fromScale(2, -1);
    QJsonObject hatch{{"paths", QJsonArray{vertexPath(square(0, 0, 10))}}};
    const QJsonObject once = DxfHatch::transformed(hatch, t1);
    QCOMPARE(DxfHatch::matrix(once), t1);
    const QJsonObject twice = DxfHatch::transformed(once, t2);
    QCOMPARE(DxfHatch::matrix(twice), t1 * t2);
    QCOMPARE(twice.value("paths"), hatch.value("paths"));
    const QPainterPath mapped = DxfHatch::boundaryUncached(twice, true);
    const QPainterPath expected = t2.map(t1.map(DxfHatch::boundaryUncached(hatch, false)));
    QCOMPARE(mapped.elementCount(), expected.elementCount());
    for (int i = 0; i < mapped.elementCount(); ++i) {
        QVERIFY(near(mapped.elementAt(i).x, expected.elementAt(i).x, 1e-9));
        QVERIFY(near(mapped.elementAt(i).y, expected.elementAt(i).y, 1e-9));
    }
    // The identity is written too.
    QVERIFY(DxfHatch::transformed(QJsonObject(), QTransform()).contains("transform"));
}

void TstDxfHatchGeometry::bulgeEdges_data()
{
    QTest::addColumn<double>("bulge");
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<bool>("ccw");
    QTest::newRow("halfBelow") << 1.0 << 2 << 180.0 << 360.0 << true;
    QTest::newRow("halfAbove") << -1.0 << 2 << 180.0 << 0.0 << false;
    QTest::newRow("tinyIsLine") << 5e-13 << 1 << 0.0 << 0.0 << false;
}

void TstDxfHatchGeometry::bulgeEdges()
{
    QFETCH(double, bulge);
    QFETCH(int, type);
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(bool, ccw);
    const QJsonObject e = DxfHatch::bulgeEdge(QPointF(0, 0), QPointF(2, 0), bulge);
    QCOMPARE(e.value("type").toInt(), type);
    if (type == 1) {
        QCOMPARE(DxfHatch::point(e.value("end")), QPointF(2, 0));
        return;
    }
    QVERIFY(near(DxfHatch::point(e.value("center")).x(), 1.0));
    QVERIFY(near(DxfHatch::point(e.value("center")).y(), 0.0));
    QVERIFY(near(e.value("radius").toDouble(), 1.0));
    QVERIFY(near(e.value("start_angle").toDouble(), start));
    QVERIFY(near(e.value("end_angle").toDouble(), end));
    QCOMPARE(e.value("ccw").toBool(), ccw);
    // The path passes below the chord for a positive bulge, above for a negative one.
    const QPainterPath p = DxfHatch::edgePath(e);
    const QPointF mid = p.pointAtPercent(0.5);
    QVERIFY(near(mid.x(), 1.0, 1e-6));
    QVERIFY(near(mid.y(), bulge > 0 ? -1.0 : 1.0, 1e-6));
}

void TstDxfHatchGeometry::equalAnglesDrawFullTurn()
{
    for (bool ccw : {true, false}) {
        const QPainterPath p = DxfHatch::edgePath(arcEdge(0, 0, 200, 30, 30, ccw));
        QPainterPath closed = p;
        closed.closeSubpath();
        // A full circle of radius 200, turning the asked way.
        QVERIFY2(near(std::abs(signedArea(closed)), M_PI * 40000, 600), qPrintable(QString::number(signedArea(closed)) + " " + QString::number(p.boundingRect().width())));
        QCOMPARE(signedArea(closed) > 0, ccw);
    }
}

void TstDxfHatchGeometry::vertexLoops_data()
{
    QTest::addColumn<QJsonArray>("vertices");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QRectF>("bounds");
    QTest::newRow("oneVertex") << QJsonArray{QJsonArray{1, 1}} << true << QRectF();
    // Two vertices closed: there (straight) and back along the half circle of bulge 1.
    QTest::newRow("twoClosed") << QJsonArray{QJsonArray{0, 0}, QJsonArray{4, 0, 1}} << true
                               << QRectF(0, 0, 4, 2);
    // Open: the bulged closing edge is not an edge; the loop still closes, straight.
    QTest::newRow("twoOpen") << QJsonArray{QJsonArray{0, 0}, QJsonArray{4, 0, 1}} << false
                             << QRectF(0, 0, 4, 0);
    QTest::newRow("shortEntryIsOrigin") << QJsonArray{QJsonArray{3}, QJsonArray{4, 0}} << false
                                        << QRectF(0, 0, 4, 0);
}

void TstDxfHatchGeometry::vertexLoops()
{
    QFETCH(QJsonArray, vertices);
    QFETCH(bool, closed);
    QFETCH(QRectF, bounds);
    const QJsonObject hatch{{"paths", QJsonArray{vertexPath(vertices, 3, closed)}}};
    const QPainterPath p = DxfHatch::boundaryUncached(hatch, false);
    if (bounds.isNull()) {
        QVERIFY(p.isEmpty());
        return;
    }
    const QRectF r = p.boundingRect();
    QVERIFY(near(r.left(), bounds.left(), 1e-9) && near(r.right(), bounds.right(), 1e-9));
    QVERIFY(near(r.top(), bounds.top(), 1e-9) && near(r.bottom(), bounds.bottom(), 1e-9));
    QCOMPARE(p.toSubpathPolygons().size(), 1);
    QCOMPARE(p.fillRule(), Qt::OddEvenFill);
}

void TstDxfHatchGeometry::islandStyles_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("innerCounts");
    QTest::addColumn<bool>("holeFilled");
    QTest::newRow("parity") << 0 << true << false;
    QTest::newRow("outermost") << 1 << true << false;
    QTest::newRow("external") << 2 << false << true;
}

void TstDxfHatchGeometry::islandStyles()
{
    QFETCH(int, style);
    QFETCH(bool, innerCounts);
    QFETCH(bool, holeFilled);
    const QJsonObject hatch{{"style", style},
                            {"paths", QJsonArray{vertexPath(square(0, 0, 10), 1),
                                                 vertexPath(square(3, 3, 4), 16)}}};
    const QPainterPath p = DxfHatch::boundaryUncached(hatch, false);
    QCOMPARE(p.toSubpathPolygons().size(), innerCounts ? 2 : 1);
    QCOMPARE(p.contains(QPointF(5, 5)), holeFilled);
    QVERIFY(p.contains(QPointF(1, 1)));
}

void TstDxfHatchGeometry::affineArcs()
{
    const QJsonObject arc = arcEdge(1, 1, 2, 10, 100, true);
    const QJsonObject scaled = DxfHatch::affineEdge(arc, QTransform::fromScale(2, 2));
    QCOMPARE(scaled.value("type").toInt(), 2);
    QVERIFY(near(scaled.value("radius").toDouble(), 4));
    QCOMPARE(DxfHatch::point(scaled.value("center")), QPointF(2, 2));

    const QJsonObject mirrored = DxfHatch::affineEdge(arc, QTransform::fromScale(1, -1));
    QCOMPARE(mirrored.value("type").toInt(), 2);
    QVERIFY(near(mirrored.value("start_angle").toDouble(), -10));
    QVERIFY(near(mirrored.value("end_angle").toDouble(), -100));
    QCOMPARE(mirrored.value("ccw").toBool(), false);

    const QJsonObject stretched = DxfHatch::affineEdge(arc, QTransform::fromScale(2, 1));
    QCOMPARE(stretched.value("type").toInt(), 3);
    QVERIFY(near(DxfHatch::point(stretched.value("major")).x(), 4));
    QVERIFY(near(DxfHatch::point(stretched.value("major")).y(), 0));
    QVERIFY(near(stretched.value("ratio").toDouble(), 0.5));
    QVERIFY(near(stretched.value("start_angle").toDouble(), 10));
    QVERIFY(near(stretched.value("end_angle").toDouble(), 100));
}

void TstDxfHatchGeometry::affineFullEllipseUnderMirror()
{
    const QJsonObject ellipse{{"type", 3},         {"center", QJsonArray{0, 0}},
                              {"major", QJsonArray{3, 0}}, {"ratio", 0.5},
                              {"start_angle", 20}, {"end_angle", 380},
                              {"ccw", true}};
    const QJsonObject m = DxfHatch::affineEdge(ellipse, QTransform::fromScale(-1, 1));
    QCOMPARE(m.value("ccw").toBool(), false);
    QVERIFY(near(m.value("end_angle").toDouble() - m.value("start_angle").toDouble(), -360));
}

void TstDxfHatchGeometry::affineEdgeMatchesMappedPath()
{
    // Whatever the transform, the mapped edge starts, ends and runs where the mapped arc does.
    const QPointF c(1, -2);
    const double r = 3;
    const QJsonObject arc = arcEdge(c.x(), c.y(), r, 200, 30, false);
    const QList<QTransform> transforms{QTransform(1.5, 0.4, -0.2, 0.7, 3, 4),
                                       QTransform().rotate(33).scale(2, 2),
                                       QTransform(0, 1, 1, 0, -1, 0)};
    auto onArc = [&](double deg) {
        const double a = qDegreesToRadians(deg);
        return c + r * QPointF(std::cos(a), std::sin(a));
    };
    for (const QTransform& t : transforms) {
        const QJsonObject e = DxfHatch::affineEdge(arc, t);
        const QPointF ec = DxfHatch::point(e.value("center"));
        auto atParam = [&](double deg) {
            const double a = qDegreesToRadians(deg);
            if (e.value("type").toInt() == 2)
                return ec + e.value("radius").toDouble() * QPointF(std::cos(a), std::sin(a));
            const QPointF m = DxfHatch::point(e.value("major"));
            const double k = e.value("ratio").toDouble();
            return ec + std::cos(a) * m + std::sin(a) * k * QPointF(-m.y(), m.x());
        };
        const double s = e.value("start_angle").toDouble();
        const double en = e.value("end_angle").toDouble();
        QVERIFY(QLineF(atParam(s), t.map(onArc(200))).length() < 1e-9);
        QVERIFY(QLineF(atParam(en), t.map(onArc(30))).length() < 1e-9);
        // The original runs clockwise 170 degrees; the image keeps that extent in parameter.
        const double sweep = DxfHatch::arcSweep(s, en, e.value("ccw").toBool());
        QVERIFY(near(std::abs(sweep), 170, 1e-6));
        const QPointF mid = atParam(s + sweep / 2);
        // On an ellipse the parametric middle is the image of the original middle.
        QVERIFY(QLineF(mid, t.map(onArc(115))).length() < 1e-6);
    }
}

void TstDxfHatchGeometry::fromPolylineRectangle()
{
    const QJsonObject poly{{"vertices", QJsonArray{QJsonArray{0, 0}, QJsonArray{30, 0},
                                                   QJsonArray{30, 20}, QJsonArray{0, 20}}}};
    const QJsonObject h = DxfHatch::fromPolyline(poly, QSizeF(99, 99));
    QCOMPARE(h.value("transform").toArray(), (QJsonArray{1, 0, 0, -1, 0, 0}));
    QVERIFY(h.value("solid").toBool());
    const QJsonArray v = h.value("paths").toArray().first().toObject().value("vertices").toArray();
    QCOMPARE(v.size(), 4);
    QCOMPARE(v.at(2).toArray(), (QJsonArray{30, -20, 0}));
    const QPainterPath mapped = DxfHatch::boundaryUncached(h, true);
    QCOMPARE(mapped.boundingRect(), QRectF(0, 0, 30, 20));
}

QTEST_GUILESS_MAIN(TstDxfHatchGeometry)
#include "tst_dxfhatchgeometry.moc"
