#include "cad/kit/hatch/dxfhatchgeometry.h"
#include "cad/kit/hatch/dxfhatchpatterns.h"
#include "cad/kit/hatch/modelhatchpattern.h"
#include "model/entities/linedata.h"
#include "model/lot/lot.h"
#include "model/lot/lothatch.h"

#include <QJsonArray>
#include <QTest>

#include <cmath>

using namespace Corva;

namespace {

QList<Vertex> ring(const QList<QPointF>& points, double bulge = 0.0)
{
    QList<Vertex> out;
    for (const QPointF& p : points) {
        Vertex v;
        v.pos = Vec3{p.x(), p.y(), 0.0};
        v.bulge = bulge;
        out.append(v);
    }
    return out;
}

QJsonArray firstPath(const QJsonObject& hatch, const char* key)
{
    return hatch.value("paths").toArray().first().toObject().value(QLatin1String(key)).toArray();
}

bool near(double a, double b, double eps = 1e-9)
{
    return std::abs(a - b) <= eps;
}

} // namespace

class TstModelHatch : public QObject
{
    Q_OBJECT

private slots:
    void dataMapsVerticesToLocal_data();
    void dataMapsVerticesToLocal();
    void hatchEntityKeepsOwnBoundary();
    void circleOutline_data();
    void circleOutline();
    void setPatternOnPolygon();
    void setPatternSolidKeepsLines();
    void lotFillFollowsRing();
};

void TstModelHatch::dataMapsVerticesToLocal_data()
{
    QTest::addColumn<QJsonArray>("transform");
    QTest::addColumn<QJsonArray>("expected");
    QTest::newRow("scale2") << QJsonArray{2, 0, 0, 2, 0, 0} << QJsonArray{1, 2, 0.25};
    QTest::newRow("mirror") << QJsonArray{1, 0, 0, -1, 0, 0} << QJsonArray{2, -4, -0.25};
    QTest::newRow("singularKeepsStored") << QJsonArray{0, 0, 0, 0, 0, 0} << QJsonArray{};
}

void TstModelHatch::dataMapsVerticesToLocal()
{
    QFETCH(QJsonArray, transform);
    QFETCH(QJsonArray, expected);
    LineData line;
    line.vertices = ring({{2, 4}, {6, 4}, {6, 8}}, 0.25);
    line.hatch = QJsonObject{{"pattern", "ANSI31"}, {"transform", transform}, {"paths", QJsonArray{"old"}}};
    const QJsonObject h = ModelHatch::data(line);
    if (expected.isEmpty()) {
        QCOMPARE(h, line.hatch);
        return;
    }
    QCOMPARE(firstPath(h, "vertices").first().toArray(), expected);
    QCOMPARE(h.value("pattern").toString(), QStringLiteral("ANSI31"));
}

void TstModelHatch::hatchEntityKeepsOwnBoundary()
{
    LineData line;
    line.entity_type = QStringLiteral("hatch");
    line.vertices = ring({{0, 0}, {1, 0}, {1, 1}});
    line.hatch = QJsonObject{{"pattern", "SOLID"}, {"paths", QJsonArray{"own"}}};
    QCOMPARE(ModelHatch::data(line), line.hatch);
}

void TstModelHatch::circleOutline_data()
{
    QTest::addColumn<QString>("entity");
    QTest::addColumn<QString>("geometry");
    QTest::addColumn<double>("radius");
    QTest::addColumn<bool>("circle");
    QTest::newRow("circleEntity") << "CIRCLE" << "" << 5.0 << true;
    QTest::newRow("circleGeometry") << "" << "circle" << 5.0 << true;
    QTest::newRow("lowerCaseEntity") << "circle" << "" << 5.0 << false;
    QTest::newRow("zeroRadius") << "CIRCLE" << "" << 0.0 << false;
}

void TstModelHatch::circleOutline()
{
    QFETCH(QString, entity);
    QFETCH(QString, geometry);
    QFETCH(double, radius);
    QFETCH(bool, circle);
    LineData line;
    line.entity_type = entity;
    line.geometry_type = geometry;
    line.radius = radius;
    line.vertices = ring({{10, 10}});
    const QJsonObject h = ModelHatch::outline(line);
    QVERIFY(!h.contains("transform"));
    QVERIFY(h.value("solid").toBool());
    const QPainterPath b = DxfHatch::boundaryUncached(h, true);
    if (circle) {
        const QJsonObject edge = firstPath(h, "edges").first().toObject();
        QCOMPARE(edge.value("type").toInt(), 2);
        QVERIFY(edge.value("ccw").toBool());
        QVERIFY(near(b.boundingRect().width(), 10, 1e-6));
        QVERIFY(b.contains(QPointF(10, 10)));
    } else {
        // A one-vertex loop encloses nothing.
        QVERIFY(b.isEmpty());
    }
}

void TstModelHatch::setPatternOnPolygon()
{
    LineData line;
    line.geometry_type = QStringLiteral("polygon");
    line.vertices = ring({{0, 0}, {20, 0}, {20, 20}, {0, 20}});
    ModelHatch::setPattern(line, QStringLiteral("ANSI31"), 45, 3.175);
    QVERIFY(line.has_fill);
    QCOMPARE(line.hatch.value("transform").toArray(), (QJsonArray{1, 0, 0, 1, 0, 0}));
    const QJsonObject fam = line.hatch.value("lines").toArray().first().toObject();
    // 45 degrees counter-clockwise from east in the y-up model, 3.175 apart.
    const double a = fam.value("angle").toDouble();
    QVERIFY(near(std::fmod(a + 360.0, 180.0), 45, 1e-9));
    const QPointF o = DxfHatch::point(fam.value("offset"));
    QVERIFY(near(std::abs(std::cos(a * M_PI / 180) * o.y() - std::sin(a * M_PI / 180) * o.x()), 3.175, 1e-9));
}

void TstModelHatch::setPatternSolidKeepsLines()
{
    LineData line;
    line.vertices = ring({{0, 0}, {20, 0}, {20, 20}});
    ModelHatch::setPattern(line, QStringLiteral("ANSI37"), 0, 2);
    const QJsonValue lines = line.hatch.value("lines");
    ModelHatch::setPattern(line, QStringLiteral("SOLID"), 0, 2);
    QVERIFY(line.hatch.value("solid").toBool());
    QCOMPARE(line.hatch.value("lines"), lines);
}

void TstModelHatch::lotFillFollowsRing()
{
    Lot lot;
    lot.vertices = ring({{0, 0}, {10, 0}, {10, 10}});
    const QJsonObject solid = LotHatch::data(lot);
    QVERIFY(solid.value("solid").toBool());
    QCOMPARE(firstPath(solid, "vertices").size(), 3);

    LineData asRecord;
    asRecord.vertices = lot.vertices;
    ModelHatch::setPattern(asRecord, QStringLiteral("ANSI31"), 30, 2);
    lot.fill_hatch_pattern = asRecord.hatch;
    lot.vertices[1].pos.x = 40;
    const QJsonObject moved = LotHatch::data(lot);
    QCOMPARE(firstPath(moved, "vertices").at(1).toArray().at(0).toDouble(), 40.0);
    QCOMPARE(moved.value("lines"), asRecord.hatch.value("lines"));
}

QTEST_GUILESS_MAIN(TstModelHatch)
#include "tst_modelhatch.moc"
