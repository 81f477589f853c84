#include "dxf/dwg/dwgpostprocess.h"

#include <QtTest>

#include <chrono>
#include <cmath>

using namespace Corva;

namespace {

LineEntity memberLine(uint64_t owner, double x1, double y1, double x2, double y2)
{
    LineEntity l;
    l.blockOwned = true;
    l.ownerHandle = owner;
    l.start = {x1, y1, 0};
    l.end = {x2, y2, 0};
    return l;
}

InsertEntity reference(uint64_t block, uint64_t owner, double x, double y)
{
    InsertEntity r;
    r.blockHandle = block;
    r.blockOwned = owner != 0;
    r.ownerHandle = owner;
    r.insertion = {x, y, 0};
    r.handle = 0x9000 + block * 16 + static_cast<uint64_t>(x);
    return r;
}

size_t modelLines(const DwgDrawingLists& l)
{
    size_t n = 0;
    for (const LineEntity& e : l.lines)
        n += e.blockOwned ? 0 : 1;
    return n;
}

} // namespace

class TestDwgBlockExpansion : public QObject
{
    Q_OBJECT

private slots:
    void placesMembersThroughTheReference()
    {
        DwgDrawingLists l;
        l.blockData.blockBasePoints[0xB1] = {10, 5, 0};
        l.lines.push_back(memberLine(0xB1, 10, 5, 20, 5));
        l.blockData.inserts.push_back(reference(0xB1, 0, 100, 100));
        std::vector<LWPolyline> polylines;
        DwgBlockExpander(l, polylines, 1000).run();
        QCOMPARE(l.lines.size(), size_t(2));
        QCOMPARE(l.lines[1].start.x, 100.0);
        QCOMPARE(l.lines[1].start.y, 100.0);
        QCOMPARE(l.lines[1].end.x, 110.0);
        QVERIFY(!l.lines[1].blockOwned);
    }

    void nonUniformScaleTurnsCirclesIntoEllipses()
    {
        DwgDrawingLists l;
        CircleEntity c;
        c.blockOwned = true;
        c.ownerHandle = 0xB1;
        c.radius = 1;
        l.circles.push_back(c);
        InsertEntity r = reference(0xB1, 0, 0, 0);
        r.scale[0] = 2;
        l.blockData.inserts.push_back(r);
        std::vector<LWPolyline> polylines;
        DwgBlockExpander(l, polylines, 1000).run();
        QCOMPARE(l.ellipses.size(), size_t(1));
        QCOMPARE(l.ellipses[0].majorAxis.x, 2.0);
        QCOMPARE(l.ellipses[0].axisRatio, 0.5);
    }

    void selfInsertExpandsOnce()
    {
        // Block B1 holds a line and a reference to itself; without the path check each level
        // would copy the line again down to the depth limit.
        DwgDrawingLists l;
        l.lines.push_back(memberLine(0xB1, 0, 0, 1, 0));
        l.blockData.inserts.push_back(reference(0xB1, 0, 0, 0));
        l.blockData.inserts.push_back(reference(0xB1, 0xB1, 5, 0));
        std::vector<LWPolyline> polylines;
        DwgBlockExpander expander(l, polylines, 1000000);
        expander.run();
        QCOMPARE(modelLines(l), size_t(1));
    }

    void blocksInACycleExpandOnceEach()
    {
        DwgDrawingLists l;
        l.lines.push_back(memberLine(0xB1, 0, 0, 1, 0));
        l.lines.push_back(memberLine(0xB2, 0, 0, 0, 1));
        l.blockData.inserts.push_back(reference(0xB1, 0, 0, 0));
        l.blockData.inserts.push_back(reference(0xB2, 0xB1, 1, 0));
        l.blockData.inserts.push_back(reference(0xB1, 0xB2, 2, 0));
        std::vector<LWPolyline> polylines;
        DwgBlockExpander(l, polylines, 1000000).run();
        QCOMPARE(modelLines(l), size_t(2));
    }

    void deepFanOutStopsAtTheOutputBudget()
    {
        // Nine levels of ten references each would give 10^9 lines.
        DwgDrawingLists l;
        for (uint64_t level = 0; level < 9; ++level)
            for (int k = 0; k < 10; ++k)
                l.blockData.inserts.push_back(reference(0xB0 + level + 1, 0xB0 + level, k, 0));
        l.lines.push_back(memberLine(0xB9, 0, 0, 1, 1));
        l.blockData.inserts.push_back(reference(0xB0, 0, 0, 0));
        std::vector<LWPolyline> polylines;
        DwgBlockExpander expander(l, polylines, 5000);
        const auto start = std::chrono::steady_clock::now();
        expander.run();
        QVERIFY(std::chrono::steady_clock::now() - start < std::chrono::seconds(10));
        QVERIFY(expander.budgetReached());
        QVERIFY(modelLines(l) <= 5000);
        QVERIFY(modelLines(l) > 100);
    }

    void inheritsLayerColourAndLineweightByBlock()
    {
        DwgDrawingLists l;
        l.layerNamesByHandle[0x10] = "0";
        l.layerNamesByHandle[0x11] = "Muros";
        LineEntity byBlock = memberLine(0xB1, 0, 0, 1, 0);
        byBlock.layerHandle = 0x10;
        byBlock.colorIndex = 0;
        byBlock.lineweight = -2;
        LineEntity own = memberLine(0xB1, 0, 0, 2, 0);
        own.layerHandle = 0x11;
        own.colorIndex = 256;
        l.lines.push_back(byBlock);
        l.lines.push_back(own);
        InsertEntity r = reference(0xB1, 0, 0, 0);
        r.layerHandle = 0x2A;
        r.colorIndex = 3;
        r.lineweight = 50;
        l.blockData.inserts.push_back(r);
        std::vector<LWPolyline> polylines;
        DwgBlockExpander(l, polylines, 1000).run();
        QCOMPARE(l.lines.size(), size_t(4));
        QCOMPARE(qulonglong(l.lines[2].layerHandle), 0x2AULL);
        QCOMPARE(l.lines[2].colorIndex, 3);
        QCOMPARE(l.lines[2].lineweight, 50);
        QCOMPARE(qulonglong(l.lines[3].layerHandle), 0x11ULL);
        QCOMPARE(l.lines[3].colorIndex, 256);
    }

    void ocsMirrorsUpsideDownPolylines()
    {
        std::vector<LWPolyline> polylines(1);
        polylines[0].extrusion = {0, 0, -1};
        polylines[0].vertices = {{1, 2, 0.5, 0, 0}, {3, 2, 0, 0, 0}};
        std::vector<CircleEntity> circles(1);
        circles[0].center = {3, 4, 0};
        circles[0].radius = 1;
        circles[0].extrusion = {0, 0, -1};
        std::vector<ArcEntity> arcs;
        std::vector<TextEntity> texts;
        std::vector<HatchEntity> hatches;
        std::vector<EllipseEntity> ellipses;
        dwgApplyOcsToWcs(polylines, circles, arcs, texts, hatches, ellipses);
        QCOMPARE(polylines[0].vertices[0].x, -1.0);
        QCOMPARE(polylines[0].vertices[0].bulge, -0.5);
        QCOMPARE(polylines[0].extrusion.z, 1.0);
        QCOMPARE(circles[0].center.x, -3.0);
        QCOMPARE(circles[0].center.y, 4.0);
    }

    void blockDefinitionsLeaveOnlyWhenSomethingIsInModelSpace()
    {
        DwgDrawingLists onlyBlocks;
        onlyBlocks.lines.push_back(memberLine(0xB1, 0, 0, 1, 0));
        std::vector<LWPolyline> none;
        finishDwgDrawing(onlyBlocks, none);
        QCOMPARE(onlyBlocks.lines.size(), size_t(1));

        DwgDrawingLists mixed;
        mixed.lines.push_back(memberLine(0xB1, 0, 0, 1, 0));
        LineEntity model;
        model.end = {5, 5, 0};
        mixed.lines.push_back(model);
        std::vector<LWPolyline> none2;
        finishDwgDrawing(mixed, none2);
        QCOMPARE(mixed.lines.size(), size_t(1));
        QVERIFY(!mixed.lines[0].blockOwned);
    }
};

QTEST_GUILESS_MAIN(TestDwgBlockExpansion)
#include "tst_dwgblockexpansion.moc"
