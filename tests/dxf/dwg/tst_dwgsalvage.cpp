#include "dwgbitwriter.h"
#include "dxf/dwg/dwgsalvage.h"

#include <QtTest>

#include <chrono>

using namespace Corva;

class TestDwgSalvage : public QObject
{
    Q_OBJECT

private slots:
    void reasonableText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("too long") << QByteArray(8193, 'a') << false;
        QTest::newRow("tab inside") << QByteArray("a\tb") << true;
        QTest::newRow("bell") << QByteArray("ab\x07") << false;
        QTest::newRow("mostly percent") << QByteArray("%%%%a") << false;
        QTest::newRow("some percent") << QByteArray("%%a") << true;
    }
    void reasonableText()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, expected);
        QCOMPARE(isReasonableTextString(text.toStdString()), expected);
    }

    void textScores_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("r2007");
        QTest::addColumn<int>("score");
        QTest::newRow("words and digits") << QByteArray("Lote 12") << false << 7 + 20 + 10 + 10;
        QTest::newRow("class name") << QByteArray("AcDbText") << false << 8 - 1000 + 10 + 10;
        QTest::newRow("underscore") << QByteArray("ABC_DE1") << false << 7 - 200 + 10;
        QTest::newRow("backslash 2007") << QByteArray("\\Pabc") << true << 5 + 40 + 10 + 10;
        QTest::newRow("backslash") << QByteArray("\\Pabc") << false << 5 - 20 + 10 + 10;
    }
    void textScores()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, r2007);
        QFETCH(int, score);
        QCOMPARE(scoreTextCandidate(text.toStdString(), r2007), int64_t(score));
    }

    void bestTextInBytes()
    {
        const uint8_t a[] = {0x61, 0x62, 0x00, 0x78, 0x79, 0x7A};
        QCOMPARE(QByteArray::fromStdString(findBestTextCandidateInBuffer(a, sizeof a, false)), QByteArray("xyz"));
        const uint8_t wide[] = {'M', 0, 'a', 0, 'n', 0, 'z', 0, 0xFF, 0xFE};
        QCOMPARE(QByteArray::fromStdString(findBestTextCandidateInBuffer(wide, sizeof wide, false)),
                 QByteArray("Manz"));
    }

    void salvageIsLinear()
    {
        // One long run of UTF-16 letters: a scan restarting at every start offset would take
        // about 10^11 steps here.
        std::vector<uint8_t> big;
        for (int i = 0; i < 400000; ++i) {
            big.push_back(static_cast<uint8_t>('a' + i % 26));
            big.push_back(0);
        }
        const auto start = std::chrono::steady_clock::now();
        findBestTextCandidateInBuffer(big.data(), big.size(), true);
        findBestTableNameCandidateInBuffer(big.data(), big.size());
        QVERIFY(std::chrono::steady_clock::now() - start < std::chrono::seconds(5));
    }

    void layerColorMarker()
    {
        // Index 300 behind a 0xC3 marker is skipped; the true colour behind 0xC2 further on wins.
        std::vector<uint8_t> b(40, 0);
        b[10 + 3] = 0x2C;
        b[10 + 4] = 0x01;
        b[10 + 6] = 0xC3;
        b[14 + 3] = 0x00;
        b[14 + 4] = 0xFF;
        b[14 + 5] = 0x00;
        b[14 + 6] = 0xC2;
        DwgLayerColorScan scan;
        QVERIFY(scanLayerColorMarker(b.data(), b.size(), 12, 0, false, scan));
        QVERIFY(scan.hasTrueColor);
        QCOMPARE(scan.trueColor, 0x00FF00);
        QCOMPARE(scan.colorIndex, 7);

        // A colour index with the layer-off bits and lineweight bits before it.
        std::vector<uint8_t> c(40, 0);
        c[5 + 1] = 0x30;        // off, low nibble 0
        c[5 + 2] = 0x08 | 0x20; // marker nibble 8, lineweight high bits 0x10
        c[5 + 3] = 3;
        c[5 + 6] = 0xC3;
        c[4] = 0x04;            // lineweight low bits 2
        DwgLayerColorScan lw;
        QVERIFY(scanLayerColorMarker(c.data(), c.size(), 8, 4, true, lw));
        QCOMPARE(lw.colorIndex, 3);
        QVERIFY(lw.layerOff);
        QCOMPARE(lw.lineweight, kDwgLineweights[0x10 | 2]);

        // Nothing found: outputs untouched, and never a read past the end.
        DwgLayerColorScan untouched;
        untouched.colorIndex = 42;
        QVERIFY(!scanLayerColorMarker(c.data(), 4, 2, 10, true, untouched));
        QCOMPARE(untouched.colorIndex, 42);
    }

    void tableNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("score");
        QTest::newRow("zero") << QByteArray("0") << 84;
        QTest::newRow("letters") << QByteArray("Lotes") << 270;
        QTest::newRow("font file") << QByteArray("arial.ttf") << 120 + 36 - 800 + 80 + 10;
        QTest::newRow("long") << QByteArray(60, 'x') << -100 + 96 + 80 + 40 + 10;
    }
    void tableNames()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, score);
        std::string candidate = " " + name.toStdString() + "\t";
        int64_t best = -1000000000;
        std::string bestName;
        scoreTableNameCandidate(candidate, best, bestName);
        QCOMPARE(best, int64_t(score));
        QCOMPARE(QByteArray::fromStdString(bestName), name);
    }

    void bestTableNameSkipsClassNames()
    {
        const QByteArray bytes("\x01\x02" "AcDbLayerTableRecord" "\x00\x05" "Cotas" "\x00", 30);
        QCOMPARE(QByteArray::fromStdString(findBestTableNameCandidateInBuffer(
                     reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()))),
                 QByteArray("Cotas"));
    }

    void rectangleFallback_data()
    {
        QTest::addColumn<double>("lastX");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("found");
        QTest::newRow("rectangle") << 100.0 << 1.0 << true;
        QTest::newRow("moved corner") << 100.5 << 1.0 << false;
        QTest::newRow("below one") << 100.0 << 0.001 << false;
    }
    void rectangleFallback()
    {
        QFETCH(double, lastX);
        QFETCH(double, scale);
        QFETCH(bool, found);
        DwgTest::BitWriter w;
        for (int i = 0; i < 7; ++i)
            w.RC(0xFF); // noise before the rectangle
        w.RD(100 * scale);
        w.RD(200 * scale);
        w.DDfull(300 * scale);
        w.DDfull(200 * scale);
        w.DDfull(300 * scale);
        w.DDfull(400 * scale);
        w.DDfull(lastX * scale);
        w.DDfull(400 * scale);
        for (int i = 0; i < 8; ++i)
            w.RC(0);
        LWPolyline out;
        size_t at = 0;
        QCOMPARE(extract2DDPolylineFromByteAlignedBuffer(w.bytes.data(), w.bytes.size(), out, &at), found);
        if (found) {
            QCOMPARE(at, size_t(7));
            QCOMPARE(out.vertices.size(), size_t(4));
            QVERIFY(out.closed);
            QCOMPARE(out.vertices[2].y, 400.0);
        }
    }

    void lineTrial()
    {
        DwgTest::BitWriter w;
        w.B(1); // one bit of something else before the offset
        w.BD(10);
        w.BD(20);
        w.BD(0);
        w.DDfull(30);
        w.BB(0); // y as the start
        w.BB(0);
        LineEntity out;
        QVERIFY(tryExtractLineAtBitOffset(w.bytes.data(), w.bytes.size(), 1, true, out));
        QCOMPARE(out.end.x, 30.0);
        QCOMPARE(out.end.y, 20.0);

        DwgTest::BitWriter zero;
        zero.BD(5);
        zero.BD(5);
        zero.BD(0);
        zero.BB(0);
        zero.BB(0);
        zero.BB(0);
        LineEntity untouched;
        untouched.start.x = 99;
        QVERIFY(!tryExtractLineAtBitOffset(zero.bytes.data(), zero.bytes.size(), 0, true, untouched));
        QCOMPARE(untouched.start.x, 99.0);

        DwgTest::BitWriter far;
        far.BD(1e9);
        far.BD(0);
        far.BD(0);
        far.BD(0);
        far.BD(0);
        far.BD(0);
        QVERIFY(!tryExtractLineAtBitOffset(far.bytes.data(), far.bytes.size(), 0, false, untouched));
    }
};

QTEST_GUILESS_MAIN(TestDwgSalvage)
#include "tst_dwgsalvage.moc"
