#include "dxf/dwg/dwgparserr2004plus.h"

#include <QtTest>

#include <cstring>

using namespace Corva;

namespace {

void put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// A data page at `address`: 32-byte header (optionally masked), then `data` stored raw.
void writePage(std::vector<uint8_t>& file, uint64_t address, uint32_t section, uint32_t dataSize, uint32_t pageSize,
               uint32_t start, const std::string& data, bool masked)
{
    uint32_t words[8] = {0x4163043B, section, dataSize, pageSize, start, 0, 0, 0};
    const uint32_t mask = masked ? (0x4164536B ^ static_cast<uint32_t>(address)) : 0;
    for (int i = 0; i < 8; ++i)
        put32(file, address + 4 * static_cast<uint64_t>(i), words[i] ^ mask);
    std::memcpy(file.data() + address + 32, data.data(), data.size());
}

DwgParserR2004Plus::SectionInfo section(uint64_t size, std::initializer_list<int32_t> pages)
{
    DwgParserR2004Plus::SectionInfo s;
    s.size = size;
    s.compressed = 1;
    s.sectionId = 7;
    for (int32_t p : pages)
        s.pages.push_back({p, 0, 0});
    return s;
}

QByteArray text(const std::vector<uint8_t>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
}

} // namespace

class TestDwgSections : public QObject
{
    Q_OBJECT

private slots:
    void assemblesPlainAndMaskedPages_data()
    {
        QTest::addColumn<bool>("masked");
        QTest::newRow("plain") << false;
        QTest::newRow("masked") << true;
    }
    void assemblesPlainAndMaskedPages()
    {
        QFETCH(bool, masked);
        std::vector<uint8_t> file(0x400, 0);
        writePage(file, 0x100, 7, 5, 5, 0, "hello", masked);
        writePage(file, 0x200, 7, 6, 6, 5, " world", masked);
        DwgParserR2004Plus p{DwgReadOptions{}};
        p.loadBytes(file);
        const std::vector<DwgParserR2004Plus::SectionPageMapEntry> map = {{1, 0x100, 0x100}, {2, 0x100, 0x200}};
        std::vector<uint8_t> out;
        QVERIFY(p.readR2004DataSection(section(11, {1, 2}), map, out));
        QCOMPARE(text(out), QByteArray("hello world"));
    }

    void pageOfAnotherSectionIsIgnored()
    {
        std::vector<uint8_t> file(0x400, 0);
        writePage(file, 0x100, 8, 5, 5, 0, "other", false);
        DwgParserR2004Plus p{DwgReadOptions{}};
        p.loadBytes(file);
        std::vector<uint8_t> out;
        QVERIFY(!p.readR2004DataSection(section(5, {1}), {{1, 0x100, 0x100}}, out));
    }

    void gapBeforeAPageStaysZero()
    {
        std::vector<uint8_t> file(0x400, 0);
        writePage(file, 0x100, 7, 30, 30, 40, std::string(30, 'x'), false);
        DwgParserR2004Plus p{DwgReadOptions{}};
        p.loadBytes(file);
        std::vector<uint8_t> out;
        QVERIFY(p.readR2004DataSection(section(100, {1}), {{1, 0x100, 0x100}}, out));
        QCOMPARE(out.size(), size_t(70));
        QCOMPARE(int(out[39]), 0);
        QCOMPARE(int(out[40]), int('x'));
    }

    void forgedSizesNeverExceedWhatTheFileHolds()
    {
        // A section larger than 8 times the file is refused before anything is allocated; a
        // page claiming 4 GiB of data fills only the section's range.
        std::vector<uint8_t> file(0x400, 0);
        writePage(file, 0x100, 7, 0xFFFFFFF0u, 0xFFFFFFF0u, 0, "abc", false);
        DwgParserR2004Plus p{DwgReadOptions{}};
        p.loadBytes(file);
        const std::vector<DwgParserR2004Plus::SectionPageMapEntry> map = {{1, 0x100, 0x100}};
        std::vector<uint8_t> out;
        QVERIFY(!p.readR2004DataSection(section(8 * 0x400 + 1, {1}), map, out));
        QVERIFY(out.empty());
        QVERIFY(p.readR2004DataSection(section(64, {1}), map, out));
        QVERIFY(out.size() <= 64);
        QCOMPARE(out[0], uint8_t('a'));
    }

    void repeatedPagesAreReadOnce()
    {
        std::vector<uint8_t> file(0x400, 0);
        writePage(file, 0x100, 7, 4, 4, 0, "abcd", false);
        DwgParserR2004Plus p{DwgReadOptions{}};
        p.loadBytes(file);
        DwgParserR2004Plus::SectionInfo s = section(4, {});
        for (int i = 0; i < 100000; ++i)
            s.pages.push_back({1, 0, 0});
        std::vector<uint8_t> out;
        QVERIFY(p.readR2004DataSection(s, {{1, 0x100, 0x100}}, out));
        QCOMPARE(text(out), QByteArray("abcd"));
    }

    void recoveryPassFindsAnUnlistedPage()
    {
        std::vector<uint8_t> file(0x400, 0);
        writePage(file, 0x100, 7, 4, 4, 0, "abcd", false);
        writePage(file, 0x200, 7, 4, 4, 4, "efgh", false);
        DwgParserR2004Plus p{DwgReadOptions{}};
        p.loadBytes(file);
        std::vector<uint8_t> out;
        QVERIFY(p.readR2004DataSection(section(8, {1, 9}), {{1, 0x100, 0x100}, {2, 0x100, 0x200}}, out));
        QCOMPARE(text(out), QByteArray("abcdefgh"));
    }

    void r2007SystemPageOutsideTheFileIsRefused()
    {
        DwgParserR2004Plus p{DwgReadOptions{}};
        p.loadBytes(std::vector<uint8_t>(0x500, 0));
        std::vector<uint8_t> out;
        QVERIFY(!p.parseR2007SysPage(0x90, 0x100, 1, 0x480, out));        // 255 bytes do not fit
        QVERIFY(!p.parseR2007SysPage(0xFFFFFFFF, 0x100, 3, 0x100, out));  // forged compressed size
        QVERIFY(!p.parseR2007SysPage(0x90, 0xFFFFFFFFFFull, 0, 0x100, out));
        QVERIFY(p.parseR2007SysPage(0x90, 0x100, 1, 0x100, out));
        QCOMPARE(out.size(), size_t(0x100));
    }

    void truncatedAndDamagedHeadersReadNothing()
    {
        for (const char* version : {"AC1018", "AC1021", "AC1024", "AC1032"}) {
            std::vector<uint8_t> file(0x600, 0xA5);
            std::memcpy(file.data(), version, 6);
            DwgParserR2004Plus p{DwgReadOptions{}};
            p.loadBytes(file);
            QVERIFY(p.parse().empty());
            QVERIFY(p.lines.empty());
        }
    }
};

QTEST_GUILESS_MAIN(TestDwgSections)
#include "tst_dwgsections.moc"
