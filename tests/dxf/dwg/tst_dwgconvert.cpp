#include "dxf/dwg/dwgconvert.h"

#include <QtTest>

using namespace Corva;

namespace {

LWPolyline square(uint64_t handle, bool closed, int vertices = 4)
{
    LWPolyline p;
    p.handle = handle;
    p.layer = "LOTES";
    p.closed = closed;
    const double xy[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int i = 0; i < vertices; ++i)
        p.vertices.push_back({xy[i][0], xy[i][1], 0, 0, 0});
    return p;
}

} // namespace

class TestDwgConvert : public QObject
{
    Q_OBJECT

private slots:
    void polylineWidth_data()
    {
        QTest::addColumn<double>("constant");
        QTest::addColumn<double>("lastEnd");
        QTest::addColumn<double>("expected");
        QTest::newRow("uniform vertex widths") << 0.0 << 0.5 << 0.5;
        QTest::newRow("one differs") << 0.0 << 0.6 << 0.0;
        QTest::newRow("constant wins") << 2.0 << 0.6 << 2.0;
    }
    void polylineWidth()
    {
        QFETCH(double, constant);
        QFETCH(double, lastEnd);
        QFETCH(double, expected);
        LWPolyline p = square(0x10, true);
        p.constantWidth = constant;
        for (Vertex2D& v : p.vertices)
            v.startWidth = v.endWidth = 0.5;
        p.vertices.back().endWidth = lastEnd;
        QCOMPARE(lwpolyToPolygon(p).constantWidth, expected);
    }

    void baseGeometryOrderClosingAndByLayer()
    {
        DwgCollectedEntities en;
        DwgLayerRecordInfo lotes;
        lotes.colorIndex = -3; // off
        lotes.linetype = "DASHED";
        en.layers["LOTES"] = lotes;
        DwgLayerRecordInfo verde;
        verde.hasTrueColor = true;
        verde.trueColor = 0x00FF00;
        en.layers["VERDE"] = verde;

        en.lwPolylines.push_back(square(0x2A, true));
        en.lwPolylines.push_back(square(0x30, true, 2)); // closed but two vertices: open list
        LineEntity line;
        line.handle = 0x1F;
        line.layer = "VERDE";
        line.linetype = "bylayer";
        line.end = {3, 4, 0};
        en.lines.push_back(line);
        LineEntity same = line;
        same.handle = 0x2A; // same handle as the polyline: kinds keep their order
        same.linetype = "ByBlock";
        en.lines.push_back(same);
        EllipseEntity full;
        full.handle = 0x40;
        full.majorAxis = {2, 0, 0};
        full.axisRatio = 0.5;
        full.endParameter = 6.2831853;
        EllipseEntity open = full;
        open.handle = 0x41;
        open.endParameter = 3.14;
        en.ellipses = {full, open};
        SplineEntity spline;
        spline.handle = 0x50;
        spline.controlPoints.assign(5, Point3D{1, 1, 0});
        spline.fitPoints.assign(3, Point3D{2, 2, 0});
        en.splines.push_back(spline);
        HatchEntity hatch;
        hatch.handle = 0x60;
        hatch.paths.resize(2);
        hatch.paths[0].vertices.resize(2);
        hatch.paths[1].vertices = {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {0, 1, 0, 0, 0}};
        en.hatches.push_back(hatch);
        HatchEntity pattern = hatch;
        pattern.handle = 0x61;
        pattern.solidFill = false;
        en.hatches.push_back(pattern);

        const DxfBridge::ReadResult r = convertCollectedToBaseGeometry(en, DwgBaseGeometrySwitches{true, false, true, false});
        QVERIFY(r.ok);
        const QList<DxfBridge::DxfPolygon> closed = r.polygonsByLayer.value(QStringLiteral("LOTES"));
        QCOMPARE(closed.size(), 1);
        QCOMPARE(closed[0].colorAci, -3);          // ByLayer from a layer that is off
        QCOMPARE(closed[0].linetype, QStringLiteral("DASHED"));
        QStringList order;
        for (const DxfBridge::DxfPolygon& p : r.openGeometries)
            order << p.entityType + u':' + p.handle;
        QCOMPARE(order, QStringList({QStringLiteral("LINE:1f"), QStringLiteral("LINE:2a"), QStringLiteral("LWPOLYLINE:30"),
                                     QStringLiteral("ELLIPSE:41"), QStringLiteral("SPLINE:50")}));
        const DxfBridge::DxfPolygon& green = r.openGeometries[0];
        QCOMPARE(green.trueColor, 0x00FF00);
        QCOMPARE(green.colorAci, 256);
        QCOMPARE(green.linetype, QStringLiteral("Continuous"));
        QCOMPARE(r.openGeometries[1].linetype, QStringLiteral("ByBlock"));
        QCOMPARE(r.openGeometries[4].vertices.size(), 3); // fit points before control points
        int ellipsesClosed = 0, hatches = 0;
        for (auto it = r.polygonsByLayer.cbegin(); it != r.polygonsByLayer.cend(); ++it)
            for (const DxfBridge::DxfPolygon& p : it.value()) {
                ellipsesClosed += p.entityType == QLatin1String("ELLIPSE");
                if (p.entityType == QLatin1String("HATCH")) {
                    ++hatches;
                    QCOMPARE(p.vertices.size(), 4); // the first path with more than two vertices
                }
            }
        QCOMPARE(ellipsesClosed, 1);
        QCOMPARE(hatches, 1);
        // Numbered in handle order: the line 0x1F first, the hatch 0x60 last.
        QCOMPARE(r.openGeometries[0].order, 0);
        QCOMPARE(r.nextOrder, 8);
    }

    void textsTakeTheirStyleAndMTextLosesItsCodes()
    {
        DwgCollectedEntities en;
        DxfTextStyleRecord style;
        style.name = "Titulos";
        style.fontFile = "arialbd.ttf";
        en.textStyles.push_back(style);
        TextEntity t;
        t.handle = 0x20;
        t.value = "Lote 1";
        t.styleName = "Titulos";
        t.height = 2;
        t.rotation = 3.141592653589793 / 2;
        en.texts.push_back(t);
        MTextEntity m;
        m.handle = 0x10;
        m.contents = "{\\fArial|b0;Manzana\\PA}";
        m.height = 1;
        m.xAxisDirection = {0, 1, 0};
        en.mtexts.push_back(m);
        MTextEntity codesOnly = m;
        codesOnly.handle = 0x11;
        codesOnly.contents = "{\\H2;}";
        en.mtexts.push_back(codesOnly);
        const DxfBridge::ReadResult r = convertCollectedToBaseGeometry(en, DwgBaseGeometrySwitches{true, true, true, false});
        QCOMPARE(r.texts.size(), 2);
        QCOMPARE(r.texts[0].entityType, QStringLiteral("MTEXT")); // handle 0x10 first
        QCOMPARE(r.texts[0].text, QStringLiteral("Manzana\nA"));
        QCOMPARE(r.texts[0].rotation, 90.0);
        QCOMPARE(r.texts[1].rotation, 90.0);
        QVERIFY(r.texts[1].bold); // guessed from the font file
        QVERIFY(!r.texts[1].fontFamily.isEmpty());
        QCOMPARE(r.texts[0].order, 0); // no geometry: texts are numbered from 0, in handle order
        QCOMPARE(r.texts[1].order, 1);
    }
};

QTEST_GUILESS_MAIN(TestDwgConvert)
#include "tst_dwgconvert.moc"
