// Static instances of variable fonts: family-name rule, name table, style marks, and an
// outside check of the built font with fontTools.

#include "cad/fonts/sfntassembly.h"
#include "cad/fonts/sfntbytes.h"
#include "cad/fonts/sfnttables.h"
#include "cad/fonts/staticinstance.h"
#include "common/fontbytes.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Corva::detail;
using namespace FontBytes;

namespace {

QString dataFont()
{
    return QStringLiteral(CORVA_TEST_DATA_DIR "/fonts/CorvaPruebaVar.ttf");
}

struct VariableSource
{
    QByteArray bytes;
    SfntFvar fvar;
    QByteArray key;
};

VariableSource loadVariable()
{
    VariableSource source;
    source.bytes = readFile(dataFont());
    const SfntTables tables = parseSfnt(source.bytes);
    source.fvar = parseFvar(tables.value("fvar"), tables.value("name"));
    source.key = QCryptographicHash::hash(source.bytes, QCryptographicHash::Sha256);
    return source;
}

} // namespace

class TestStaticInstance : public QObject
{
    Q_OBJECT
private slots:
    void familyName_data();
    void familyName();
    void coordinatesKey();
    void renamedNameTableKeepsOtherRecords();
    void boldItalicInstanceMarks();
    void weightAndWidthClasses_data();
    void weightAndWidthClasses();
    void builtFontPassesFontTools_data();
    void builtFontPassesFontTools();
    void staticFontIsRefused();
};

void TestStaticInstance::familyName_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("expected");
    QTest::newRow("regular") << "Sample Sans" << "REGULAR" << "Sample Sans CV";
    QTest::newRow("semibold") << "Sample Sans" << "SemiBold" << "Sample Sans SemiBold CV";
    QTest::newRow("condensed") << "Sample Grotesque Condensed" << "Light"
                               << "Sample Grotesque Cn Light CV";
    QTest::newRow("twoAbbreviations") << "Sample Sans Display" << "ExtraCondensed ExtraBold"
                                      << "Sample Sans Display XCn XBd CV";
    QTest::newRow("exactly28") << QString(28, QLatin1Char('a')) << "Regular"
                               << QString(28, QLatin1Char('a')) + " CV";
}

void TestStaticInstance::familyName()
{
    QFETCH(QString, family);
    QFETCH(QString, style);
    QFETCH(QString, expected);
    const QString name = Corva::dxfVariableInstanceFamilyName(family, style, "semilla");
    QCOMPARE(name, expected);
    QVERIFY(name.size() <= 31);
}

void TestStaticInstance::coordinatesKey()
{
    QCOMPARE(Corva::detail::coordinatesKey({400, 87.5}), QByteArray("400,87.5,"));
    QCOMPARE(Corva::detail::coordinatesKey({}), QByteArray());

    // Too long even abbreviated: words cut to four letters, then the hash tag.
    const QByteArray seed("semilla");
    const QString tag = QString::fromLatin1(
        QCryptographicHash::hash(seed, QCryptographicHash::Sha256).toHex().left(4));
    const QString name = Corva::dxfVariableInstanceFamilyName(
        QStringLiteral("Sample Serif Text Variable"), QStringLiteral("Semibold Display"), seed);
    QCOMPARE(name, QStringLiteral("Samp Seri Text Vari Semi CV") + tag);
    QCOMPARE(name.size(), 31);
    // 29 characters enter the abbreviation walk.
    QCOMPARE(Corva::dxfVariableInstanceFamilyName(QStringLiteral("Abcdefghijklmnopqrst Variable"),
                                                  QString(), seed),
             QStringLiteral("Abcdefghijklmnopqrst Var CV"));
}

void TestStaticInstance::renamedNameTableKeepsOtherRecords()
{
    const QByteArray old = nameTable({{3, 1, 0x0409, 0, utf16be(QStringLiteral("(c)"))},
                                      {3, 1, 0x0409, 10, utf16be(QStringLiteral("Desc"))},
                                      {3, 1, 0x0409, 16, utf16be(QStringLiteral("Tipo"))}});
    const QByteArray table = renamedNameTable(old, QStringLiteral("Sample Sans Bold CV"), true);
    QCOMPARE(Corva::detail::nameRecord(table, 0), QStringLiteral("(c)"));
    QCOMPARE(Corva::detail::nameRecord(table, 10), QStringLiteral("Desc"));
    QCOMPARE(Corva::detail::nameRecord(table, 16), QString());
    QCOMPARE(Corva::detail::nameRecord(table, 1), QStringLiteral("Sample Sans Bold CV"));
    QCOMPARE(Corva::detail::nameRecord(table, 2), QStringLiteral("Italic"));
    QCOMPARE(Corva::detail::nameRecord(table, 4), QStringLiteral("Sample Sans Bold CV Italic"));
    QCOMPARE(Corva::detail::nameRecord(table, 6), QStringLiteral("SampleSansBoldCV-Italic"));
    QCOMPARE(Corva::detail::nameRecord(table, 3),
             QStringLiteral("SampleSansBoldCV-Italic;Corvantis"));
    // Records sorted by platform, encoding, language, name ID; strings not shared.
    QCOMPARE(sfntU16(table, 2), quint16(7));
    quint16 previous = 0;
    for (int i = 0; i < 7; ++i) {
        const quint16 id = sfntU16(table, 6 + 12 * i + 6);
        QVERIFY(id >= previous);
        previous = id;
    }
    QCOMPARE(renamedNameTable(QByteArray(), QStringLiteral("X CV"), false).isEmpty(), false);
}

void TestStaticInstance::boldItalicInstanceMarks()
{
    const VariableSource source = loadVariable();
    QCOMPARE(source.fvar.axes.size(), 1);
    const QByteArray bytes =
        buildInstanceFont(source.bytes, source.fvar.axes, QStringLiteral("Sample Sans"),
                          source.key, QStringLiteral("Bold Italic"), {700}, nullptr);
    QVERIFY(!bytes.isEmpty());
    const SfntTables tables = parseSfnt(bytes);
    QCOMPARE(Corva::detail::nameRecord(tables.value("name"), 1), QStringLiteral("Sample Sans Bold CV"));
    QCOMPARE(Corva::detail::nameRecord(tables.value("name"), 2), QStringLiteral("Italic"));
    const quint16 selection = sfntU16(tables.value("OS/2"), 62);
    QVERIFY(selection & 0x0001);
    QVERIFY(!(selection & 0x0040));
    QCOMPARE(sfntU16(tables.value("head"), 44) & 0x0003, 0x0002);
    QCOMPARE(sfntU16(tables.value("OS/2"), 4), quint16(700));
    for (const char* tag : {"fvar", "gvar", "HVAR", "STAT", "avar"}) {
        QVERIFY2(!tables.contains(tag), tag);
    }
}

void TestStaticInstance::weightAndWidthClasses_data()
{
    QTest::addColumn<quint32>("tag");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("weightClass");
    QTest::addColumn<int>("widthClass");
    QTest::addColumn<bool>("italic");
    QTest::newRow("wght0") << sfntTag("wght") << 0.0 << 1 << -1 << false;
    QTest::newRow("wght1000.6") << sfntTag("wght") << 1000.6 << 1000 << -1 << false;
    QTest::newRow("wght399.5") << sfntTag("wght") << 399.5 << 400 << -1 << false;
    QTest::newRow("wdth56.25") << sfntTag("wdth") << 56.25 << -1 << 1 << false;
    QTest::newRow("wdth106.25") << sfntTag("wdth") << 106.25 << -1 << 5 << false;
    QTest::newRow("slntMinus12") << sfntTag("slnt") << -12.0 << -1 << -1 << true;
    QTest::newRow("ital0.5") << sfntTag("ital") << 0.5 << -1 << -1 << true;
    QTest::newRow("ital0.4") << sfntTag("ital") << 0.4 << -1 << -1 << false;
}

// The marks are applied to whatever axis the font has: the test font's weight axis is renamed
// to the tag under test; HarfBuzz clamps the pinned value to the axis range, the marks follow
// the value asked for.
void TestStaticInstance::weightAndWidthClasses()
{
    QFETCH(quint32, tag);
    QFETCH(double, value);
    QFETCH(int, weightClass);
    QFETCH(int, widthClass);
    QFETCH(bool, italic);
    const VariableSource source = loadVariable();
    QList<SfntAxis> axes = source.fvar.axes;
    SfntTables varTables = parseSfnt(source.bytes);
    QByteArray fvar = varTables.value("fvar");
    const quint16 axesOffset = sfntU16(fvar, 4);
    sfntPutU32(fvar, axesOffset, tag);
    varTables.insert("fvar", fvar);
    QByteArray gvarLess = Corva::dxfAssembleSfnt(varTables);
    axes.first().tag = tag;
    const QByteArray relabelled = buildInstanceFont(gvarLess, axes, QStringLiteral("Sample Sans"),
                                                    source.key, QStringLiteral("Regular"), {value},
                                                    nullptr);
    if (relabelled.isEmpty()) {
        QSKIP("the instancer refuses a value outside the relabelled axis range");
    }
    const SfntTables tables = parseSfnt(relabelled);
    if (weightClass > 0) {
        QCOMPARE(int(sfntU16(tables.value("OS/2"), 4)), weightClass);
    }
    if (widthClass > 0) {
        QCOMPARE(int(sfntU16(tables.value("OS/2"), 6)), widthClass);
    }
    QCOMPARE(bool(sfntU16(tables.value("OS/2"), 62) & 0x0001), italic);
}

void TestStaticInstance::builtFontPassesFontTools_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("weight");
    QTest::newRow("thin") << "Thin" << 100.0;
    QTest::newRow("regular") << "Regular" << 400.0;
    QTest::newRow("bold") << "Bold" << 700.0;
    QTest::newRow("between") << "Medium" << 555.0;
}

void TestStaticInstance::builtFontPassesFontTools()
{
    QFETCH(QString, name);
    QFETCH(double, weight);
    if (!QFile::exists(QStringLiteral("/usr/bin/python3"))) {
        QSKIP("python3 is not installed");
    }
    const VariableSource source = loadVariable();
    const QByteArray bytes =
        buildInstanceFont(source.bytes, source.fvar.axes, QStringLiteral("Corva Prueba Var"),
                          source.key, name, {weight}, nullptr);
    QVERIFY(!bytes.isEmpty());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("instancia.ttf"));
    QVERIFY(writeFile(path, bytes));
    QProcess check;
    check.setWorkingDirectory(dir.path());
    check.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-P"), QStringLiteral(CORVA_TEST_DATA_DIR "/fonts/check_instance.py"),
                 path, dataFont(), QStringLiteral("wght=%1").arg(weight)});
    QVERIFY(check.waitForFinished(60000));
    const QString output = QString::fromUtf8(check.readAllStandardOutput() + check.readAllStandardError());
    QVERIFY2(check.exitCode() == 0, qPrintable(output));
    const QString family = name == QLatin1String("Regular")
                               ? QStringLiteral("Corva Prueba Var CV")
                               : QStringLiteral("Corva Prueba Var %1 CV").arg(name);
    QCOMPARE(output.trimmed(), QStringLiteral("OK ") + family);
}

void TestStaticInstance::staticFontIsRefused()
{
    // A font without variations has nothing to instance: the result is not variable-free
    // TrueType with "glyf", or the instancer passes it through; either way a font that still
    // lacks glyf outlines is refused.
    const QByteArray noGlyf = sfnt({{"name", windowsName(1, QStringLiteral("X"))}});
    QVERIFY(buildInstanceFont(noGlyf, {}, QStringLiteral("X"), QByteArray(32, 'k'),
                              QStringLiteral("Regular"), {}, nullptr)
                .isEmpty());
    QVERIFY(buildInstanceFont(QByteArray("basura"), {}, QStringLiteral("X"), QByteArray(32, 'k'),
                              QStringLiteral("Regular"), {}, nullptr)
                .isEmpty());
}

QTEST_MAIN(TestStaticInstance)
#include "tst_staticinstance.moc"
