#include "dwgbitwriter.h"
#include "dxf/dwg/dwgobjects.h"
#include "dxf/dwg/dwgparserr2004plus.h"
#include "dxf/dwg/dwgpostprocess.h"

#include <QtTest>

#include <chrono>

using namespace Corva;
using DwgTest::BitWriter;
using DwgTest::R2000Entity;

namespace {

DwgVersionFlags r2000()
{
    return DwgVersionFlags::fromVersion("AC1015");
}

std::vector<uint8_t> lineObject(uint64_t handle, double x1, double y1, double x2, double y2)
{
    R2000Entity e;
    e.type = 19;
    e.handle = handle;
    return DwgTest::buildR2000Entity(
        e,
        [&](BitWriter& w) {
            w.B(1); // z is zero
            w.RD(x1);
            w.DDfull(x2);
            w.RD(y1);
            w.DDfull(y2);
            w.B(1); // no thickness
            w.B(1); // default extrusion
        },
        [](BitWriter&) {});
}

std::vector<uint8_t> lwpolylineObject(uint64_t handle, uint32_t declaredCount, int actual)
{
    R2000Entity e;
    e.type = 77;
    e.handle = handle;
    return DwgTest::buildR2000Entity(
        e,
        [&](BitWriter& w) {
            w.BS(512); // closed
            w.BL(declaredCount);
            for (int i = 0; i < actual; ++i) {
                if (i == 0) {
                    w.RD(10.0);
                    w.RD(20.0);
                } else {
                    w.DDfull(10.0 + 5 * i);
                    w.DDfull(20.0 + 3 * (i % 2));
                }
            }
        },
        [](BitWriter&) {});
}

std::vector<uint8_t> polyline2dObject(uint64_t handle)
{
    R2000Entity e;
    e.type = 15;
    e.handle = handle;
    return DwgTest::buildR2000Entity(
        e,
        [](BitWriter& w) {
            w.BS(1); // closed
            w.BS(0);
            w.BD(0);
            w.BD(0);
            w.B(1);
            w.BD(0);
            w.B(1);
        },
        [](BitWriter&) {});
}

std::vector<uint8_t> vertex2dObject(uint64_t handle, uint64_t owner, double x, double y)
{
    R2000Entity e;
    e.type = 10;
    e.handle = handle;
    e.entmode = 0;
    e.owner = owner;
    return DwgTest::buildR2000Entity(
        e,
        [&](BitWriter& w) {
            w.RC(0);
            w.BD(x);
            w.BD(y);
            w.BD(0);
        },
        [](BitWriter&) {});
}

// Objects placed one after another; the map lists each at its offset.
struct Buffer
{
    std::vector<uint8_t> bytes;
    std::vector<DwgObjectMapEntry> map;

    void add(const std::vector<uint8_t>& object, uint64_t handle)
    {
        map.push_back({handle, bytes.size()});
        bytes.insert(bytes.end(), object.begin(), object.end());
    }
};

} // namespace

class TestDwgObjectWalk : public QObject
{
    Q_OBJECT

private slots:
    void mtextBackground_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("flags");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("expectedFlags");
        QTest::addColumn<double>("expectedScale");
        QTest::addColumn<int>("expectedColour");
        QTest::addColumn<bool>("consumed");
        QTest::newRow("fill, 2004") << "AC1018" << 1 << 1.5 << 1 << 1.5 << 5 << true;
        QTest::newRow("text frame 16, 2013") << "AC1027" << 16 << 1.5 << 16 << 0.0 << 0 << true;
        QTest::newRow("text frame 16, 2018") << "AC1032" << 16 << 1.5 << 16 << 1.5 << 5 << true;
        QTest::newRow("flags beyond 31") << "AC1032" << 40 << 1.5 << 0 << 0.0 << 0 << false;
        QTest::newRow("absurd scale") << "AC1018" << 1 << 20.0 << 0 << 20.0 << 5 << false;
    }
    void mtextBackground()
    {
        QFETCH(QString, version);
        QFETCH(int, flags);
        QFETCH(double, scale);
        QFETCH(int, expectedFlags);
        QFETCH(double, expectedScale);
        QFETCH(int, expectedColour);
        QFETCH(bool, consumed);
        BitWriter w;
        w.BL(static_cast<uint32_t>(flags));
        w.BD(scale);
        w.BS(5);
        w.BL(0xC3000005u);
        w.RC(0);
        w.BL(0); // transparency
        const uint64_t end = w.bitPos;
        w.BS(77); // what follows the background
        w.alignToByte();
        const DwgVersionFlags vf = DwgVersionFlags::fromVersion(version.toStdString());
        BitReader r(w.bytes.data(), w.bytes.size());
        MTextEntity m;
        readDwgMTextBackground(r, vf, m);
        QCOMPARE(m.backgroundFlags, expectedFlags);
        QCOMPARE(m.backgroundScale, expectedScale);
        QCOMPARE(m.backgroundColorIndex, expectedColour);
        if (consumed && (flags & 1 || (vf.r2018 && flags > 15)))
            QCOMPARE(r.bitPos, end);
        if (!consumed)
            QCOMPARE(r.bitPos, uint64_t(0));
    }

    void attributeFlags_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("attributeType");
        QTest::addColumn<int>("expected");
        QTest::newRow("2000") << "AC1015" << -1 << 1;
        QTest::newRow("2010") << "AC1024" << -1 << 1;
        QTest::newRow("2018 single line") << "AC1032" << 1 << 1;
        QTest::newRow("2018 multi-line") << "AC1032" << 2 << 0;
    }
    void attributeFlags()
    {
        QFETCH(QString, version);
        QFETCH(int, attributeType);
        QFETCH(int, expected);
        const DwgVersionFlags vf = DwgVersionFlags::fromVersion(version.toStdString());
        BitWriter w;
        if (vf.r2010)
            w.RC(0); // attribute version
        if (attributeType >= 0)
            w.RC(static_cast<uint8_t>(attributeType));
        if (!vf.r2007)
            w.TV("LOTE");
        w.BS(0);
        w.RC(1); // invisible
        w.alignToByte();
        BitReader r(w.bytes.data(), w.bytes.size());
        QCOMPARE(int(readDwgAttributeFlags(r, vf)), expected);
    }

    void scanWithoutAMapFindsEachObjectOnce()
    {
        // Objects with junk between them and one object stored twice; no map.
        std::vector<uint8_t> bytes = {0xFF, 0x13, 0x00, 0x7A};
        auto append = [&bytes](const std::vector<uint8_t>& o) { bytes.insert(bytes.end(), o.begin(), o.end()); };
        append(lineObject(0x41, 1.5, 2.5, 101.5, 52.5));
        bytes.insert(bytes.end(), {0x01, 0x02, 0x03});
        append(lwpolylineObject(0x42, 4, 4));
        append(lineObject(0x43, 10, 10, 20, 20));
        append(lineObject(0x41, 1.5, 2.5, 101.5, 52.5));
        bytes.insert(bytes.end(), 5, 0);
        DwgDrawingLists lists;
        std::vector<LWPolyline> result;
        DwgObjectWalker walker(lists, result, DwgReadOptions{}, r2000(), DwgReadLimits{});
        walker.scan(bytes.data(), bytes.size());
        QCOMPARE(lists.lines.size(), size_t(2));
        QCOMPARE(qulonglong(lists.lines[0].handle), 0x41ULL);
        QCOMPARE(qulonglong(lists.lines[1].handle), 0x43ULL);
        QCOMPARE(result.size(), size_t(1));
        QCOMPARE(result[0].vertices.size(), size_t(4));
    }

    void scanOfForgedBytesIsBounded()
    {
        // Every fourth byte starts a 256-byte LINE object: each start is framed once, objects
        // are skipped whole and the decoded bytes are budgeted.
        std::vector<uint8_t> bytes(1 << 20);
        for (size_t i = 0; i < bytes.size(); i += 4) {
            bytes[i] = 0x00;
            bytes[i + 1] = 0x01;
            bytes[i + 2] = 0x44;
            bytes[i + 3] = 0xC0;
        }
        DwgDrawingLists lists;
        std::vector<LWPolyline> result;
        DwgReadLimits limits;
        DwgObjectWalker walker(lists, result, DwgReadOptions{}, r2000(), limits);
        const auto start = std::chrono::steady_clock::now();
        walker.scan(bytes.data(), bytes.size());
        QVERIFY(std::chrono::steady_clock::now() - start < std::chrono::seconds(10));
        walker.scan(nullptr, 10);
        walker.scan(bytes.data(), 0);
        DwgReadOptions countOnly;
        countOnly.countOnly = true;
        DwgDrawingLists counted;
        DwgObjectWalker counter(counted, result, countOnly, r2000(), limits);
        counter.scan(bytes.data(), bytes.size());
        // One object per 256 + 2 bytes of framing, never one per byte.
        QVERIFY(counted.counts.geometryCount > 0);
        QVERIFY(counted.counts.geometryCount <= int(bytes.size() / 258 + 1));
    }

    void parserScansTheObjectsSection()
    {
        std::vector<uint8_t> objects = lineObject(0x41, 1.5, 2.5, 101.5, 52.5);
        DwgParserR2004Plus parser{DwgReadOptions{}};
        parser.flags = r2000();
        std::vector<LWPolyline> result;
        parser.parseObjects(objects, result);
        QCOMPARE(parser.lines.size(), size_t(1));
        QCOMPARE(parser.lines[0].end.x, 101.5);
    }

    void decodesALineObject()
    {
        Buffer b;
        b.add(lineObject(0x41, 1.5, 2.5, 101.5, 52.5), 0x41);
        DwgDrawingLists lists;
        std::vector<LWPolyline> result;
        DwgObjectWalker walker(lists, result, DwgReadOptions{}, r2000(), DwgReadLimits{});
        walker.walk(b.bytes.data(), b.bytes.size(), b.map);
        QCOMPARE(lists.lines.size(), size_t(1));
        const LineEntity& l = lists.lines.front();
        QCOMPARE(l.start.x, 1.5);
        QCOMPARE(l.end.y, 52.5);
        QCOMPARE(qulonglong(l.handle), 0x41ULL);
        QCOMPARE(qulonglong(l.layerHandle), 0x10ULL);
        QCOMPARE(l.lineweight, -1);
        QVERIFY(!l.paperSpace && !l.blockOwned);
    }

    void decodesAnR14LineObject()
    {
        // R13/R14 layout: the bit size follows the graphics flag, a by-layer-linetype bit, no
        // linetype, plot-style or lineweight fields, and the points as 3BD.
        auto build = [](uint32_t objBits, uint64_t* dataBits) {
            BitWriter w;
            w.BS(19);
            w.H(0, 0x77);
            w.BS(0);
            w.B(0);
            w.RL(objBits);
            w.BB(2);
            w.BL(0);
            w.B(1); // linetype by layer
            w.B(1); // no links
            w.BS(3);
            w.BD(1.0);
            w.BS(0);
            w.BD(5);
            w.BD(6);
            w.BD(0);
            w.BD(15);
            w.BD(26);
            w.BD(0);
            w.BD(0);   // thickness, long form
            w.BD(0);
            w.BD(0);
            w.BD(1.0); // extrusion, long form
            *dataBits = w.bitPos;
            w.H(3, 0);
            w.H(5, 0x12); // layer
            w.alignToByte();
            return w.bytes;
        };
        const std::vector<uint8_t> object = DwgTest::framedObject(build);
        DwgDrawingLists lists;
        std::vector<LWPolyline> result;
        DwgLegacyFlagScope legacy(true);
        DwgObjectWalker walker(lists, result, DwgReadOptions{}, DwgVersionFlags::fromVersion("AC1014"),
                               DwgReadLimits{});
        QVERIFY(walker.decodeObjectAt(object.data(), object.size(), 0, 0x77));
        QCOMPARE(lists.lines.size(), size_t(1));
        QCOMPARE(lists.lines[0].end.y, 26.0);
        QCOMPARE(lists.lines[0].colorIndex, 3);
        QCOMPARE(qulonglong(lists.lines[0].layerHandle), 0x12ULL);
    }

    void repeatedMapOffsetsAreDecodedOnce()
    {
        Buffer b;
        b.add(lineObject(0x41, 0, 0, 10, 10), 0x41);
        // A forged map naming the same object thousands of times, under other handles too.
        for (int i = 0; i < 5000; ++i)
            b.map.push_back({static_cast<uint64_t>(0x1000 + i), 0});
        b.map.push_back({0x41, 0});
        DwgDrawingLists lists;
        std::vector<LWPolyline> result;
        DwgObjectWalker walker(lists, result, DwgReadOptions{}, r2000(), DwgReadLimits{});
        walker.walk(b.bytes.data(), b.bytes.size(), b.map);
        QCOMPARE(lists.lines.size(), size_t(1));
    }

    void objectMapSkipsNothingValidAndStopsAtAnEmptySection()
    {
        // Two sections: the first holds two entries (handle +1/offset +5, handle +2/offset +7),
        // handles and offsets restart in the second; a size of 2 ends the map.
        std::vector<uint8_t> map = {0x00, 0x06, 0x01, 0x05, 0x02, 0x07, 0xAA, 0xBB,
                                    0x00, 0x04, 0x03, 0x09, 0xAA, 0xBB, 0x00, 0x02, 0x00, 0x00};
        const std::vector<DwgObjectMapEntry> entries = readDwgObjectMap(map.data(), map.size(), 0, map.size());
        QCOMPARE(entries.size(), size_t(3));
        QCOMPARE(qulonglong(entries[1].handle), 3ULL);
        QCOMPARE(qulonglong(entries[1].offset), 12ULL);
        QCOMPARE(qulonglong(entries[2].handle), 3ULL);
        QCOMPARE(qulonglong(entries[2].offset), 9ULL);
    }

    void forgedVertexCountNeverSizesTheList_data()
    {
        QTest::addColumn<uint>("declared");
        QTest::addColumn<int>("actual");
        QTest::newRow("honest") << 4u << 4;
        QTest::newRow("forged huge") << 0x7FFFFFFFu << 4;
        QTest::newRow("forged just above the limit") << 100001u << 3;
    }
    void forgedVertexCountNeverSizesTheList()
    {
        QFETCH(uint, declared);
        QFETCH(int, actual);
        Buffer b;
        const std::vector<uint8_t> object = lwpolylineObject(0x50, declared, actual);
        b.add(object, 0x50);
        DwgDrawingLists lists;
        std::vector<LWPolyline> result;
        DwgObjectWalker walker(lists, result, DwgReadOptions{}, r2000(), DwgReadLimits{});
        walker.walk(b.bytes.data(), b.bytes.size(), b.map);
        if (declared == static_cast<uint>(actual)) {
            QCOMPARE(result.size(), size_t(1));
            QCOMPARE(result[0].vertices.size(), size_t(actual));
            QCOMPARE(result[0].vertices[2].x, 20.0);
            QVERIFY(result[0].closed);
        }
        for (const LWPolyline& p : result)
            QVERIFY(p.vertices.capacity() <= object.size() * 2);
    }

    void forgedObjectSizeIsSkipped()
    {
        std::vector<uint8_t> bytes = {0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00};
        DwgDrawingLists lists;
        std::vector<LWPolyline> result;
        DwgObjectWalker walker(lists, result, DwgReadOptions{}, r2000(), DwgReadLimits{});
        QVERIFY(!walker.decodeObjectAt(bytes.data(), bytes.size(), 0, 1));
        QVERIFY(!walker.decodeObjectAt(bytes.data(), bytes.size(), 100, 1));
    }

    void verticesJoinTheirOwnPolyline()
    {
        // Two 2D polylines; the vertices in the file belong to the second one. They must not go
        // to the first polyline just because its list is empty.
        Buffer b;
        b.add(polyline2dObject(0x200), 0x200);
        b.add(polyline2dObject(0x300), 0x300);
        b.add(vertex2dObject(0x301, 0x300, 1, 1), 0x301);
        b.add(vertex2dObject(0x302, 0x300, 5, 1), 0x302);
        b.add(vertex2dObject(0x303, 0x300, 5, 4), 0x303);
        DwgDrawingLists lists;
        std::vector<LWPolyline> result;
        DwgObjectWalker walker(lists, result, DwgReadOptions{}, r2000(), DwgReadLimits{});
        walker.walk(b.bytes.data(), b.bytes.size(), b.map);
        finishDwgDrawing(lists, result);
        QCOMPARE(lists.polylines.size(), size_t(2));
        QCOMPARE(qulonglong(lists.polylines[0].handle), 0x200ULL);
        QVERIFY(lists.polylines[0].vertices.empty());
        QCOMPARE(lists.polylines[1].vertices.size(), size_t(3));
        QCOMPARE(lists.polylines[1].vertices[2].y, 4.0);
    }

    void workBudgetStopsOverlappingObjects()
    {
        // Every byte offset of a large buffer claims an object of the whole remaining size: the
        // walk stops at its budget instead of decoding gigabytes.
        std::vector<uint8_t> bytes(1 << 16, 0xFF);
        std::vector<DwgObjectMapEntry> map;
        for (uint64_t i = 0; i < bytes.size(); ++i)
            map.push_back({i + 1, i});
        DwgDrawingLists lists;
        std::vector<LWPolyline> result;
        DwgObjectWalker walker(lists, result, DwgReadOptions{}, r2000(), DwgReadLimits{});
        const auto start = std::chrono::steady_clock::now();
        walker.walk(bytes.data(), bytes.size(), map);
        QVERIFY(std::chrono::steady_clock::now() - start < std::chrono::seconds(10));
    }

    void cancelStopsTheWalk()
    {
        Buffer b;
        for (int i = 0; i < 2000; ++i)
            b.add(lineObject(0x100 + i, i, 0, i, 10), 0x100 + i);
        std::atomic<bool> cancel{true};
        DwgReadLimits limits;
        limits.cancel = &cancel;
        DwgDrawingLists lists;
        std::vector<LWPolyline> result;
        DwgObjectWalker walker(lists, result, DwgReadOptions{}, r2000(), limits);
        walker.walk(b.bytes.data(), b.bytes.size(), b.map);
        QVERIFY(walker.cancelled());
        QVERIFY(lists.lines.size() < 2000);
    }
};

QTEST_GUILESS_MAIN(TestDwgObjectWalk)
#include "tst_dwgobjectwalk.moc"
