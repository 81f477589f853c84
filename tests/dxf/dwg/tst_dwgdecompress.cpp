#include "dxf/dwg/dwgdecompress.h"

#include <QtTest>

#include <chrono>

using namespace Corva;

namespace {

std::vector<uint8_t> bytes(std::initializer_list<int> list)
{
    std::vector<uint8_t> v;
    for (int b : list)
        v.push_back(static_cast<uint8_t>(b));
    return v;
}

} // namespace

class TestDwgDecompress : public QObject
{
    Q_OBJECT

private slots:
    void literalRunThenBackReference()
    {
        // 0x01 opens a run of 4 literals "abcd"; opcode 0x42: length (0x42 >> 4) - 1 = 3,
        // offset ((b1 << 2) | ((0x42 >> 2) & 3)) + 1 = 1, literal count 2: "xy" follow.
        const auto in = bytes({0x01, 'a', 'b', 'c', 'd', 0x42, 0x00, 'x', 'y', 0x11});
        const std::vector<uint8_t> out = DwgDecompressor::decompress(in.data(), in.size(), 9);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(out.data()), 9), QByteArray("abcddddxy", 9));
    }

    void offsetOneRepeatsTheByte()
    {
        // Four literals, then 0x20-family copy: opcode 0x28 → length 10, offset 1.
        const auto in = bytes({0x01, 'q', 'r', 's', 't', 0x28, 0x00, 0x00, 0x11});
        const std::vector<uint8_t> out = DwgDecompressor::decompress(in.data(), in.size(), 14);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(out.data()), 14), QByteArray("qrsttttttttttt"));
    }

    void streamWithoutEndIsZeroFilled()
    {
        const auto in = bytes({0x02, 'a', 'b', 'c', 'd', 'e'});
        const std::vector<uint8_t> out = DwgDecompressor::decompress(in.data(), in.size(), 8);
        QCOMPARE(out.size(), size_t(8));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(out.data()), 8), QByteArray("abcde\0\0\0", 8));
    }

    void referenceBeforeTheStartStops()
    {
        const auto in = bytes({0x01, 'a', 'b', 'c', 'd', 0x42, 0x40, 0x11});
        const std::vector<uint8_t> out = DwgDecompressor::decompress(in.data(), in.size(), 8);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(out.data()), 8), QByteArray("abcd\0\0\0\0", 8));
    }

    void emptyOrNullInputGivesZeros()
    {
        const std::vector<uint8_t> out = DwgDecompressor::decompress(nullptr, 0, 5);
        QCOMPARE(out, std::vector<uint8_t>(5, 0));
        QVERIFY(DwgDecompressor::decompress(nullptr, 0, 0).empty());
    }

    void forgedLengthExtensionsStayBounded()
    {
        // A literal run whose length extension is a long run of zero bytes, and a copy whose
        // extension is the same: sums stay in 64 bits and every run is clipped to the buffers.
        std::vector<uint8_t> in = {0x00};
        in.insert(in.end(), 100000, 0x00);
        in.push_back(0xFF);
        const std::vector<uint8_t> out = DwgDecompressor::decompress(in.data(), in.size(), 64);
        QCOMPARE(out.size(), size_t(64));
        std::vector<uint8_t> copy = {0x01, 'a', 'b', 'c', 'd', 0x20};
        copy.insert(copy.end(), 100000, 0x00);
        copy.push_back(0x01);
        copy.push_back(0x00);
        copy.push_back(0x00);
        const auto start = std::chrono::steady_clock::now();
        const std::vector<uint8_t> out2 = DwgDecompressor::decompress(copy.data(), copy.size(), 1 << 16);
        QVERIFY(std::chrono::steady_clock::now() - start < std::chrono::seconds(5));
        QCOMPARE(out2.size(), size_t(1 << 16));
        QCOMPARE(int(out2[0xFFFF]), int('d')); // the copy ran to the end of the output, no further
    }

    void r21LiteralRunsUseTheFormatOrder()
    {
        // A first opcode with high nibble 2 skips two bytes and takes (byte 3 & 7) literals,
        // here 5, in the order 4, 0-3.
        std::vector<uint8_t> out(5, 0xEE);
        std::vector<uint8_t> start = {0x23, 0x00, 0x00, 0x05, 10, 11, 12, 13, 14};
        QVERIFY(DwgR21Codec::decompress21(start.data(), out.data(), start.size(), out.size()));
        QCOMPARE(out, bytes({14, 10, 11, 12, 13}));

        // Opcode 0x0F: 23 + the next byte literals (40): one 32-byte block in the order 24-31,
        // 16-23, 8-15, 0-7, then 8 bytes as they are.
        std::vector<uint8_t> plain = {0x0F, 40 - 23};
        for (int i = 0; i < 40; ++i)
            plain.push_back(static_cast<uint8_t>(i));
        std::vector<uint8_t> out40(40, 0);
        QVERIFY(DwgR21Codec::decompress21(plain.data(), out40.data(), plain.size(), out40.size()));
        std::vector<uint8_t> expected;
        for (int g : {24, 16, 8, 0})
            for (int i = 0; i < 8; ++i)
                expected.push_back(static_cast<uint8_t>(g + i));
        for (int i = 32; i < 40; ++i)
            expected.push_back(static_cast<uint8_t>(i));
        QCOMPARE(out40, expected);
    }

    void r21RefusesOnlyAbsentBuffers()
    {
        uint8_t out[4] = {};
        const uint8_t in[1] = {0x01};
        QVERIFY(!DwgR21Codec::decompress21(nullptr, out, 1, 4));
        QVERIFY(!DwgR21Codec::decompress21(in, out, 0, 4));
        QVERIFY(!DwgR21Codec::decompress21(in, out, 1, 0));
        // An input that ends early still succeeds; missing bytes read as zero.
        QVERIFY(DwgR21Codec::decompress21(in, out, 1, 4));
    }

    void r21BackReferenceBeforeTheStartCopiesFromTheStart()
    {
        // 9 literals (opcode 1), then instruction 0x30 (m = 3: length 3, offset (0 + (b1 & 0xF8) << 1) + 1)
        // with b1 = 0xF8 → offset 497, beyond the 9 bytes produced: copies from position 0.
        std::vector<uint8_t> in = {0x01, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0x30, 0xF8};
        std::vector<uint8_t> out(12, 0xEE);
        QVERIFY(DwgR21Codec::decompress21(in.data(), out.data(), in.size(), out.size()));
        QCOMPARE(out[9], out[0]);
        QCOMPARE(out[10], out[1]);
        QCOMPARE(out[11], out[2]);
    }
};

QTEST_GUILESS_MAIN(TestDwgDecompress)
#include "tst_dwgdecompress.moc"
