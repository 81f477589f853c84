#include "cad/kit/polyline/polylineannotations.h"
#include "core/vec3.h"
#include "model/entities/polylinedata.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QTest>

#include <cmath>

using namespace Corva;
using namespace Corva::PolylineAnnotations;

namespace {

QList<QPointF> squareCcw()
{
    return {QPointF(0, 0), QPointF(100, 0), QPointF(100, 100), QPointF(0, 100), QPointF(0, 0)};
}

} // namespace

class TstPolylineAnnotations : public QObject
{
    Q_OBJECT

private slots:
    void tooFewPoints();
    void vertexNames();
    void lengthSide();
    void degenerateSegmentSkipped();
    void lengthRounding();
    void bulgedSegmentAnchor();
    void reversalDirection();
    void nameSegmentChoice();
    void offsets();
    void streetProjection();
};

void TstPolylineAnnotations::tooFewPoints()
{
    const Plan p = plan({QPointF(1, 1)}, "X", Style(), {}, {});
    QVERIFY(p.vertexPoints.isEmpty() && p.vertexLabels.isEmpty() && !p.nameLabel);
}

void TstPolylineAnnotations::vertexNames()
{
    Style s;
    s.prefix = QStringLiteral("  ");
    s.startVertex = 3;
    QStringList names;
    for (int i = 0; i < 5; ++i)
        names.append(vertexLabel(i, 5, s));
    QCOMPARE(names, (QStringList{"PL3", "PL4", "PL5", "PL1", "PL2"}));
    s.alphaVertexNaming = true;
    names.clear();
    for (int i = 0; i < 5; ++i)
        names.append(vertexLabel(i, 5, s));
    QCOMPARE(names, (QStringList{"C", "D", "E", "A", "B"}));
    QCOMPARE(vertexLabel(26, 40, s), QStringLiteral("C1"));
}

void TstPolylineAnnotations::lengthSide()
{
    Style a;
    const Plan inside = plan(squareCcw(), "", a, {}, {});
    QCOMPARE(inside.distanceLabels.size(), 4);
    QVERIFY(inside.distanceLabels[0].position.y() > 0); // bottom side: label above, inside
    Style b;
    b.side = QStringLiteral("b");
    const Plan outside = plan(squareCcw(), "", b, {}, {});
    QVERIFY(outside.distanceLabels[0].position.y() < 0);
    QCOMPARE(outside.distanceLabels[0].text, QStringLiteral("100.00 m"));
    QCOMPARE(outside.distanceLabels[0].position, QPointF(50, -(2.5 + 8)));
}

void TstPolylineAnnotations::degenerateSegmentSkipped()
{
    const Plan p = plan({QPointF(0, 0), QPointF(10, 0), QPointF(10, 0), QPointF(10, 10)}, "", Style(), {}, {});
    QCOMPARE(p.distanceLabels.size(), 2);
    QCOMPARE(p.distanceLabels[0].key, QStringLiteral("d0"));
    QCOMPARE(p.distanceLabels[1].key, QStringLiteral("d2"));
}

void TstPolylineAnnotations::lengthRounding()
{
    Style s;
    const Plan p = plan({QPointF(0, 0), QPointF(12.345, 0)}, "", s, {}, {});
    const double scaled = 12.345 * 100;
    const QString expected = std::rint(scaled) == 1235 ? QStringLiteral("12.35 m") : QStringLiteral("12.34 m");
    QCOMPARE(p.distanceLabels[0].text, expected);
    s.distanceDecimals = 0;
    QCOMPARE(plan({QPointF(0, 0), QPointF(12.345, 0)}, "", s, {}, {}).distanceLabels[0].text, QStringLiteral("12 m"));
}

void TstPolylineAnnotations::bulgedSegmentAnchor()
{
    Style s;
    s.distanceOffset = 0;
    s.distanceTextHeight = 2;
    // A half circle (bulge 1) from (0, 0) to (10, 0) bulges to the right of travel: (5, -5).
    const Plan p = plan({QPointF(0, 0), QPointF(10, 0)}, "", s, {}, {1.0, 0.0});
    QCOMPARE(p.distanceLabels[0].position, QPointF(5, -5 + 1));
    QVERIFY(p.distanceLabels[0].text.startsWith(QLatin1String("15.71")));
    const Plan straight = plan({QPointF(0, 0), QPointF(10, 0)}, "", s, {}, {5e-11, 0.0});
    QCOMPARE(straight.distanceLabels[0].position, QPointF(5, 1));
}

void TstPolylineAnnotations::reversalDirection()
{
    const QList<QPointF> back{QPointF(0, 0), QPointF(10, 0), QPointF(0, 0)};
    QCOMPARE(directionAtVertex(back, 1), QPointF(-1, 0));
    QCOMPARE(directionAtVertex({QPointF()}, 0), QPointF(0, 1));
    QCOMPARE(sideNormal(QPointF(), "A"), QPointF(0, 1));
    QCOMPARE(sideNormal(QPointF(), " b "), QPointF(0, -1));
}

void TstPolylineAnnotations::nameSegmentChoice()
{
    const Plan two = plan({QPointF(0, 0), QPointF(10, 0)}, " Eje 1 ", Style(), {}, {});
    QVERIFY(two.nameLabel);
    QCOMPARE(two.nameLabel->text, QStringLiteral("Eje 1"));
    QCOMPARE(two.nameLabel->position.x(), 5.0);
    QVERIFY(two.nameLabel->position.y() < 0); // opposite side from the lengths
    QList<QPointF> five{QPointF(0, 0), QPointF(10, 0), QPointF(20, 0), QPointF(30, 0), QPointF(40, 0)};
    QCOMPARE(plan(five, "N", Style(), {}, {}).nameLabel->position.x(), 25.0);
    five[3] = five[2];
    QCOMPARE(plan(five, "N", Style(), {}, {}).nameLabel->position.x(), 30.0);
    five[4] = five[3];
    QCOMPARE(plan(five, "N", Style(), {}, {}).nameLabel->position.x(), 5.0);
}

void TstPolylineAnnotations::offsets()
{
    const QJsonObject o{{"v1", QJsonArray{2, -1}}, {"n", QJsonArray{0, 3}}, {"d9", "x"}, {"d0", QJsonArray{"a", 1}}};
    QCOMPARE(manualOffset(o, "v1"), QPointF(2, -1));
    QCOMPARE(manualOffset(o, "d9"), QPointF());
    QCOMPARE(manualOffset(o, "d0"), QPointF(0, 1));
    QCOMPARE(manualOffsetsExtent(o), QRectF(QPointF(0, -1), QPointF(2, 3)));
    const Plan moved = plan(squareCcw(), "N", Style(), o, {});
    const Plan plain = plan(squareCcw(), "N", Style(), {}, {});
    QCOMPARE(moved.vertexLabels[1].position, plain.vertexLabels[1].position + QPointF(2, -1));
    QCOMPARE(moved.nameLabel->position, plain.nameLabel->position + QPointF(0, 3));
}

void TstPolylineAnnotations::streetProjection()
{
    PolylineData record;
    record.source_type = QStringLiteral("street_projection");
    const QList<Vec3> pts{Vec3{0, 0, 0}, Vec3{10, 0, 0}};
    QVERIFY(plan(record, pts, Style()).distanceLabels.isEmpty());
    record.source_type.clear();
    record.type = QStringLiteral("street_projection_first");
    QVERIFY(plan(record, pts, Style()).vertexLabels.isEmpty());
    record.type.clear();
    QCOMPARE(plan(record, pts, Style()).vertexLabels.size(), 2);
}

QTEST_MAIN(TstPolylineAnnotations)
#include "tst_polylineannotations.moc"
