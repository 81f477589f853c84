// Sfnt table reading and font-file assembly.

#include "cad/fonts/sfntassembly.h"
#include "cad/fonts/sfnttables.h"
#include "common/fontbytes.h"

#include <QtTest>

using namespace Corva::detail;
using namespace FontBytes;

class TestSfntTables : public QObject
{
    Q_OBJECT
private slots:
    void parseSfntReadsEveryTable();
    void parseSfntRefusesDamagedDirectories_data();
    void parseSfntRefusesDamagedDirectories();
    void nameRecord_data();
    void nameRecord();
    void parseFvar_data();
    void parseFvar();
    void assemblyRoundTripsAndChecksums();
    void tableTagsKeepTrailingBlanks();
};

void TestSfntTables::parseSfntReadsEveryTable()
{
    const QByteArray font = sfnt({{"head", QByteArray(54, 'h')}, {"name", QByteArray(7, 'n')}});
    const SfntTables tables = parseSfnt(font);
    QCOMPARE(tables.keys(), QList<QByteArray>({"head", "name"}));
    QCOMPARE(tables.value("name"), QByteArray(7, 'n'));
}

void TestSfntTables::parseSfntRefusesDamagedDirectories_data()
{
    QTest::addColumn<QByteArray>("font");
    QByteArray lastTablePastEnd = sfnt({{"head", QByteArray(8, 'h')}, {"name", QByteArray(8, 'n')}});
    QTest::newRow("lastTableOneBytePastEnd") << lastTablePastEnd.chopped(1);
    QByteArray noTables;
    u32(noTables, 0x00010000);
    u16(noTables, 0);
    noTables.append(QByteArray(6, '\0'));
    QTest::newRow("zeroTables") << noTables;
    QTest::newRow("directoryCut") << sfnt({{"head", QByteArray(8, 'h')}}).left(20);
    QTest::newRow("short") << QByteArray("\0\1\0\0", 4);
}

void TestSfntTables::parseSfntRefusesDamagedDirectories()
{
    QFETCH(QByteArray, font);
    QVERIFY(parseSfnt(font).isEmpty());
}

void TestSfntTables::nameRecord_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QString>("expected");
    const QByteArray uno = utf16be(QStringLiteral("Uno"));
    const QByteArray dos = utf16be(QStringLiteral("Dos"));
    QTest::newRow("macOnly") << nameTable({{1, 0, 0, 1, "Mac"}}) << QString();
    QTest::newRow("firstOfTwoWindowsEnglish")
        << nameTable({{3, 1, 0x0409, 1, uno}, {3, 1, 0x0409, 1, dos}}) << QStringLiteral("Uno");
    QTest::newRow("blankPassedOver")
        << nameTable({{3, 1, 0x0409, 1, utf16be(QStringLiteral("  "))}, {3, 1, 0x0C0A, 1, dos}})
        << QStringLiteral("Dos");
    QTest::newRow("oddLengthPassedOver")
        << nameTable({{3, 1, 0x0409, 1, uno + 'x'}, {0, 3, 0, 1, dos}}) << QStringLiteral("Dos");
    QTest::newRow("windowsEnglishBeatsUnicode")
        << nameTable({{0, 3, 0x0409, 1, uno}, {3, 1, 0x0409, 1, dos}}) << QStringLiteral("Dos");
    QTest::newRow("otherId") << nameTable({{3, 1, 0x0409, 2, uno}}) << QString();
    QTest::newRow("recordsPastEnd") << nameTable({{3, 1, 0x0409, 1, uno}}).left(10) << QString();
}

void TestSfntTables::nameRecord()
{
    QFETCH(QByteArray, table);
    QFETCH(QString, expected);
    QCOMPARE(Corva::detail::nameRecord(table, 1), expected);
}

static QByteArray fvarTable(quint16 axisSize, quint16 instanceSize, int instances,
                            quint16 nameId = 256)
{
    QByteArray t;
    u16(t, 1);
    u16(t, 0);
    u16(t, 16);
    u16(t, 2);
    u16(t, 1); // one axis
    u16(t, axisSize);
    u16(t, quint16(instances));
    u16(t, instanceSize);
    QByteArray axis;
    axis.append("wght");
    u32(axis, 100u << 16);
    u32(axis, 400u << 16);
    u32(axis, 900u << 16);
    u16(axis, 0);
    u16(axis, 256);
    t.append(axis.leftJustified(axisSize, '\0', true));
    for (int i = 0; i < instances; ++i) {
        QByteArray instance;
        u16(instance, nameId);
        u16(instance, 0);
        u32(instance, (700u << 16) | 0x8000); // 700.5
        t.append(instance.leftJustified(instanceSize, '\0', true));
    }
    return t;
}

void TestSfntTables::parseFvar_data()
{
    QTest::addColumn<QByteArray>("fvar");
    QTest::addColumn<int>("axes");
    QTest::addColumn<QString>("instanceName");
    QTest::newRow("plain") << fvarTable(20, 8, 1) << 1 << "Negrita";
    QTest::newRow("withPostScriptName") << fvarTable(20, 10, 1) << 1 << "Negrita";
    QTest::newRow("axisRecordsTooSmall") << fvarTable(16, 8, 1) << 0 << "";
    QTest::newRow("instanceRecordsTooSmall") << fvarTable(20, 6, 1) << 0 << "";
    QTest::newRow("instancesPastEnd") << fvarTable(20, 8, 2).chopped(1) << 0 << "";
    QTest::newRow("unknownNameId") << fvarTable(20, 8, 1, 300) << 1 << "";
}

void TestSfntTables::parseFvar()
{
    QFETCH(QByteArray, fvar);
    QFETCH(int, axes);
    QFETCH(QString, instanceName);
    const SfntFvar parsed =
        Corva::detail::parseFvar(fvar, windowsName(256, QStringLiteral("Negrita")));
    QCOMPARE(parsed.axes.size(), axes);
    if (axes == 0) {
        return;
    }
    QCOMPARE(parsed.axes.first().tag, sfntTag("wght"));
    QCOMPARE(parsed.axes.first().defaultValue, 400.0);
    QCOMPARE(parsed.axes.first().maximum, 900.0);
    QCOMPARE(parsed.instances.size(), 1);
    QCOMPARE(parsed.instances.first().name, instanceName);
    QCOMPARE(parsed.instances.first().coordinates, QList<double>({700.5}));
}

void TestSfntTables::assemblyRoundTripsAndChecksums()
{
    QMap<QByteArray, QByteArray> tables;
    tables.insert("head", QByteArray(54, '\x11'));
    tables.insert("name", QByteArray("abcde"));
    tables.insert("glyf", QByteArray(9, '\x7f'));
    const QByteArray font = Corva::dxfAssembleSfnt(tables);
    const SfntTables back = parseSfnt(font);
    QCOMPARE(back.keys(), tables.keys());
    QCOMPARE(back.value("name"), tables.value("name"));
    // numTables 3: searchRange 32, entrySelector 1, rangeShift 16.
    QCOMPARE(QByteArray::fromHex("000100000003002000010010"), font.left(12));
    // The whole file sums to the magic number once checkSumAdjustment is in place.
    quint32 sum = 0;
    for (qsizetype i = 0; i + 4 <= font.size(); i += 4) {
        sum += (quint32(uchar(font[i])) << 24) | (quint32(uchar(font[i + 1])) << 16) |
               (quint32(uchar(font[i + 2])) << 8) | quint32(uchar(font[i + 3]));
    }
    QCOMPARE(font.size() % 4, 0);
    QCOMPARE(sum, 0xB1B0AFBAu);
}

void TestSfntTables::tableTagsKeepTrailingBlanks()
{
    const QByteArray& tags = Corva::dxfSfntTableTags();
    QList<QByteArray> list;
    for (qsizetype i = 0; i + 4 <= tags.size(); i += 5) {
        list.append(tags.mid(i, 4));
    }
    QCOMPARE(list.size(), 66);
    QVERIFY(list.contains("SVG "));
    QVERIFY(list.contains("cvt "));
    QVERIFY(!list.contains("CFF "));
    QCOMPARE(list.last(), QByteArray("vmtx"));
}

QTEST_MAIN(TestSfntTables)
#include "tst_sfnttables.moc"
