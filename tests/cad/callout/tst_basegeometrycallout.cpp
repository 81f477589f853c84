#include "cad/kit/callout/basegeometrycalloutplan.h"
#include "cad/kit/leader/dxfleadergeometry.h"

#include <QGuiApplication>
#include <QPolygonF>
#include <QTest>

#include <cmath>

using namespace Corva;
using namespace Corva::BaseGeometryCallout;

namespace {

QList<Vertex> verts(const QList<QPointF>& pts)
{
    QList<Vertex> out;
    for (const QPointF& p : pts) {
        Vertex v;
        v.pos = Vec3{p.x(), p.y(), 0.0};
        out.append(v);
    }
    return out;
}

Settings shown()
{
    Settings s;
    s.show = true;
    return s;
}

} // namespace

class TstBaseGeometryCallout : public QObject
{
    Q_OBJECT

private slots:
    void circleRingAndInlineCentre();
    void polylineRings();
    void areaTexts_data();
    void areaTexts();
    void prefixes();
    void names();
    void rowsWithMeasures();
    void styles();
    void leaderFirstSegmentNormalised();
    void elbowWins();
    void boundsOfPlans();
};

void TstBaseGeometryCallout::circleRingAndInlineCentre()
{
    const QList<Vertex> r = ring(verts({{10, 20}}), QStringLiteral(" Circle "), 2);
    QCOMPARE(r.size(), 2);
    QCOMPARE(r[0].id, QStringLiteral("E"));
    QCOMPARE(QPointF(r[0].pos.x, r[0].pos.y), QPointF(12, 20));
    QCOMPARE(r[1].id, QStringLiteral("O"));
    QCOMPARE(QPointF(r[1].pos.x, r[1].pos.y), QPointF(8, 20));
    const LotCentralCallout::Plan p =
        plan("C1", "L", verts({{10, 20}}), "circle", shown(), Style(), Qt::black, "L", 256, 2);
    QVERIFY(p.isValid());
    QVERIFY(QLineF(QPolygonF(p.frame).boundingRect().center(), QPointF(10, 20)).length() < 1e-9);
}

void TstBaseGeometryCallout::polylineRings()
{
    QVERIFY(ring(verts({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), "polyline", 0).isEmpty());
    QCOMPARE(ring(verts({{0, 0}, {10, 0}, {10, 10}, {0, 0.0000001}}), "polyline", 0).size(), 3);
    QCOMPARE(ring(verts({{0, 0}, {10, 0}, {10, 10}}), "polygon", 0).size(), 3);
    QVERIFY(ring(verts({{0, 0}, {10, 0}}), "polygon", 0).isEmpty());
    QVERIFY(ring(verts({{0, 0}, {10, 0}, {10, 10}}), "line", 0).isEmpty());
    QVERIFY(!plan("x", "", verts({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), "polyline", shown(), Style(), Qt::black, "",
                  256, 0)
                 .isValid());
}

void TstBaseGeometryCallout::areaTexts_data()
{
    QTest::addColumn<double>("area");
    QTest::addColumn<QString>("units");
    QTest::addColumn<QString>("hectares");
    QTest::addColumn<QString>("text");
    QTest::newRow("mixed") << 12345.6 << "ambas" << "mixto" << "12345.60 m² (1 Ha + 2346 m²)";
    QTest::newRow("mixedCarry") << 19999.7 << "ambas" << "mixto" << "19999.70 m² (2 Ha)";
    QTest::newRow("decimal") << 25000.0 << "ambas" << "decimal" << "25000.00 m² (2.5000 ha)";
    QTest::newRow("metres") << 25000.0 << "m2" << "decimal" << "25000.00 m²";
}

void TstBaseGeometryCallout::areaTexts()
{
    QFETCH(double, area);
    QFETCH(QString, units);
    QFETCH(QString, hectares);
    QFETCH(QString, text);
    FormatConfig f;
    f.area_units_mode = units;
    f.formato_hectarea = hectares;
    f.decimales_area = 2;
    f.decimales_hectarea = 4;
    QCOMPARE(formatArea(area, f), text);
}

void TstBaseGeometryCallout::prefixes()
{
    QCOMPARE(joinPrefix("  ", "Área:", "5 m²"), QStringLiteral("Área: 5 m²"));
    QCOMPARE(joinPrefix(" Sup. ", "Área:", "5 m²"), QStringLiteral("Sup. 5 m²"));
    QCOMPARE(joinPrefix("", "", "5"), QStringLiteral("5"));
}

void TstBaseGeometryCallout::names()
{
    QCOMPARE(displayName("", "circle", 4), QStringLiteral("Circulo Base 5"));
    QCOMPARE(displayName(" ", "polygon", -3), QStringLiteral("Poligono Base 1"));
    QCOMPARE(displayName("", "other", 0), QStringLiteral("Polilinea Base 1"));
    QCOMPARE(displayName(" Pozo ", "circle", 0), QStringLiteral("Pozo"));
}

void TstBaseGeometryCallout::rowsWithMeasures()
{
    Settings s = shown();
    s.area = true;
    s.perimeter = true;
    s.text = 1;
    const LotCentralCallout::Plan p = plan("Nombre", "Capa 1", verts({{0, 0}, {20, 0}, {20, 10}, {0, 10}}), "polygon",
                                           s, Style(), Qt::blue, "ROWS", 256, 0);
    QCOMPARE(p.rows.size(), 3);
    QCOMPARE(p.rows[0].text, QStringLiteral("Capa 1"));
    QCOMPARE(p.rows[0].height, 1.2);
    QCOMPARE(p.rows[1].text, QStringLiteral("Área: 200.00 m²"));
    QCOMPARE(p.rows[2].text, QStringLiteral("Perímetro: 60.00 m"));
    QCOMPARE(p.rows[2].height, 1.0);
    QCOMPARE(p.rows[1].layer, QStringLiteral("ROWS"));
    // A circle of radius 1: pi and 2 pi.
    const LotCentralCallout::Plan c = plan("", "", verts({{0, 0}}), "circle", s, Style(), Qt::blue, "", 256, 1);
    QCOMPARE(c.rows[1].text, QStringLiteral("Área: 3.14 m²"));
    QCOMPARE(c.rows[2].text, QStringLiteral("Perímetro: 6.28 m"));
}

void TstBaseGeometryCallout::styles()
{
    Settings s = shown();
    s.leader = true;
    const QList<Vertex> sq = verts({{0, 0}, {20, 0}, {20, 20}, {0, 20}});
    QCOMPARE(plan("A", "", sq, "polygon", s, Style(), Qt::black, "", 256, 0).style, LotCentralCallout::Style::Leader);
    s.frame = true;
    QCOMPARE(plan("A", "", sq, "polygon", s, Style(), Qt::black, "", 256, 0).style, LotCentralCallout::Style::Frame);
    s.leader = false;
    s.frame = false;
    const LotCentralCallout::Plan inlinePlan = plan("A", "", sq, "polygon", s, Style(), Qt::black, "", 256, 0);
    QVERIFY(inlinePlan.leader.isEmpty());
    QCOMPARE(inlinePlan.style, LotCentralCallout::Style::Leader);
}

void TstBaseGeometryCallout::leaderFirstSegmentNormalised()
{
    Settings s = shown();
    s.leader = true;
    s.frame = true;
    const QList<Vertex> sq = verts({{0, 0}, {20, 0}, {20, 20}, {0, 20}});
    const LotCentralCallout::Plan p = plan("A", "", sq, "polygon", s, Style(), Qt::black, "", 256, 0);
    const QList<QPointF> v = DxfLeader::vertices(p.leader);
    QCOMPARE(v.size(), 3);
    // Frame style: both leader segments together measure gap factor x row height.
    const double total = QLineF(v[0], v[1]).length() + QLineF(v[1], v[2]).length();
    QVERIFY(std::abs(total - 3.0 * 1.2) < 1e-5);
}

void TstBaseGeometryCallout::elbowWins()
{
    Settings s = shown();
    s.leader = true;
    s.frame = true;
    const QList<Vertex> sq = verts({{0, 0}, {20, 0}, {20, 20}, {0, 20}});
    const LotCentralCallout::Plan before = plan("A", "", sq, "polygon", s, Style(), Qt::black, "", 256, 0);
    s.elbow = QPointF(15, 0); // relative to the shape anchor (10, 10)
    const LotCentralCallout::Plan after = plan("A", "", sq, "polygon", s, Style(), Qt::black, "", 256, 0);
    QCOMPARE(after.frame, before.frame);
    const QList<QPointF> v = DxfLeader::vertices(after.leader);
    QVERIFY(QLineF(v[1], QPointF(25, 10)).length() < 1e-9);
    QVERIFY(QLineF(v[0], QPointF(20, 10)).length() < 1e-9);
}

void TstBaseGeometryCallout::boundsOfPlans()
{
    QCOMPARE(bounds(LotCentralCallout::Plan()), QRectF(0, 0, 0, 0));
    Settings s = shown();
    s.leader = true;
    s.frame = true;
    const LotCentralCallout::Plan p =
        plan("A", "", verts({{0, 0}, {20, 0}, {20, 20}, {0, 20}}), "polygon", s, Style(), Qt::black, "", 256, 0);
    const QRectF b = bounds(p);
    QVERIFY(b.contains(QPolygonF(p.frame).boundingRect()));
    for (const QPointF& v : DxfLeader::vertices(p.leader))
        QVERIFY(b.adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(v));
}

QTEST_MAIN(TstBaseGeometryCallout)
#include "tst_basegeometrycallout.moc"
