#include "dwgbitwriter.h"
#include "dxf/dwg/dwgbitreader.h"

#include <QtTest>

#include <cstring>

using namespace Corva;

class TestDwgBitReader : public QObject
{
    Q_OBJECT

private slots:
    void readsPastTheEndAsZeroBits()
    {
        const uint8_t data[1] = {0xFF};
        BitReader r(data, 1, 5);
        QCOMPARE(int(r.readRC()), 0xE0); // three bits left, then zeros
        QCOMPARE(r.bitPos, uint64_t(8));
        QCOMPARE(int(r.readRC()), 0);
        QCOMPARE(r.bitPos, uint64_t(8));
        r.bitPos = 1000; // callers may seek beyond the end
        QCOMPARE(r.readRL(), 0u);
        QCOMPARE(r.readBD(), 0.0);
        QVERIFY(r.readTV().empty());
    }

    void codedValues_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("expected");
        QTest::addColumn<int>("bitsUsed");
        // BL code 3 reads nothing more and gives 0; BD code 3 gives 0.0; BS codes 2 and 3.
        QTest::newRow("BL code 3") << QByteArray("\xC0\xFF", 2) << "BL" << 0.0 << 2;
        QTest::newRow("BL code 1") << QByteArray("\x7F\xC0", 2) << "BL" << 255.0 << 10;
        QTest::newRow("BD code 1") << QByteArray("\x40", 1) << "BD" << 1.0 << 2;
        QTest::newRow("BD code 3") << QByteArray("\xC0", 1) << "BD" << 0.0 << 2;
        QTest::newRow("BS code 2") << QByteArray("\x80", 1) << "BS" << 0.0 << 2;
        QTest::newRow("BS code 3") << QByteArray("\xC0", 1) << "BS" << 256.0 << 2;
        // BOT code 3 reads an RS; code 1 adds 0x1F0 to an RC.
        QTest::newRow("BOT code 3") << QByteArray("\xC0\x80\x00", 3) << "BOT" << 2.0 << 18;
        QTest::newRow("BOT code 1") << QByteArray("\x40\x40", 2) << "BOT" << 497.0 << 10;
        QTest::newRow("MC 0x81 0x41") << QByteArray("\x81\x41", 2) << "MC" << -129.0 << 16;
        QTest::newRow("MC 0x41") << QByteArray("\x41", 1) << "MC" << -1.0 << 8;
        QTest::newRow("MC 0x3F") << QByteArray("\x3F", 1) << "MC" << 63.0 << 8;
        QTest::newRow("UMC 0x81 0x01") << QByteArray("\x81\x01", 2) << "UMC" << 129.0 << 16;
        // A fifth byte with bit 7 set: up to three more are read, only 28 bits kept.
        QTest::newRow("UMC long") << QByteArray("\xFF\xFF\xFF\xFF\xFF\xFF\x80\x01\x05", 9) << "UMC"
                                  << double(0x0FFFFFFF) << 64;
        QTest::newRow("MS two words") << QByteArray("\x01\x80\x02\x00", 4) << "MS" << double(1 + (2 << 15)) << 32;
    }
    void codedValues()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, kind);
        QFETCH(double, expected);
        QFETCH(int, bitsUsed);
        BitReader r(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<uint64_t>(bytes.size()));
        double v = 0;
        if (kind == "BL") v = r.readBL();
        else if (kind == "BD") v = r.readBD();
        else if (kind == "BS") v = r.readBS();
        else if (kind == "BOT") v = r.readBOT();
        else if (kind == "MC") v = r.readMC();
        else if (kind == "UMC") v = r.readUMC();
        else if (kind == "MS") v = r.readMS();
        QCOMPARE(v, expected);
        QCOMPARE(int(r.bitPos), bitsUsed);
    }

    void defaultDoubleKeepsTheUntouchedBits()
    {
        DwgTest::BitWriter w;
        w.BB(0);
        w.BB(1);
        w.RL(0x12345678);
        w.BB(2);
        w.RC(0xAB);
        w.RC(0xCD);
        w.RL(0x01020304);
        BitReader r(w.bytes.data(), w.bytes.size());
        QCOMPARE(r.readDD(1.5), 1.5);
        uint64_t def;
        const double d15 = 1.5;
        std::memcpy(&def, &d15, 8);
        uint64_t got;
        double v = r.readDD(1.5);
        std::memcpy(&got, &v, 8);
        QCOMPARE(got, (def & 0xFFFFFFFF00000000ULL) | 0x12345678ULL);
        v = r.readDD(1.5);
        std::memcpy(&got, &v, 8);
        QCOMPARE(got, (def & 0xFFFF000000000000ULL) | (0xCDULL << 40) | (0xABULL << 32) | 0x01020304ULL);
    }

    void thicknessAndExtrusion()
    {
        {
            DwgTest::BitWriter w;
            w.B(1);
            w.B(0);
            w.BD(0.0);
            w.BD(0.0);
            w.BD(0.0);
            w.B(0);
            w.BD(0.0);
            w.BD(0.0);
            w.BD(0.3);
            BitReader r(w.bytes.data(), w.bytes.size());
            QCOMPARE(r.readBT(), 0.0);
            QCOMPARE(r.bitPos, uint64_t(1));
            double x, y, z;
            r.readBE(x, y, z);
            QCOMPARE(z, -1.0); // (0, 0, 0) is taken as pointing down
            r.readBE(x, y, z);
            QCOMPARE(z, 1.0);
        }
        {
            DwgLegacyFlagScope legacy(true);
            DwgTest::BitWriter w;
            w.BD(2.5);
            w.BD(0.0);
            w.BD(0.0);
            w.BD(0.0);
            BitReader r(w.bytes.data(), w.bytes.size());
            QCOMPARE(r.readBT(), 2.5);
            double x, y, z;
            r.readBE(x, y, z);
            QCOMPARE(z, 0.0); // R13/R14 form: as read
        }
        QVERIFY(!dwgLegacyR14Flag()); // the scope restored the thread's flag
    }

    void strings()
    {
        DwgTest::BitWriter w;
        w.BS(4);
        w.RC('a');
        w.RC('b');
        w.RC(0);
        w.RC(0);
        w.BS(3);
        w.RS(0x41);
        w.RS(0);
        w.RS(0xE9);
        w.BS(-5);
        BitReader r(w.bytes.data(), w.bytes.size());
        QCOMPARE(QByteArray::fromStdString(r.readTV()), QByteArray("ab"));
        QCOMPARE(QByteArray::fromStdString(r.readTU()), QByteArray("A\xC3\xA9"));
        const uint64_t before = r.bitPos;
        QVERIFY(r.readTV().empty());
        QCOMPARE(r.bitPos, before + 18); // the negative length itself only
    }

    void forgedStringLengthReadsOnlyWhatIsThere()
    {
        DwgTest::BitWriter w;
        w.BS(30000);
        w.RC('x');
        BitReader r(w.bytes.data(), w.bytes.size());
        const std::string s = r.readTV();
        QVERIFY(s.size() <= 2);
        QVERIFY(r.atEnd());
    }

    void handles_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<qulonglong>("value");
        QTest::addColumn<qulonglong>("base");
        QTest::addColumn<qulonglong>("expected");
        QTest::newRow("code 5 gives the value") << 5 << 0x102ULL << 0x50ULL << 0x102ULL;
        QTest::newRow("code 6 base+1") << 6 << 0ULL << 0x50ULL << 0x51ULL;
        QTest::newRow("code 8 base 0") << 8 << 0ULL << 0ULL << 0ULL;
        QTest::newRow("code 8 base-1") << 8 << 0ULL << 0x50ULL << 0x4FULL;
        QTest::newRow("code 10 base+value") << 10 << 3ULL << 0x50ULL << 0x53ULL;
        QTest::newRow("code 12 value above base") << 12 << 0x60ULL << 0x50ULL << 0ULL;
        QTest::newRow("code 14 base") << 14 << 0ULL << 0x50ULL << 0x50ULL;
    }
    void handles()
    {
        QFETCH(int, code);
        QFETCH(qulonglong, value);
        QFETCH(qulonglong, base);
        QFETCH(qulonglong, expected);
        DwgTest::BitWriter w;
        w.H(code, value);
        BitReader r(w.bytes.data(), w.bytes.size());
        const BitReader::Handle h = r.readHandle();
        QCOMPARE(int(h.code), code);
        QCOMPARE(qulonglong(resolveHandleAbsolute(h, base)), expected);
    }

    void handleBytesAreBigEndian()
    {
        const uint8_t data[3] = {0x52, 0x01, 0x02};
        BitReader r(data, 3);
        const BitReader::Handle h = r.readHandle();
        QCOMPARE(int(h.code), 5);
        QCOMPARE(int(h.counter), 2);
        QCOMPARE(qulonglong(h.value), 0x0102ULL);
    }
};

QTEST_GUILESS_MAIN(TestDwgBitReader)
#include "tst_dwgbitreader.moc"
