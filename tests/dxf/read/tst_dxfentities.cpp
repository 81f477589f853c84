#include "common/dxftestfile.h"
#include "dxf/read/nativedxfreader.h"

#include <QJsonArray>
#include <QtTest>

using namespace Corva;
using namespace Corva::NativeDxfReader;

namespace {

// Reads entity pairs (starting with their code-0 pair) without sanitizing.
ReadResult readEntities(const DxfPairList& body, const DxfPairList& tables = {})
{
    QString text;
    if (!tables.isEmpty()) {
        DxfPairList t{{0, "SECTION"}, {2, "TABLES"}};
        t += tables;
        t += DxfPairList{{0, "ENDSEC"}};
        text = dxfText(t);
    }
    text += dxfEntities(body);
    ReadOptions o;
    o.sanitize = false;
    const QList<GroupPair> pairs = tokenize(text);
    return readDxfFromPairs(pairs, o);
}

QList<DxfBridge::DxfPolygon> all(const ReadResult& r)
{
    return r.orderedGeometries(true, true);
}

DxfPairList lw(int flags, int n, const DxfPairList& extra = {})
{
    DxfPairList p{{0, "LWPOLYLINE"}, {8, "L"}, {70, QString::number(flags)}};
    p += extra;
    for (int i = 0; i < n; ++i)
        p += DxfPairList{{10, QString::number(i)}, {20, QString::number(i * i)}};
    return p;
}

const DxfPairList kSquarePath{{91, "1"}, {92, "2"}, {72, "0"}, {73, "1"}, {93, "4"},
                              {10, "0"}, {20, "0"}, {10, "10"}, {20, "0"},
                              {10, "10"}, {20, "10"}, {10, "0"},  {20, "10"}};

DxfPairList hatch(const DxfPairList& head, const DxfPairList& rest = {})
{
    DxfPairList p{{0, "HATCH"}, {8, "H"}, {100, "AcDbHatch"}};
    p += head;
    p += kSquarePath;
    p += rest;
    return p;
}

} // namespace

class TestDxfEntities : public QObject
{
    Q_OBJECT

private slots:
    void lwpolylineDestinations()
    {
        const ReadResult r = readEntities(lw(1, 2) + lw(1, 3));
        QCOMPARE(r.openGeometries.size(), 1);
        QVERIFY(r.openGeometries.first().closed);
        QCOMPARE(r.polygonsByLayer.value("L").size(), 1);
        // Generated ids count only the open list: both closed ones would be number 0.
        const ReadResult twoClosed = readEntities(lw(1, 3) + lw(1, 4));
        for (const auto& g : twoClosed.polygonsByLayer.value("L"))
            QCOMPARE(g.handle, QStringLiteral("LWPOLY-0"));
    }

    void lwpolylineBulgesAndWidths()
    {
        ReadResult r = readEntities({{0, "LWPOLYLINE"}, {10, "0"}, {20, "0"}, {42, "0.5"},
                                     {10, "1"}, {20, "0"}, {42, "-1"}});
        QCOMPARE(r.openGeometries.first().vertices.at(0).bulge, 0.5);
        QCOMPARE(r.openGeometries.first().vertices.at(1).bulge, -1.0);
        QCOMPARE(r.openGeometries.first().vertices.at(1).id, QStringLiteral("P2"));
        QCOMPARE(r.openGeometries.first().layer, QStringLiteral("0"));
        r = readEntities({{0, "LWPOLYLINE"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "1"},
                          {10, "2"}, {20, "2"}, {10, "3"}, {20, "3"}, {10, "4"}});
        QCOMPARE(r.openGeometries.first().vertices.size(), 4);
        r = readEntities(lw(0, 2, {{43, "0.2"}, {40, "0.5"}, {41, "0.5"}}));
        QCOMPARE(r.openGeometries.first().constantWidth, 0.2);
        r = readEntities(lw(0, 2, {{40, "0.5"}, {41, "0.6"}}));
        QCOMPARE(r.openGeometries.first().constantWidth, 0.0);
        r = readEntities(lw(0, 2, {{40, "0.5"}, {41, "0.5"}}));
        QCOMPARE(r.openGeometries.first().constantWidth, 0.5);
    }

    void polyline()
    {
        const DxfPairList v{{0, "VERTEX"}, {10, "0"}, {20, "0"}, {30, "5"},
                            {0, "VERTEX"}, {10, "1"}, {20, "0"}, {30, "6"},
                            {0, "VERTEX"}, {10, "1"}, {20, "1"}, {30, "7"}};
        ReadResult r = readEntities(DxfPairList{{0, "POLYLINE"}, {8, "P"}, {70, "9"}, {40, "1"}}
                                    + v + DxfPairList{{0, "SEQEND"}});
        const auto g = r.polygonsByLayer.value("P").value(0);
        QCOMPARE(g.vertices.size(), 3);
        QCOMPARE(g.vertices.at(2).pos.z, 7.0);
        QCOMPARE(g.constantWidth, 0.0);
        QVERIFY(g.closed);
        // Without SEQEND the polyline ends at the next entity, which is read normally.
        r = readEntities(DxfPairList{{0, "POLYLINE"}, {70, "0"}} + v
                         + DxfPairList{{0, "POINT"}, {10, "3"}});
        QCOMPARE(r.openGeometries.size(), 2);
    }

    void simpleKinds()
    {
        ReadResult r = readEntities({{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}});
        QVERIFY(all(r).isEmpty());
        r = readEntities({{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "2"}});
        QCOMPARE(r.openGeometries.first().vertices.at(1).pos.z, 0.0);
        r = readEntities({{0, "CIRCLE"}, {40, "0"}, {0, "ARC"}, {40, "-1"}});
        QVERIFY(all(r).isEmpty());
        r = readEntities({{0, "ARC"}, {40, "2"}, {50, "10"}});
        QCOMPARE(r.openGeometries.first().endAngle, 360.0);
        QCOMPARE(r.openGeometries.first().startAngle, 10.0);
        r = readEntities({{0, "ELLIPSE"}, {8, "E"}, {41, "0"}, {42, "6.2831853"},
                          {0, "ELLIPSE"}, {8, "E"}, {41, "1"}, {42, "1"},
                          {0, "ELLIPSE"}, {8, "E"}, {41, "0"}, {42, "1"}});
        QCOMPARE(r.polygonsByLayer.value("E").size(), 2);
        QCOMPARE(r.openGeometries.size(), 1);
        r = readEntities({{0, "VIEWPORT"}, {40, "10"}, {41, "0"}});
        QVERIFY(all(r).isEmpty());
        r = readEntities({{0, "VIEWPORT"}, {10, "5"}, {20, "5"}, {40, "10"}, {41, "4"}});
        QCOMPARE(all(r).first().vertices.at(2).pos.x, 10.0);
        QCOMPARE(all(r).first().vertices.at(2).pos.y, 7.0);
        r = readEntities({{0, "POINT"}, {8, ""}});
        QCOMPARE(r.openGeometries.first().vertices.first().pos.x, 0.0);
        QCOMPARE(r.openGeometries.first().layer, QString());
    }

    void splineAuthoringPoints()
    {
        // Through points (0,0), (3,3), (6,0) with the writer's inner controls.
        const QList<Vec3> anchors{{0, 0, 0}, {3, 3, 0}, {6, 0, 0}};
        QList<Vec3> controls{anchors[0]};
        auto at = [&](int i) { return anchors[std::clamp(i, 0, 2)]; };
        for (int i = 0; i < 2; ++i) {
            controls.append(Vec3{at(i).x + (at(i + 1).x - at(i - 1).x) / 6,
                                 at(i).y + (at(i + 1).y - at(i - 1).y) / 6, 0});
            controls.append(Vec3{at(i + 1).x - (at(i + 2).x - at(i).x) / 6,
                                 at(i + 1).y - (at(i + 2).y - at(i).y) / 6, 0});
            controls.append(at(i + 1));
        }
        const QList<double> knots{0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2};
        QCOMPARE(cadSplineAuthoringPoints(3, 8, knots, controls).size(), 3);
        QVERIFY(cadSplineAuthoringPoints(3, 4, knots, controls).isEmpty());
        QList<Vec3> moved = controls;
        moved[1].x += 1e-3;
        QVERIFY(cadSplineAuthoringPoints(3, 8, knots, moved).isEmpty());

        DxfPairList p{{0, "SPLINE"}, {70, "8"}, {71, "3"}};
        for (double k : knots)
            p += DxfPairList{{40, QString::number(k)}};
        for (const Vec3& c : moved)
            p += DxfPairList{{10, QString::number(c.x, 'g', 17)}, {20, QString::number(c.y, 'g', 17)}};
        QCOMPARE(readEntities(p).openGeometries.first().vertices.size(), 7);
        // One fit point with many control points stores nothing.
        QVERIFY(all(readEntities(p + DxfPairList{{11, "1"}, {21, "1"}})).isEmpty());
    }

    // A "nan", "inf" or absurd number makes the entity unparsable; it is never converted.
    void corruptNumbersSkipTheEntity_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("value");
        for (const char* v : {"nan", "inf", "-inf", "1e300", "1e400"}) {
            QTest::addRow("line %s", v) << "LINE" << 10 << v;
            QTest::addRow("circle radius %s", v) << "CIRCLE" << 40 << v;
            QTest::addRow("lwpolyline bulge %s", v) << "LWPOLYLINE" << 42 << v;
            QTest::addRow("text height %s", v) << "TEXT" << 40 << v;
            QTest::addRow("mtext x %s", v) << "MTEXT" << 10 << v;
            QTest::addRow("point z %s", v) << "POINT" << 30 << v;
            QTest::addRow("leader point %s", v) << "LEADER" << 20 << v;
            QTest::addRow("hatch vertex %s", v) << "HATCH" << 20 << v;
        }
    }
    void corruptNumbersSkipTheEntity()
    {
        QFETCH(QString, kind);
        QFETCH(int, code);
        QFETCH(QString, value);
        DxfPairList good;
        if (kind == "LINE")
            good = {{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}};
        else if (kind == "CIRCLE")
            good = {{0, "CIRCLE"}, {10, "0"}, {20, "0"}, {40, "1"}};
        else if (kind == "LWPOLYLINE")
            good = {{0, "LWPOLYLINE"}, {10, "0"}, {20, "0"}, {42, "0"}, {10, "1"}, {20, "1"}};
        else if (kind == "TEXT")
            good = {{0, "TEXT"}, {1, "abc"}, {40, "2"}};
        else if (kind == "MTEXT")
            good = {{0, "MTEXT"}, {1, "abc"}, {10, "2"}};
        else if (kind == "POINT")
            good = {{0, "POINT"}, {10, "1"}, {30, "0"}};
        else if (kind == "LEADER")
            good = {{0, "LEADER"}, {10, "0"}, {20, "0"}, {10, "5"}, {20, "5"}};
        else
            good = hatch({{70, "1"}});
        const ReadResult ok = readEntities(good);
        QCOMPARE(all(ok).size() + ok.texts.size(), qsizetype(1));
        DxfPairList bad = good;
        for (auto& p : bad)
            if (p.first == code) {
                p.second = value;
                break;
            }
        const ReadResult r = readEntities(bad + DxfPairList{{0, "POINT"}, {10, "9"}});
        // Only the trailing point remains.
        QCOMPARE(all(r).size() + r.texts.size(), qsizetype(1));
        QCOMPARE(all(r).first().entityType, QStringLiteral("POINT"));
    }

    void hatchForms()
    {
        ReadResult r = readEntities(hatch({{2, "SOLID"}, {70, "1"}}));
        auto g = r.polygonsByLayer.value("H").value(0);
        QCOMPARE(g.vertices.size(), 4);
        QVERIFY(g.solidFill);
        QCOMPARE(g.hatchPattern, QStringLiteral("SOLID"));
        const QJsonObject path = g.hatch.value("paths").toArray().first().toObject();
        QVERIFY(path.value("closed").toBool());
        QCOMPARE(path.value("vertices").toArray().size(), 4);
        QVERIFY(all(readEntities(hatch({{70, "0"}}))).isEmpty());
        r = readEntities(hatch({{2, "ANSI31"}, {70, "0"}},
                               {{78, "1"}, {53, "45"}, {43, "0"}, {44, "0"}, {45, "-2.2"},
                                {46, "2.2"}, {79, "0"}}));
        const QJsonArray lines = all(r).first().hatch.value("lines").toArray();
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().toObject().value("dashes").toArray().isEmpty());
        QVERIFY(all(readEntities(hatch({{70, "1"}}, {{450, "1"}}))).isEmpty());
        QCOMPARE(all(readEntities(hatch({{70, "1"}}, {{450, "0"}}))).size(), 1);
        QVERIFY(all(readEntities(hatch({{70, "1"}, {210, "0.1"}, {230, "0.995"}}))).isEmpty());
        r = readEntities(hatch({{70, "1"}, {230, "-1"}}));
        QCOMPARE(all(r).first().hatch.value("paths").toArray().first().toObject()
                     .value("vertices").toArray().at(1).toArray().at(0).toDouble(), -10.0);
        // Transparency.
        r = readEntities(hatch({{70, "1"}, {440, QString::number(0x0200007F)}}));
        QCOMPARE(all(r).first().fillAlpha, 127);
        QCOMPARE(all(readEntities(hatch({{70, "1"}, {440, "0"}}))).first().fillAlpha, -1);
        QCOMPARE(all(readEntities(hatch({{70, "1"}, {440, "200"}}))).first().fillAlpha, 200);
    }

    void hatchEdgesAndBounds()
    {
        const DxfPairList arcPath{{0, "HATCH"}, {70, "1"}, {91, "1"}, {92, "0"}, {93, "2"},
                                  {72, "2"}, {10, "0"}, {20, "0"}, {40, "5"}, {50, "0"},
                                  {51, "90"}, {73, "0"},
                                  {72, "3"}, {10, "0"}, {20, "0"}, {11, "4"}, {21, "0"},
                                  {40, "0.5"}, {50, "45"}, {51, "405"}, {73, "1"}};
        const QString arcText = dxfText(arcPath);
        const QList<GroupPair> pairs = tokenize(arcText);
        const QJsonObject h = DxfHatch::parse(pairs, 1, int(pairs.size()));
        const QJsonArray edges = h.value("paths").toArray().first().toObject().value("edges").toArray();
        QCOMPARE(edges.at(0).toObject().value("end_angle").toDouble(), -90.0);
        QVERIFY(!edges.at(0).toObject().value("ccw").toBool());
        QCOMPARE(edges.at(1).toObject().value("start_angle").toDouble(),
                 std::atan2(2.0, 1.0) * 180 / M_PI);
        QVERIFY(std::abs(edges.at(1).toObject().value("end_angle").toDouble()
                         - (360 + std::atan2(2.0, 1.0) * 180 / M_PI)) < 1e-9);
        // A spline edge, a count beyond the range and a short source block reject the hatch.
        DxfPairList spline = arcPath;
        spline[5].second = "4";
        const QString splineText = dxfText(spline);
        QVERIFY(DxfHatch::parse(tokenize(splineText), 1, 20).isEmpty());
        const QString fiveText = dxfText({{0, "HATCH"}, {70, "1"}, {91, "5"}});
        const QList<GroupPair> five = tokenize(fiveText);
        QVERIFY(DxfHatch::parse(five, 1, int(five.size())).isEmpty());
        const QString hugeText = dxfText({{0, "HATCH"}, {70, "1"}, {91, "1e300"}, {92, "2"}});
        const QList<GroupPair> huge = tokenize(hugeText);
        QVERIFY(DxfHatch::parse(huge, 1, int(huge.size())).isEmpty());
        QVERIFY(all(readEntities(hatch({{70, "1"}}, {{97, "2"}, {330, "1A"}, {92, "1"}})))
                    .isEmpty());
    }

    void textDecorationAndStyles()
    {
        QVERIFY(cadTextDecorationFromCodes("%%uAbc%%u", false).underline);
        QVERIFY(!cadTextDecorationFromCodes("%%uAbc%%u d", false).underline);
        const auto both = cadTextDecorationFromCodes("%%u%%oAbc", false);
        QVERIFY(both.underline && both.overline);
        QVERIFY(cadTextDecorationFromCodes("{\\LAbc}", true).underline);
        QVERIFY(!cadTextDecorationFromCodes("{\\LAbc} d", true).underline);
        QCOMPARE(cadTextDecorationFromCodes("\\T1.5;Abc", true).tracking, 1.5);
        QCOMPARE(cadTextDecorationFromCodes("\\T9;Abc", true).tracking, 4.0);
        QCOMPARE(cadTextDecorationFromCodes("\\T1.5;Ab\\T1;c", true).tracking, 1.0);

        const DxfPairList styles{{0, "TABLE"}, {2, "STYLE"}, {0, "STYLE"}, {2, "Standard"},
                                 {3, "txt"}, {0, "ENDTAB"}};
        ReadResult r = readEntities({{0, "TEXT"}, {1, "A"}, {40, "2.5"}, {370, "50"},
                                     {0, "TEXT"}, {1, "B"}, {40, "10"}, {370, "50"},
                                     {0, "TEXT"}, {1, ""}},
                                    styles);
        QCOMPARE(r.texts.size(), 2);
        QVERIFY(r.texts.at(0).bold);
        QVERIFY(!r.texts.at(1).bold);
        QCOMPARE(r.texts.at(0).fontFile, QStringLiteral("txt.shx"));
        QCOMPARE(r.texts.at(0).layer, QString());
        QCOMPARE(r.texts.at(0).styleName, QStringLiteral("Standard"));
    }

    void mtextCodes()
    {
        auto one = [](const DxfPairList& extra) {
            DxfPairList p{{0, "MTEXT"}};
            p += extra;
            const ReadResult r = readEntities(p);
            return r.texts.value(0);
        };
        auto t = one({{1, "\\fArial|b1|i0|c0|p34;Title"}});
        QCOMPARE(t.text, QStringLiteral("Title"));
        QCOMPARE(t.fontFamily, QStringLiteral("Arial"));
        QVERIFY(t.bold && !t.italic);
        t = one({{1, "\\fromans.shx|b0;Text"}});
        QCOMPARE(t.fontFile, QStringLiteral("romans.shx"));
        QVERIFY(t.bigFontFile.isEmpty());
        QCOMPARE(one({{1, "\\W0.8;abc"}}).inlineWidthFactor, 0.8);
        QCOMPARE(one({{1, "\\W0.01;abc"}}).inlineWidthFactor, 1.0);
        QVERIFY(readEntities({{0, "MTEXT"}, {1, "\\P\\P"}}).texts.isEmpty());
        QCOMPARE(one({{1, "\\pxql;A\\PB"}}).paragraphAlignments, (QList<int>{1, 1}));
        QCOMPARE(one({{1, "A\\P\\pxqc;B"}}).paragraphAlignments, (QList<int>{0, 2}));
        QVERIFY(one({{1, "A\\PB"}}).paragraphAlignments.isEmpty());
        QCOMPARE(one({{1, "\\P\\pxqr;B"}}).paragraphAlignments, (QList<int>{3}));
        QCOMPARE(one({{1, "\\pxi-2,l0,r0,ql;A\\P\\pxi-2,l0,r0,ql;B"}}).paragraphIndents,
                 (QList<double>{-2, -2}));
        QVERIFY(one({{1, "\\pxi-2,l0,r0,ql;A\\PB"}}).paragraphIndents.isEmpty());
        QCOMPARE(one({{1, "A"}, {11, "0"}, {21, "1"}}).rotation, 90.0);
        t = one({{1, "A"}, {90, "1"}, {63, "3"}, {101, "Embedded Object"}, {90, "2"}, {63, "4"}});
        QCOMPARE(t.backgroundFlags, 1);
        QCOMPARE(t.backgroundColorAci, 3);
        QCOMPARE(one({{1, "A"}, {3, "B"}}).text, QStringLiteral("AB"));
    }

    void leaders()
    {
        const DxfPairList dimstyle{{0, "TABLE"}, {2, "DIMSTYLE"}, {0, "DIMSTYLE"}, {2, "DS"},
                                   {41, "2.0"}, {40, "1.5"}, {0, "ENDTAB"}};
        const DxfPairList leader{{0, "LEADER"}, {8, "D"}, {3, "DS"}, {71, "1"}, {10, "0"}, {20, "0"},
                                 {10, "10"}, {20, "5"}, {10, "20"}, {20, "5"}};
        ReadResult r = readEntities(leader, dimstyle);
        QCOMPARE(r.openGeometries.size(), 1);
        QJsonObject j = r.openGeometries.first().leader;
        QCOMPARE(j.value("branches").toArray().first().toObject().value("points").toArray().size(), 3);
        QVERIFY(j.value("arrow").toBool());
        QCOMPARE(j.value("arrow_size").toDouble(), 3.0);
        QCOMPARE(j.value("text_pos").toArray().at(0).toDouble(), 20.0);
        QCOMPARE(j.value("content_type").toInt(), 0);
        QCOMPARE(r.openGeometries.first().vertices.size(), 3);
        r = readEntities(leader + DxfPairList{{1001, "ACAD"}, {1070, "41"}, {1040, "4.0"}}, dimstyle);
        QCOMPARE(r.openGeometries.first().leader.value("arrow_size").toDouble(), 6.0);
        QVERIFY(readEntities({{0, "LEADER"}, {10, "0"}, {20, "0"}}).openGeometries.isEmpty());
        r = readEntities({{0, "LEADER"}, {72, "1"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"}});
        QCOMPARE(r.openGeometries.first().leader.value("unsupported").toString(),
                 QStringLiteral("Directriz spline"));

        const DxfPairList ml{{0, "MULTILEADER"}, {300, "CONTEXT_DATA{"}, {41, "3"},
                             {42, "1.5707963"}, {10, "8"}, {20, "8"}, {12, "9"}, {22, "9"},
                             {304, "\\fArial|b1|i1|c0|p34;Nota\\PSegunda"},
                             {90, QString::number(int(0xC3000007))},
                             {302, "LEADER{"}, {10, "5"}, {20, "5"}, {11, "1"}, {21, "0"},
                             {40, "2"}, {304, "LEADER_LINE{"}, {10, "0"}, {20, "0"},
                             {305, "}"}, {303, "}"}, {301, "}"},
                             {91, QString::number(int(0xC3000005))}};
        r = readEntities(ml);
        const auto g = r.openGeometries.first();
        j = g.leader;
        QCOMPARE(j.value("branches").toArray().first().toObject().value("points").toArray(),
                 (QJsonArray{QJsonArray{0, 0}, QJsonArray{5, 5}, QJsonArray{7, 5}}));
        QVERIFY(j.value("branches").toArray().first().toObject().value("dogleg").toBool());
        QCOMPARE(j.value("text_pos").toArray().at(0).toDouble(), 9.0);
        QVERIFY(std::abs(j.value("text_rotation").toDouble() - 90) < 1e-5);
        QCOMPARE(j.value("text").toString(), QStringLiteral("Nota\nSegunda"));
        QVERIFY(j.value("bold").toBool() && j.value("italic").toBool());
        QCOMPARE(j.value("text_color").toString(), QStringLiteral("#000000"));
        QCOMPARE(j.value("text_color_aci").toInt(), 7);
        QCOMPARE(g.colorAci, 5);
        r = readEntities(ml + DxfPairList{{291, "0"}});
        QCOMPARE(r.openGeometries.first().leader.value("branches").toArray().first().toObject()
                     .value("points").toArray().size(), 2);
    }

    // Leaders find their arrow sizes in one table gathered once per read.
    void dimensionStylesGatheredOncePerRead()
    {
        DxfPairList body;
        for (int i = 0; i < 50; ++i)
            body += DxfPairList{{0, "LEADER"}, {3, "DS"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "1"}};
        const QString text = dxfText({{0, "DIMSTYLE"}, {2, "DS"}, {41, "3"}}) + dxfEntities(body);
        const QList<GroupPair> pairs = tokenize(text);
        StyleMap styles;
        EntityContext context(pairs, styles);
        ReadResult result;
        int index = 0;
        parseEntities(pairs, index, context, result, ReadOptions());
        QCOMPARE(result.openGeometries.size(), 50);
        QCOMPARE(result.openGeometries.last().leader.value("arrow_size").toDouble(), 3.0);
        QCOMPARE(context.dimStyleScans(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDxfEntities)
#include "tst_dxfentities.moc"
