#include "dxf/acicolortable.h"
#include "dxf/dxfbridge.h"

#include <QJsonArray>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace Corva;
using Polygon = DxfBridge::DxfPolygon;
using Text = DxfBridge::DxfText;

namespace {

Polygon ring(const QString& type, const QList<QPointF>& pts)
{
    Polygon g;
    g.entityType = type;
    for (const QPointF& p : pts) {
        Vertex v;
        v.pos = Vec3{p.x(), p.y(), 0.0};
        g.vertices.append(v);
    }
    return g;
}

const QList<QPointF> kSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}};

DxfBridge::ReadResult okResult()
{
    DxfBridge::ReadResult r;
    r.ok = true;
    return r;
}

QJsonObject leaderTo(const QList<QPointF>& pts, const QString& handle)
{
    QJsonArray points;
    for (const QPointF& p : pts)
        points.append(QJsonArray{p.x(), p.y()});
    QJsonObject branch{{"points", points}};
    return QJsonObject{{"branches", QJsonArray{branch}}, {"annotation_handle", handle}};
}

Text textAt(const QString& handle, double x, double y, const QString& content)
{
    Text t;
    t.handle = handle;
    t.position = Vec3{x, y, 0};
    t.text = content;
    t.entityType = QStringLiteral("MTEXT");
    return t;
}

} // namespace

class TestReadResult : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        const Polygon g;
        QCOMPARE(g.order, -1);
        QVERIFY(g.closed);
        QCOMPARE(g.linetype, QStringLiteral("ByLayer"));
        QCOMPARE(g.endAngle, 360.0);
        QCOMPARE(g.endParam, 6.283185307179586);
        QVERIFY(!g.crs.has_value());
        const Text t;
        QCOMPARE(t.entityType, QStringLiteral("TEXT"));
        QCOMPARE(t.styleName, QStringLiteral("Standard"));
        QCOMPARE(t.attachment, 1);
        QCOMPARE(t.direction.x, 1.0);
        QCOMPARE(t.backgroundTrueColor, qint64(-1));
        const DxfBridge::LayerInfo l;
        QCOMPARE(l.color, 7);
        QCOMPARE(l.linetype, QStringLiteral("Continuous"));
        const DxfBridge::ReadResult r;
        QVERIFY(!r.ok);
        QCOMPARE(r.crs.utmHemisphere, 'S');
        QCOMPARE(kAciColorTable[1], QRgb(0xff0000));
        QCOMPARE(kAciColorTable[255], QRgb(0xffffff));
        QCOMPARE(kAciColorTable[145], QRgb(0x3f6f7f));
    }

    void singleVertexKinds_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("single");
        QTest::newRow("point") << " point " << true;
        QTest::newRow("circle") << "CIRCLE" << true;
        QTest::newRow("arc") << "Arc" << true;
        QTest::newRow("ellipse") << "ELLIPSE" << true;
        QTest::newRow("line") << "LINE" << false;
        QTest::newRow("spline") << "SPLINE" << false;
    }
    void singleVertexKinds()
    {
        QFETCH(QString, type);
        QFETCH(bool, single);
        QCOMPARE(isSingleVertexEntity(type), single);
    }

    void failedResultUntouched()
    {
        DxfBridge::ReadResult r;
        r.duplicatesRemoved = 5;
        r.polygonsByLayer["A"].append(ring("LWPOLYLINE", {{0, 0}, {1, 1}}));
        r.sanitize();
        QCOMPARE(r.duplicatesRemoved, 5);
        QCOMPARE(r.polygonsByLayer.size(), 1);
        QVERIFY(r.openGeometries.isEmpty());
    }

    void duplicateRingAcrossLayersAndDirections()
    {
        auto r = okResult();
        r.polygonsByLayer["A"].append(ring("LWPOLYLINE", kSquare));
        // Same square, clockwise, starting at the third corner.
        r.polygonsByLayer["B"].append(
            ring("LWPOLYLINE", {{10, 10}, {10, 0}, {0, 0}, {0, 10}}));
        r.layers["B"] = {};
        r.sanitize();
        QCOMPARE(r.duplicatesRemoved, 1);
        QCOMPARE(r.polygonsByLayer.size(), 1);
        QVERIFY(r.polygonsByLayer.contains("A"));
        QVERIFY(r.layers.contains("B"));
    }

    void kindsKeepTheirOwnKeys()
    {
        auto r = okResult();
        r.polygonsByLayer["A"].append(ring("LWPOLYLINE", kSquare));
        r.polygonsByLayer["A"].append(ring("HATCH", kSquare));
        r.polygonsByLayer["A"].append(ring("VIEWPORT", kSquare));
        r.sanitize();
        QCOMPARE(r.duplicatesRemoved, 0);
        QCOMPARE(r.polygonsByLayer["A"].size(), 3);
    }

    void quantisedPositionsShareAKey()
    {
        auto r = okResult();
        auto a = ring("LWPOLYLINE", {{0, 0}, {10.00001, 0}, {10, 10}});
        auto b = ring("LWPOLYLINE", {{0, 0}, {10.00004, 0}, {10, 10}});
        a.handle = "first";
        r.polygonsByLayer["A"] = {a, b};
        r.sanitize();
        QCOMPARE(r.duplicatesRemoved, 1);
        QCOMPARE(r.polygonsByLayer["A"].first().handle, QStringLiteral("first"));
    }

    void shortRingMovesToOpen()
    {
        auto r = okResult();
        auto g = ring("LWPOLYLINE", {{0, 0}, {5, 5}, {0, 0}});
        r.polygonsByLayer["A"].append(g);
        r.sanitize();
        QVERIFY(r.polygonsByLayer.isEmpty());
        QCOMPARE(r.openGeometries.size(), 1);
        QVERIFY(!r.openGeometries.first().closed);
        QCOMPARE(r.openGeometries.first().vertices.size(), 3);
    }

    void unusableVertices_data()
    {
        QTest::addColumn<double>("bad");
        QTest::newRow("huge") << 2e10;
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("inf") << std::numeric_limits<double>::infinity();
    }
    void unusableVertices()
    {
        QFETCH(double, bad);
        auto r = okResult();
        r.polygonsByLayer["A"].append(
            ring("LWPOLYLINE", {{0, 0}, {bad, 1}, {10, 0}, {10, 10}, {0, 10}}));
        // Only two usable distinct vertices: moves to the open list and loses the bad one.
        r.polygonsByLayer["B"].append(ring("LWPOLYLINE", {{0, 0}, {bad, 0}, {7, 7}}));
        // One usable vertex left: dropped, unless a point.
        r.openGeometries.append(ring("LINE", {{1, 1}, {bad, 2}}));
        r.openGeometries.append(ring("POINT", {{bad, 2}, {3, 3}}));
        r.sanitize();
        QCOMPARE(r.polygonsByLayer["A"].first().vertices.size(), 4);
        QCOMPARE(r.openGeometries.size(), 2);
        QCOMPARE(r.openGeometries.at(0).entityType, QStringLiteral("POINT"));
        QCOMPARE(r.openGeometries.at(0).vertices.size(), 1);
        QCOMPARE(r.openGeometries.at(1).vertices.size(), 2);
        QCOMPARE(r.openGeometries.at(1).vertices.at(1).pos.x, 7.0);
    }

    void singleVertexClosedEntity()
    {
        auto r = okResult();
        auto c = ring("CIRCLE", {{1, 1}});
        auto bad = ring("CIRCLE", {{std::nan(""), 1}});
        r.polygonsByLayer["A"] = {c, bad, ring("POINT", {})};
        r.sanitize();
        QCOMPARE(r.polygonsByLayer["A"].size(), 1);
    }

    void hatchWithJsonKeptUnchanged()
    {
        auto r = okResult();
        auto h = ring("HATCH", {{0, 0}, {1e11, 0}});
        h.hatch = QJsonObject{{"pattern", "SOLID"}};
        r.polygonsByLayer["A"] = {h, h};
        r.sanitize();
        QCOMPARE(r.polygonsByLayer["A"].size(), 2);
        QCOMPARE(r.polygonsByLayer["A"].first().vertices.size(), 2);
    }

    void leaderTakesNearestAnnotation()
    {
        auto r = okResult();
        Polygon l = ring("LEADER", {{0, 0}, {10, 10}});
        l.leader = leaderTo({{0, 0}, {10, 10}}, "AB");
        r.openGeometries.append(l);
        Text far = textAt("AB", 50, 50, "lejos");
        Text near = textAt("AB", 11, 11, "cerca");
        near.colorAci = 7;
        near.height = 2.5;
        near.rotation = 30;
        near.attachment = 7;
        r.texts = {far, near, textAt("ab", 10, 10, "otro")};
        r.sanitize();
        QCOMPARE(r.texts.size(), 2);
        QCOMPARE(r.texts.at(0).text, QStringLiteral("lejos"));
        const QJsonObject out = r.openGeometries.first().leader;
        QCOMPARE(out.value("text").toString(), QStringLiteral("cerca"));
        QVERIFY(out.value("annotation_resolved").toBool());
        QCOMPARE(out.value("text_color").toString(), QStringLiteral("#000000"));
        QCOMPARE(out.value("text_color_aci").toInt(), 7);
        QCOMPARE(out.value("text_height").toDouble(), 2.5);
        QCOMPARE(out.value("attachment").toInt(), 7);
        QCOMPARE(out.value("text_rotation").toDouble(), 30.0);
        QCOMPARE(out.value("text_pos").toArray().at(0).toDouble(), 11.0);
    }

    void leaderTransformAndColours()
    {
        auto r = okResult();
        Polygon l = ring("LEADER", {{0, 0}, {10, 10}});
        QJsonObject j = leaderTo({{0, 0}, {1, 0}}, "7F");
        // Scale 2 and rotation 90 degrees, moved by (100, 0).
        j.insert("transform", QJsonArray{0, 2, -2, 0, 100, 0});
        l.leader = j;
        Polygon done = l;
        done.leader.insert("annotation_resolved", true);
        r.openGeometries = {l, done};
        Text t = textAt("7F", 100, 2, "x");
        t.height = 4;
        t.rotation = 90;
        t.colorAci = 1;
        Text u = textAt("7F", 100, 2, "y");
        u.trueColor = 0x0a0b0c;
        r.texts = {t, u};
        r.sanitize();
        const QJsonObject out = r.openGeometries.first().leader;
        QCOMPARE(out.value("text_height").toDouble(), 2.0);
        QVERIFY(std::abs(out.value("text_rotation").toDouble()) < 1e-9);
        QCOMPARE(out.value("text_pos").toArray().at(0).toDouble(), 1.0);
        QCOMPARE(out.value("text_color").toString(), QStringLiteral("#ff0000"));
        QCOMPARE(r.texts.size(), 1);
        QVERIFY(!r.openGeometries.at(1).leader.contains("text"));

        // A true colour wins and writes no ACI.
        auto r2 = okResult();
        r2.openGeometries = {l};
        r2.texts = {u};
        r2.sanitize();
        QCOMPARE(r2.openGeometries.first().leader.value("text_color").toString(),
                 QStringLiteral("#0a0b0c"));
        QVERIFY(!r2.openGeometries.first().leader.contains("text_color_aci"));

        // ACI 0 and no true colour: no colour keys.
        auto r3 = okResult();
        r3.openGeometries = {l};
        r3.texts = {textAt("7F", 0, 0, "z")};
        r3.sanitize();
        QVERIFY(!r3.openGeometries.first().leader.contains("text_color"));
    }

    void handleValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<quint64>("value");
        QTest::newRow("simple") << " 1a " << true << quint64(26);
        QTest::newRow("max") << "FFFFFFFFFFFFFFFF" << true << quint64(0xFFFFFFFFFFFFFFFFull);
        QTest::newRow("leading zeros") << "0000000000000000FF" << true << quint64(255);
        QTest::newRow("too long") << "1FFFFFFFFFFFFFFFF" << false << quint64(0);
        QTest::newRow("prefix") << "0x1F" << false << quint64(0);
        QTest::newRow("sign") << "-1" << false << quint64(0);
        QTest::newRow("empty") << "" << false << quint64(0);
        QTest::newRow("text") << "ZZ" << false << quint64(0);
    }
    void handleValues()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(quint64, value);
        bool parsed = !ok;
        QCOMPARE(dxfHandleSortValue(text, &parsed), value);
        QCOMPARE(parsed, ok);
    }

    void drawOrder()
    {
        auto r = okResult();
        auto make = [](const QString& h, int order) {
            Polygon g = ring("LINE", {{0, 0}, {1, 1}});
            g.drawOrderHandle = h;
            g.order = order;
            return g;
        };
        r.polygonsByLayer["Z"] = {make("", 0)};
        r.openGeometries = {make("1A", 1), make("B", 2), make("ZZ", 3), make("10", 4),
                            make("", 5), make("b", 6)};
        QList<int> orders;
        for (const Polygon& g : r.orderedGeometries(true, true))
            orders.append(g.order);
        // B (11) = b, 10 (16), 1A (26), then the unparsed ZZ, then the rest by order.
        QCOMPARE(orders, (QList<int>{2, 6, 4, 1, 3, 0, 5}));
        QCOMPARE(r.orderedGeometries(false, true).size(), 6);
        QCOMPARE(r.orderedGeometries(true, false).size(), 1);
    }

    // Mixed numeric/text comparison used to be cyclic ("2" < "10" by value, "10" < "1Z" and
    // "1Z" < "2" by text); numbers now precede non-numbers, which orders every triple.
    void drawOrderIsStrictWeak()
    {
        const QStringList handles{"2", "10", "1Z", "", "ZZ", "0A", "A", "ff", "100", "X1"};
        for (const QString& a : handles)
            for (const QString& b : handles) {
                QVERIFY(!(importedDxfEntityOrderLess(a, 1, b, 1)
                          && importedDxfEntityOrderLess(b, 1, a, 1)));
                for (const QString& c : handles)
                    if (importedDxfEntityOrderLess(a, 1, b, 1)
                        && importedDxfEntityOrderLess(b, 1, c, 1))
                        QVERIFY2(importedDxfEntityOrderLess(a, 1, c, 1),
                                 qPrintable(a + " " + b + " " + c));
            }
        QVERIFY(importedDxfEntityOrderLess("FF", 5, "100", 0));
        QVERIFY(importedDxfEntityOrderLess("2", 9, "1Z", 0));
        QVERIFY(importedDxfEntityOrderLess("X1", 9, "ZZ", 0));
        QVERIFY(importedDxfEntityOrderLess("x1", 0, "X1", 1));
    }
};

QTEST_GUILESS_MAIN(TestReadResult)
#include "tst_readresult.moc"
