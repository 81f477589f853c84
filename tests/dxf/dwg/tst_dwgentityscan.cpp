#include "dwgbitwriter.h"
#include "dxf/dwg/dwgentityscan.h"
#include "dxf/dwg/dwgobjects.h"
#include "dxf/dwg/dwgsalvage.h"

#include <QtTest>

#include <chrono>
#include <cstdio>
#include <unistd.h>
#include <limits>

using namespace Corva;
using DwgTest::BitWriter;
using DwgTest::R2000Entity;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Zero bits before and after `body`: zero bits read as BD zeros, so padding offers no plausible
// record of its own.
template <typename Body>
std::vector<uint8_t> padded(int leadingBits, Body body, size_t trailingBytes = 16)
{
    BitWriter w;
    for (int i = 0; i < leadingBits; ++i)
        w.B(0);
    body(w);
    w.alignToByte();
    w.bytes.insert(w.bytes.end(), trailingBytes, 0);
    return w.bytes;
}

void writeR2000Line(BitWriter& w, double x1, double y1, double x2, double y2)
{
    w.B(1);
    w.RD(x1);
    w.DDfull(x2);
    w.RD(y1);
    w.DDfull(y2);
}

void writeR2000Text(BitWriter& w, double x, double y, double height, const std::string& text)
{
    w.RC(0x01 | 0x02 | 0x04 | 0x08 | 0x10); // no elevation, alignment, oblique, rotation, width
    w.RD(x);
    w.RD(y);
    w.B(1); // default extrusion
    w.B(1); // no thickness
    w.RD(height);
    w.TV(text);
}

void writeMText(BitWriter& w, double x, double y, double height, double width, int attachment,
                const std::string& text)
{
    w.BD(x);
    w.BD(y);
    w.BD(0);
    w.BD(0);
    w.BD(0);
    w.BD(1.0); // extrusion
    w.BD(1.0);
    w.BD(0);
    w.BD(0); // x axis
    w.BD(width);
    w.BD(height);
    w.BS(attachment);
    w.BS(1);
    w.BD(height);
    w.BD(width);
    w.TV(text);
}

DwgVersionFlags r2000()
{
    return DwgVersionFlags::fromVersion("AC1015");
}

// The start of an R2000 table record whose name field starts one byte late (a stray byte that
// reads as a 256-byte name), then the 64-flag bit, xref index and xref-dependent bit.
void writeTableHeadNamedOneByteLate(BitWriter& w, int type, uint32_t objBits, uint64_t handle,
                                    const std::string& name)
{
    w.BS(type);
    w.RL(objBits);
    w.H(0, handle);
    w.BS(0);   // no extended data
    w.BL(0);   // reactors
    w.RC(0xC0);
    w.TV(name);
    w.B(0);
    w.BS(0);
    w.B(0);
}

// An R2000 LAYER (handle 0x2A) whose name field starts one byte late: the first reading takes a
// 256-byte name running over the rest of the object; the name "Lindero" is 8 bits further on,
// followed by the frozen flag, lineweight index 7 and `colour`.
std::vector<uint8_t> layerNamedOneByteLate(int colour)
{
    auto build = [colour](uint32_t objBits, uint64_t* dataBits) {
        BitWriter w;
        writeTableHeadNamedOneByteLate(w, 51, objBits, 0x2A, "Lindero");
        w.BS(1 | (7 << 5));
        w.BS(colour);
        *dataBits = w.bitPos;
        w.H(4, 0x2);
        w.H(3, 0);
        w.H(5, 0);
        w.H(5, 0x14);
        w.alignToByte();
        return w.bytes;
    };
    return DwgTest::framedObject(build);
}

} // namespace

class TestDwgEntityScan : public QObject
{
    Q_OBJECT

private slots:
    void lineGeometry_data()
    {
        QTest::addColumn<double>("length");
        QTest::addColumn<bool>("expected");
        QTest::newRow("coincident") << 0.0 << false;
        QTest::newRow("exactly a micron") << 0.000001 << false;
        QTest::newRow("just above") << 0.0000011 << true;
        QTest::newRow("beyond the bound") << 2e8 << false;
    }
    void lineGeometry()
    {
        QFETCH(double, length);
        QFETCH(bool, expected);
        LineEntity l;
        l.start = {10, 10, 0};
        l.end = {10 + length, 10, 0};
        if (length > 1e8)
            l.start.x = -1e8;
        QCOMPARE(isReasonableLineGeometry(l), expected);
    }

    void mtextPlausibility_data()
    {
        QTest::addColumn<int>("attachment");
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("expected");
        QTest::newRow("top left") << 1 << 1 << true;
        QTest::newRow("attachment -1") << -1 << 1 << false;
        QTest::newRow("attachment 10") << 10 << 1 << false;
        QTest::newRow("direction 7") << 1 << 7 << false;
    }
    void mtextPlausibility()
    {
        QFETCH(int, attachment);
        QFETCH(int, direction);
        QFETCH(bool, expected);
        MTextEntity m;
        m.insertion = {500000, 8600000, 0};
        m.height = 2.5;
        m.attachment = attachment;
        m.drawingDirection = direction;
        m.contents = "Lote 12";
        QCOMPARE(isReasonableMTextEntity(m), expected);
        m.contents.clear();
        QVERIFY(!isReasonableMTextEntity(m));
    }

    void findsALineAtAnyBitOffset_data()
    {
        QTest::addColumn<int>("shift");
        for (int s : {0, 3, 13, 77})
            QTest::newRow(qPrintable(QString::number(s))) << s;
    }
    void findsALineAtAnyBitOffset()
    {
        QFETCH(int, shift);
        const auto data = padded(shift, [](BitWriter& w) { writeR2000Line(w, 500010.5, 8600020.25, 500110.5, 8600070.25); });
        LineEntity out;
        uint64_t at = 999;
        QVERIFY(extractLineFromBuffer(data.data(), data.size(), out, at, Bounds2D{}));
        QCOMPARE(at, uint64_t(shift));
        QCOMPARE(out.start.x, 500010.5);
        QCOMPARE(out.end.y, 8600070.25);
        QCOMPARE(out.layer, std::string("0"));
        // Too short to hold a line.
        QVERIFY(!extractLineFromBuffer(data.data(), 23, out, at, Bounds2D{}));
    }

    void circleScanPenalisesDistanceFromTheExtent()
    {
        // A far circle and a small one inside the extent: without an extent the larger score
        // wins; with one, the far circle loses 1000 per unit outside the widened extent.
        const auto data = padded(5, [](BitWriter& w) {
            w.BD(500000);
            w.BD(8600000);
            w.BD(0);
            w.BD(5);
            for (int i = 0; i < 8; ++i)
                w.RC(0);
            w.BD(10);
            w.BD(12);
            w.BD(0);
            w.BD(2);
        });
        CircleEntity c;
        uint64_t at = 0;
        QVERIFY(extractCircleFromBuffer(data.data(), data.size(), c, at, Bounds2D{}));
        QCOMPARE(c.center.x, 500000.0);
        QCOMPARE(c.radius, 5.0);
        QCOMPARE(at, uint64_t(5));
        Bounds2D b;
        b.add(0, 0);
        b.add(20, 20);
        QVERIFY(extractCircleFromBuffer(data.data(), data.size(), c, at, b));
        QCOMPARE(c.center.x, 10.0);
        QCOMPARE(c.center.y, 12.0);
        QCOMPARE(c.radius, 2.0);
        const std::vector<uint8_t> zeros(64, 0);
        QVERIFY(!extractCircleFromBuffer(zeros.data(), zeros.size(), c, at, b));
        QCOMPARE(c.radius, 2.0); // untouched on failure
    }

    void findsATextAndAnMText()
    {
        const auto text = padded(11, [](BitWriter& w) { writeR2000Text(w, 500000.0, 8600000.0, 2.5, "Lote 12"); });
        TextEntity t;
        QVERIFY(extractTextFromBuffer(text.data(), text.size(), false, t, Bounds2D{}));
        QCOMPARE(t.value, std::string("Lote 12"));
        QCOMPARE(t.insertion.y, 8600000.0);
        QCOMPARE(t.height, 2.5);
        QCOMPARE(t.styleName, std::string("Standard"));

        const auto mtext = padded(6, [](BitWriter& w) { writeMText(w, 500000.0, 8600000.0, 2.5, 40.0, 5, "Mz A\\PLote 3"); });
        MTextEntity m;
        QVERIFY(extractMTextFromBuffer(mtext.data(), mtext.size(), false, false, m, Bounds2D{}));
        QCOMPARE(m.contents, std::string("Mz A\\PLote 3"));
        QCOMPARE(m.insertion.x, 500000.0);
        QCOMPARE(m.height, 2.5);
        QCOMPARE(m.referenceWidth, 40.0);
        QCOMPARE(m.attachment, 5);
        QVERIFY(m.referenceWidthSet);

        // An attachment of 10 makes every candidate implausible.
        const auto bad = padded(6, [](BitWriter& w) { writeMText(w, 500000.0, 8600000.0, 2.5, 40.0, 10, "Mz A"); });
        MTextEntity untouched;
        QVERIFY(!extractMTextFromBuffer(bad.data(), bad.size(), false, false, untouched, Bounds2D{}));
        QVERIFY(untouched.contents.empty());
    }

    void damagedTextFieldIsSalvagedOncePerObject()
    {
        // The numbers are intact but the text's length is forged: the readable run of the object
        // stands in for it.
        const auto data = padded(4, [](BitWriter& w) {
            w.RC(0x1F);
            w.RD(500000.0);
            w.RD(8600000.0);
            w.B(1);
            w.B(1);
            w.RD(2.5);
            w.BS(30000); // beyond any plausible text
            w.RC(0x01);
            for (char c : std::string("Manzana B"))
                w.RC(static_cast<uint8_t>(c));
        });
        TextEntity t;
        QVERIFY(extractTextFromBuffer(data.data(), data.size(), false, t, Bounds2D{}));
        QCOMPARE(t.value, std::string("Manzana B"));
    }

    void scansStayBoundedOnLargeObjects()
    {
        // A large object of readable bytes with plausible-looking numbers everywhere: each scan
        // is capped in offsets and salvages its text once.
        std::vector<uint8_t> big(1 << 20);
        for (size_t i = 0; i < big.size(); ++i)
            big[i] = static_cast<uint8_t>('A' + i % 26);
        const auto start = std::chrono::steady_clock::now();
        TextEntity t;
        MTextEntity m;
        extractTextFromBuffer(big.data(), big.size(), false, t, Bounds2D{});
        extractMTextFromBuffer(big.data(), big.size(), true, true, m, Bounds2D{});
        QVERIFY(std::chrono::steady_clock::now() - start < std::chrono::seconds(10));
        QCOMPARE(dwgEntityScanOffsets(44, big.size()), uint64_t(16384 - 96 + 1) * 6);
        QCOMPARE(dwgEntityScanOffsets(18, 100), uint64_t(512 - 32 + 1));
        QCOMPARE(dwgEntityScanOffsets(18, 15), uint64_t(0)); // below the size a circle needs
        QCOMPARE(dwgEntityScanOffsets(7, 1000), uint64_t(0));
    }

    void walkerRecoversDamagedLineAndText()
    {
        R2000Entity e;
        e.type = 19;
        e.handle = 0x41;
        // The structured reading meets a NaN; the intact copy of the line further on is found.
        const auto line = DwgTest::buildR2000Entity(
            e,
            [](BitWriter& w) {
                w.B(1);
                w.RD(kNaN);
                writeR2000Line(w, 500010.5, 8600020.25, 500110.5, 8600070.25);
            },
            [](BitWriter&) {});
        R2000Entity te;
        te.type = 1;
        te.handle = 0x42;
        te.color = 3;
        const auto text = DwgTest::buildR2000Entity(
            te,
            [](BitWriter& w) {
                w.RC(0x1F);
                w.RD(kNaN);
                w.RD(0);
                writeR2000Text(w, 500000.0, 8600000.0, 2.5, "Lote 12");
                w.RC(0x01); // ends the readable run before the handle bytes
            },
            [](BitWriter&) {});
        DwgDrawingLists lists;
        std::vector<LWPolyline> result;
        DwgObjectWalker walker(lists, result, DwgReadOptions{}, r2000(), DwgReadLimits{});
        QVERIFY(walker.decodeObjectAt(line.data(), line.size(), 0, 0x41));
        QVERIFY(walker.decodeObjectAt(text.data(), text.size(), 0, 0x42));
        QCOMPARE(lists.lines.size(), size_t(1));
        QCOMPARE(lists.lines[0].start.x, 500010.5);
        QCOMPARE(lists.lines[0].end.y, 8600070.25);
        QCOMPARE(qulonglong(lists.lines[0].handle), 0x41ULL);
        QCOMPARE(qulonglong(lists.lines[0].layerHandle), 0x10ULL);
        QCOMPARE(lists.texts.size(), size_t(1));
        QCOMPARE(lists.texts[0].value, std::string("Lote 12"));
        QCOMPARE(lists.texts[0].insertion.x, 500000.0);
        QCOMPARE(lists.texts[0].colorIndex, 3);
    }

    void walkerScanBudgetIsShared()
    {
        // Thousands of damaged MTEXT objects: after the budget the walker stops scanning
        // instead of spending the full scan on each one.
        R2000Entity e;
        e.type = 44;
        const auto object = DwgTest::buildR2000Entity(
            e,
            [](BitWriter& w) {
                for (int i = 0; i < 3000; ++i)
                    w.RC(static_cast<uint8_t>('a' + i % 26));
            },
            [](BitWriter&) {});
        DwgDrawingLists lists;
        std::vector<LWPolyline> result;
        DwgObjectWalker walker(lists, result, DwgReadOptions{}, r2000(), DwgReadLimits{});
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 5000; ++i)
            walker.decodeObjectAt(object.data(), object.size(), 0, 0x100 + i);
        QVERIFY(std::chrono::steady_clock::now() - start < std::chrono::seconds(15));
    }

    void layerWithUnreadableNameGetsTheSecondReading()
    {
        // The name field starts one byte late: the first reading takes a 256-byte name running
        // over the rest of the object; the second finds the name, the frozen flag, lineweight
        // index 7 and colour 5.
        const std::vector<uint8_t> object = layerNamedOneByteLate(5);
        const std::vector<uint8_t> body(object.begin() + 2, object.end()); // after the size

        DwgDrawingLists lists;
        std::vector<LWPolyline> result;
        DwgObjectWalker walker(lists, result, DwgReadOptions{}, r2000(), DwgReadLimits{});
        QVERIFY(walker.decodeObjectAt(object.data(), object.size(), 0, 0x2A));
        QCOMPARE(lists.layerNamesByHandle[0x2A], std::string("Lindero"));
        QVERIFY(lists.layers.count("Lindero"));
        const DwgLayerRecordInfo& layer = lists.layers["Lindero"];
        QVERIFY(layer.valid);
        QCOMPARE(layer.colorIndex, -5);
        QCOMPARE(layer.lineweight, 25);

        // The same bytes read directly (the type takes 10 bits); too short a buffer fails.
        DwgLayerRecordInfo direct;
        QVERIFY(parseDwgLayerRecordFallback(body.data(), body.size(), 10, r2000(), 0, direct));
        QCOMPARE(direct.name, std::string("Lindero"));
        DwgLayerRecordInfo none;
        QVERIFY(!parseDwgLayerRecordFallback(body.data(), 7, 10, r2000(), 0, none));
        QVERIFY(!none.valid);
    }

    void styleWithUnreadableNameGetsTheSecondReading_data()
    {
        QTest::addColumn<QByteArray>("font");
        QTest::addColumn<QByteArray>("bigFont");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QByteArray>("keptBigFont");
        QTest::newRow("shx with trailing space") << QByteArray("romans.shx") << QByteArray("extfont.SHX ") << true
                                                << QByteArray("extfont.SHX ");
        QTest::newRow("truetype big font dropped") << QByteArray("arial.ttf") << QByteArray("arial.ttf") << true
                                                   << QByteArray();
        QTest::newRow("bare extension dropped") << QByteArray("romans.shx") << QByteArray(".shx") << true
                                                << QByteArray();
        QTest::newRow("empty font allowed") << QByteArray() << QByteArray("bigfont.shx") << true
                                            << QByteArray("bigfont.shx");
        QTest::newRow("font with control byte") << QByteArray("rom\x01ns.shx") << QByteArray("bigfont.shx") << false
                                                << QByteArray();
    }

    void styleWithUnreadableNameGetsTheSecondReading()
    {
        QFETCH(QByteArray, font);
        QFETCH(QByteArray, bigFont);
        QFETCH(bool, accepted);
        QFETCH(QByteArray, keptBigFont);
        // As for the layer: the name starts one byte late, so the field-by-field reading takes a
        // 256-byte name and the second reading is the one that finds it.
        auto build = [&](uint32_t objBits, uint64_t* dataBits) {
            BitWriter w;
            writeTableHeadNamedOneByteLate(w, 53, objBits, 0x31, "Rotulos");
            w.B(0);    // vertical
            w.B(0);    // shape file
            w.BD(2.5);
            w.BD(1.0);
            w.BD(0.0);
            w.RC(0);
            w.BD(2.5);
            w.TV(font.toStdString());
            w.TV(bigFont.toStdString());
            *dataBits = w.bitPos;
            w.H(4, 0x3);
            w.alignToByte();
            return w.bytes;
        };
        const std::vector<uint8_t> object = DwgTest::framedObject(build);
        const std::vector<uint8_t> body(object.begin() + 2, object.end());

        DxfTextStyleRecord direct;
        QCOMPARE(parseDwgStyleRecordFallback(body.data(), body.size(), 10, r2000(), 0, direct), accepted);

        DwgDrawingLists lists;
        std::vector<LWPolyline> result;
        DwgObjectWalker walker(lists, result, DwgReadOptions{}, r2000(), DwgReadLimits{});
        QVERIFY(walker.decodeObjectAt(object.data(), object.size(), 0, 0x31));
        if (!accepted) {
            QVERIFY(direct.name.empty());
            QVERIFY(lists.textStyles.empty());
            QVERIFY(!lists.styleNamesByHandle.count(0x31));
            return;
        }
        QCOMPARE(direct.name, std::string("Rotulos"));
        QCOMPARE(direct.fontFile, font.toStdString());
        QCOMPARE(direct.bigFontFile, keptBigFont.toStdString());
        QCOMPARE(direct.fixedHeight, 0.0); // numeric fields of a damaged record are not kept
        QCOMPARE(lists.styleNamesByHandle[0x31], std::string("Rotulos"));
        QCOMPARE(lists.textStyles.size(), size_t(1));
        QCOMPARE(lists.textStyles[0].fontFile, font.toStdString());
        QCOMPARE(lists.textStyles[0].bigFontFile, keptBigFont.toStdString());
    }

    void layerSecondReadingCollectsLinetypeCandidatesFrom2007()
    {
        // An AC1021 layer: name in the string stream, colour 5 found by the byte search, and a
        // handle stream of four references, one of them null.
        auto build = [](uint32_t objBits, uint64_t* dataBits) {
            BitWriter w;
            w.BS(51);
            w.RL(objBits);
            w.H(0, 0x2A);
            w.BS(0);   // no extended data
            w.BL(0);   // reactors
            w.B(0);    // extension dictionary present
            w.RC(0);   // the byte before the name position
            w.B(0);
            w.B(0);
            w.BS(0);
            w.alignToByte();
            for (uint8_t b : {0x05, 0x00, 0x00, 0xC3})
                w.RC(b);
            const uint64_t streamStart = w.bitPos;
            w.BS(5);
            for (char c : std::string("Cerco"))
                w.RS(static_cast<uint16_t>(c));
            w.RS(static_cast<uint16_t>(w.bitPos - streamStart));
            w.B(1);    // has strings
            *dataBits = w.bitPos;
            w.H(4, 0x2);
            w.H(6, 0);    // next handle: 0x2B
            w.H(3, 0);    // null, not offered
            w.H(5, 0x14);
            w.alignToByte();
            return w.bytes;
        };
        const std::vector<uint8_t> object = DwgTest::framedObject(build);
        const std::vector<uint8_t> body(object.begin() + 2, object.end());
        const DwgVersionFlags r2007 = DwgVersionFlags::fromVersion("AC1021");

        DwgLayerRecordInfo layer;
        std::vector<uint64_t> candidates{0x99};
        QVERIFY(parseDwgLayerRecordFallback(body.data(), body.size(), 10, r2007, 0, layer, 0x2A, &candidates));
        QCOMPARE(layer.name, std::string("Cerco"));
        QCOMPARE(std::abs(layer.colorIndex), 5);
        QCOMPARE(candidates, (std::vector<uint64_t>{0x99, 0x2, 0x2B, 0x14}));

        // Without a list the reading is the same.
        DwgLayerRecordInfo again;
        QVERIFY(parseDwgLayerRecordFallback(body.data(), body.size(), 10, r2007, 0, again, 0x2A));
        QCOMPARE(again.name, layer.name);
        QCOMPARE(again.colorIndex, layer.colorIndex);
    }

    void undecodedLayerColourDiagnosticLine()
    {
        const std::vector<uint8_t> data{0x00, 0x01, 0x02, 0xAB, 0x0C};
        QCOMPARE(dwgLayerColourDiagLine("Lindero", 3, data.data(), data.size()),
                 std::string("  [diag-nocmc] Lindero                      afterFlagByte=3 win=[ab 0c ]\n"));
        // The window stops after 32 bytes and is empty past the data.
        const std::vector<uint8_t> many(100, 0x7F);
        std::string window;
        for (int i = 0; i < 32; ++i)
            window += "7f ";
        QCOMPARE(dwgLayerColourDiagLine("L", 10, many.data(), many.size()),
                 "  [diag-nocmc] L                            afterFlagByte=10 win=[" + window + "]\n");
        QCOMPARE(dwgLayerColourDiagLine("L", 10, data.data(), data.size()),
                 std::string("  [diag-nocmc] L                            afterFlagByte=10 win=[]\n"));
        // A name of the longest accepted size is printed whole.
        const std::string longName(256, 'x');
        QVERIFY(dwgLayerColourDiagLine(longName, 0, many.data(), many.size()).find(longName) != std::string::npos);
    }

    void undecodedLayerColourIsDiagnosedOnStderrOnRequest()
    {
        // An R2000 layer whose colour index is out of range: the second reading fails, and with
        // the switch set it says so on stderr, a bounded number of times.
        const std::vector<uint8_t> object = layerNamedOneByteLate(-300);
        const std::vector<uint8_t> body(object.begin() + 2, object.end());

        QTemporaryFile capture;
        QVERIFY(capture.open());
        std::fflush(stderr);
        const int saved = dup(fileno(stderr));
        QVERIFY(saved >= 0);
        QVERIFY(dup2(capture.handle(), fileno(stderr)) >= 0);
        DwgLayerRecordInfo layer;
        const bool quiet = parseDwgLayerRecordFallback(body.data(), body.size(), 10, r2000(), 0, layer);
        std::fflush(stderr);
        const qint64 sizeWithout = QFileInfo(capture.fileName()).size();
        qputenv("CORVA_DWG_DIAG", "1");
        bool any = false;
        for (int i = 0; i < 200; ++i)
            any = parseDwgLayerRecordFallback(body.data(), body.size(), 10, r2000(), 0, layer) || any;
        std::fflush(stderr);
        qunsetenv("CORVA_DWG_DIAG");
        dup2(saved, fileno(stderr));
        close(saved);

        QVERIFY(!quiet);
        QVERIFY(!any);
        QCOMPARE(sizeWithout, qint64(0));
        QFile in(capture.fileName());
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = in.readAll().split('\n');
        QVERIFY(lines.size() > 1);
        QVERIFY(lines.first().startsWith("  [diag-nocmc] Lindero "));
        QVERIFY(lines.first().contains("afterFlagByte="));
        QVERIFY(lines.size() - 1 < 200); // bounded: not one line per failing record forever
        QCOMPARE(lines.size() - 1, 64);
    }
};

QTEST_APPLESS_MAIN(TestDwgEntityScan)
#include "tst_dwgentityscan.moc"
