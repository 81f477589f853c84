// Font discovery and registration: the collection and name-table reader, the walk over the
// sources, and the scan that registers what it found.

#include "cad/fonts/fontdiscovery.h"
#include "cad/fonts/fontfileprobe.h"
#include "cad/fonts/fontmanager.h"
#include "common/fontbytes.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using Corva::FontManager;
using namespace FontBytes;

class TestFontDiscovery : public QObject
{
    Q_OBJECT
private slots:
    void legacyFamilyName_data();
    void legacyFamilyName();
    void collectionListsEveryFace();
    void collectionWithRepeatedOffsetsReadsEachNameTableOnce();
    void collectionSharingOneNameTableReadsItOnce();
    void collectionBeyondReadLimitReadsOnlyTheLimit();
    void malformedCollections_data();
    void malformedCollections();
    void firstFaceStyleMarks();

    void walkFindsFontSuffixesOnly();
    void walkVisitsOneFolderOnce();
    void missingSourceIsReportedAndAncestorWatched();
    void walkLimitsMakeThePartialMessage();
    void walkProbesOnlyChangedFiles();

    void scanRegistersUpdatesAndDropsFiles();
    void partialWalkDropsNothing();
    void rescanDuringScanQueuesExactlyOne();

private:
    static void waitForScan(FontManager& manager)
    {
        QTRY_VERIFY_WITH_TIMEOUT(!manager.isScanning(), 30000);
    }
    static QByteArray dejavu(const char* file)
    {
        return readFile(QString::fromLatin1(dejavuDir()) + QLatin1String(file));
    }
};

void TestFontDiscovery::legacyFamilyName_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QString>("expected");
    const QByteArray mac1 = "Mac Uno";
    const QByteArray mac2 = "Mac Dos";
    QTest::newRow("windowsAfterMac")
        << nameTable({{1, 0, 0, 1, mac1}, {3, 1, 0x0409, 1, utf16be(QStringLiteral("Win"))}})
        << QStringLiteral("Win");
    QTest::newRow("windowsBeforeMac")
        << nameTable({{3, 1, 0x0409, 1, utf16be(QStringLiteral("Win"))}, {1, 0, 0, 1, mac1}})
        << QStringLiteral("Win");
    QTest::newRow("firstNonEmptyMac")
        << nameTable({{1, 0, 0, 1, "  "}, {1, 0, 0, 1, mac1}, {1, 0, 0, 1, mac2}})
        << QStringLiteral("Mac Uno");
    QTest::newRow("otherWindowsLanguageIgnored")
        << nameTable({{3, 1, 0x040A, 1, utf16be(QStringLiteral("Es"))}}) << QString();
    QTest::newRow("stringPastEnd")
        << nameTable({{3, 1, 0x0409, 1, utf16be(QStringLiteral("Win"))}}).chopped(2) << QString();
    QTest::newRow("countPastEnd") << QByteArray::fromHex("0000ffff0006") << QString();
    QTest::newRow("tooShort") << QByteArray::fromHex("0000") << QString();
}

void TestFontDiscovery::legacyFamilyName()
{
    QFETCH(QByteArray, table);
    QFETCH(QString, expected);
    QCOMPARE(Corva::legacyFamilyName(table), expected);
}

void TestFontDiscovery::collectionListsEveryFace()
{
    const QByteArray a = sfnt({{"name", windowsName(1, QStringLiteral("Uno"))}});
    const QByteArray b = sfnt({{"name", windowsName(1, QStringLiteral("Dos"))}});
    const QByteArray c = sfnt({{"OS/2", QByteArray(8, '\0')}});
    const Corva::FontFileProbe probe = Corva::probeFontData(collection({a, b, c}));
    QCOMPARE(probe.collectionFaces,
             QStringList({QStringLiteral("Uno"), QStringLiteral("Dos"), QString()}));
    QCOMPARE(probe.legacyFamily, QStringLiteral("Uno"));

    const Corva::FontFileProbe plain = Corva::probeFontData(dejavu("DejaVuSans.ttf"));
    QVERIFY(plain.collectionFaces.isEmpty());
    QCOMPARE(plain.legacyFamily, QStringLiteral("DejaVu Sans"));
}

// A crafted collection: 4096 faces that all point at one face whose name table is 4 MiB.
// Read face by face it would cost 16 GiB of reads; the name table is read once.
void TestFontDiscovery::collectionWithRepeatedOffsetsReadsEachNameTableOnce()
{
    QByteArray name = windowsName(1, QStringLiteral("Grande"));
    name.append(QByteArray(4 * 1024 * 1024 - name.size(), 'x'));
    const QByteArray face = sfnt({{"name", name}}, 12 + 4 * 4096);
    QByteArray file("ttcf");
    u32(file, 0x00010000);
    u32(file, 4096);
    for (int i = 0; i < 4096; ++i) {
        u32(file, 12 + 4 * 4096);
    }
    file.append(face);
    const Corva::FontFileProbe probe = Corva::probeFontData(file);
    QCOMPARE(probe.collectionFaces.size(), 4096);
    QCOMPARE(probe.collectionFaces.first(), QStringLiteral("Grande"));
    QCOMPARE(probe.collectionFaces.last(), QStringLiteral("Grande"));
    QCOMPARE(probe.collectionNameTablesRead, 1);
}

void TestFontDiscovery::collectionSharingOneNameTableReadsItOnce()
{
    // Three face headers at distinct offsets, each naming the same name table.
    const QByteArray name = windowsName(1, QStringLiteral("Compartida"));
    const quint32 facesStart = 12 + 4 * 3;
    const quint32 nameOffset = facesStart + 3 * (12 + 16);
    QByteArray file("ttcf");
    u32(file, 0x00010000);
    u32(file, 3);
    for (quint32 i = 0; i < 3; ++i) {
        u32(file, facesStart + i * 28);
    }
    for (int i = 0; i < 3; ++i) {
        u32(file, 0x00010000);
        u16(file, 1);
        u16(file, 0);
        u16(file, 0);
        u16(file, 0);
        file.append("name");
        u32(file, 0);
        u32(file, nameOffset);
        u32(file, quint32(name.size()));
    }
    file.append(name);
    const Corva::FontFileProbe probe = Corva::probeFontData(file);
    QCOMPARE(probe.collectionFaces, QStringList(3, QStringLiteral("Compartida")));
    QCOMPARE(probe.collectionNameTablesRead, 1);
}

void TestFontDiscovery::collectionBeyondReadLimitReadsOnlyTheLimit()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grande.ttc"));
    const QByteArray nearName = windowsName(1, QStringLiteral("Cerca"));
    const QByteArray farName = windowsName(1, QStringLiteral("Lejos"));
    const quint32 far = quint32(Corva::kFontProbeReadLimit + 4096);
    // Face 0 names a table inside the limit, face 1 one that lies beyond it.
    QByteArray head("ttcf");
    u32(head, 0x00010000);
    u32(head, 2);
    const quint32 face0 = 20;
    const quint32 face1 = face0 + 28;
    const quint32 nearOffset = face1 + 28;
    u32(head, face0);
    u32(head, face1);
    for (const auto& [offset, size] : {qMakePair(nearOffset, nearName.size()),
                                       qMakePair(far, farName.size())}) {
        u32(head, 0x00010000);
        u16(head, 1);
        u16(head, 0);
        u16(head, 0);
        u16(head, 0);
        head.append("name");
        u32(head, 0);
        u32(head, offset);
        u32(head, quint32(size));
    }
    head.append(nearName);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(head);
    QVERIFY(file.seek(far));
    file.write(farName);
    file.close();
    QVERIFY(QFileInfo(path).size() > Corva::kFontProbeReadLimit);

    const Corva::FontFileProbe probe = Corva::probeFontFile(path);
    QCOMPARE(probe.collectionFaces, QStringList({QStringLiteral("Cerca"), QString()}));
}

void TestFontDiscovery::malformedCollections_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QByteArray zeroFaces("ttcf");
    u32(zeroFaces, 0x00010000);
    u32(zeroFaces, 0);
    QByteArray tooMany("ttcf");
    u32(tooMany, 0x00010000);
    u32(tooMany, 4097);
    QByteArray shortTable("ttcf");
    u32(shortTable, 0x00010000);
    u32(shortTable, 3);
    u32(shortTable, 24);
    QByteArray faceOutside("ttcf");
    u32(faceOutside, 0x00010000);
    u32(faceOutside, 1);
    u32(faceOutside, 0xfffffff0);
    QByteArray hugeDirectory = faceOutside.left(12);
    u32(hugeDirectory, 16);
    u32(hugeDirectory, 0x00010000);
    u16(hugeDirectory, 0xffff);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("headerOnly") << QByteArray("ttcf");
    QTest::newRow("zeroFaces") << zeroFaces;
    QTest::newRow("moreThan4096Faces") << tooMany;
    QTest::newRow("offsetTableCut") << shortTable;
    QTest::newRow("faceOutsideFile") << faceOutside;
    QTest::newRow("directoryCountPastEnd") << hugeDirectory;
}

void TestFontDiscovery::malformedCollections()
{
    QFETCH(QByteArray, bytes);
    const Corva::FontFileProbe probe = Corva::probeFontData(bytes);
    QVERIFY(probe.legacyFamily.isEmpty());
    for (const QString& face : probe.collectionFaces) {
        QVERIFY(face.isEmpty());
    }
    QVERIFY(probe.collectionFaces.size() <= 1);
}

void TestFontDiscovery::firstFaceStyleMarks()
{
    QVERIFY(Corva::probeFontData(dejavu("DejaVuSans-Bold.ttf")).bold);
    QVERIFY(!Corva::probeFontData(dejavu("DejaVuSans-Bold.ttf")).italic);
    QVERIFY(!Corva::probeFontData(dejavu("DejaVuSans.ttf")).bold);
    QVERIFY(!Corva::probeFontData(dejavu("DejaVuSans.ttf")).cff);
    QByteArray os2(78, '\0');
    os2[62] = 0x02; // fsSelection bit 9: oblique
    QVERIFY(Corva::probeFontData(sfnt({{"OS/2", os2}})).italic);
    QVERIFY(Corva::probeFontData(sfnt({{"CFF ", QByteArray(4, 'c')}})).cff);
    QVERIFY(!Corva::probeFontData(sfnt({{"CFF2", QByteArray()}})).cff);
}

void TestFontDiscovery::walkFindsFontSuffixesOnly()
{
    QTemporaryDir dir;
    const QByteArray font = dejavu("DejaVuSans.ttf");
    for (const char* name : {"a.TTF", "b.otf", "c.ttc", "d.SHX", "e.pfb", ".oculta.ttf"}) {
        QVERIFY(writeFile(dir.filePath(QLatin1String(name)), font));
    }
    const Corva::FontDiscovery found = Corva::discoverFonts({dir.path()}, {});
    QStringList names;
    for (const Corva::DiscoveredFontFile& file : found.files) {
        names.append(QFileInfo(file.path).fileName());
    }
    QCOMPARE(names, QStringList({QStringLiteral("a.TTF"), QStringLiteral("b.otf"),
                                 QStringLiteral("c.ttc"), QStringLiteral("d.SHX")}));
    QVERIFY(found.messages.isEmpty());
    QVERIFY(found.complete);
    QVERIFY(found.files.at(3).shx);
    QVERIFY(!found.files.at(3).probed);
}

void TestFontDiscovery::walkVisitsOneFolderOnce()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("f"))));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("f/a.ttf")), dejavu("DejaVuSans.ttf")));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("f")), dir.filePath(QStringLiteral("enlace"))));
    const Corva::FontDiscovery found = Corva::discoverFonts(
        {dir.filePath(QStringLiteral("f")), dir.filePath(QStringLiteral("enlace")), dir.path()}, {});
    QCOMPARE(found.files.size(), 1);
    QCOMPARE(found.directories.count(QDir(dir.filePath(QStringLiteral("f"))).canonicalPath()), 1);
}

void TestFontDiscovery::missingSourceIsReportedAndAncestorWatched()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("no/existe"));
    const Corva::FontDiscovery found = Corva::discoverFonts({missing}, {});
    QCOMPARE(found.messages, QStringList({QStringLiteral("No se puede leer: %1").arg(missing)}));
    QCOMPARE(found.directories, QStringList({QDir(dir.path()).canonicalPath()}));
    QVERIFY(found.complete);
}

void TestFontDiscovery::walkLimitsMakeThePartialMessage()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("a/b/c"))));
    Corva::FontDiscoveryLimits limits;
    limits.maxDepth = 1;
    Corva::FontDiscovery found = Corva::discoverFonts({dir.path()}, {}, limits);
    QVERIFY(!found.complete);
    QCOMPARE(found.messages.last(),
             QStringLiteral("Búsqueda parcial: selecciona carpetas de fuentes más específicas."));

    limits = {};
    limits.maxVisits = 2;
    found = Corva::discoverFonts({dir.path()}, {}, limits);
    QVERIFY(!found.complete);
}

void TestFontDiscovery::walkProbesOnlyChangedFiles()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.ttf"));
    QVERIFY(writeFile(path, dejavu("DejaVuSans.ttf")));
    Corva::FontDiscovery found = Corva::discoverFonts({dir.path()}, {});
    QCOMPARE(found.files.size(), 1);
    QVERIFY(found.files.first().probed);
    QCOMPARE(found.files.first().probe.legacyFamily, QStringLiteral("DejaVu Sans"));

    QHash<QString, Corva::FontFileStamp> known;
    known.insert(found.files.first().path, found.files.first().stamp);
    found = Corva::discoverFonts({dir.path()}, known);
    QVERIFY(!found.files.first().probed);
    QVERIFY(found.files.first().probe.legacyFamily.isEmpty());
}

void TestFontDiscovery::scanRegistersUpdatesAndDropsFiles()
{
    QTemporaryDir dir;
    const QString fonts = dir.filePath(QStringLiteral("fuentes"));
    QVERIFY(QDir().mkpath(fonts));
    QVERIFY(writeFile(fonts + QStringLiteral("/mono.ttf"), dejavu("DejaVuSansMono.ttf")));
    QVERIFY(writeFile(fonts + QStringLiteral("/serif.ttf"), dejavu("DejaVuSerif.ttf")));
    QVERIFY(writeFile(fonts + QStringLiteral("/romans.shx"), "AutoCAD-86 shapes 1.0\r\n\x1a"));
    QVERIFY(writeFile(fonts + QStringLiteral("/roto.ttf"), "esto no es una fuente"));

    FontManager manager(dir.filePath(QStringLiteral("font-manager.json")));
    manager.setAutomaticRoots({});
    QSignalSpy catalog(&manager, &FontManager::catalogChanged);
    manager.addSources({fonts});
    waitForScan(manager);
    QTRY_COMPARE(catalog.size(), 1);

    QMap<QString, FontManager::FontFile> byName;
    for (const FontManager::FontFile& file : manager.files()) {
        byName.insert(QFileInfo(file.path).fileName(), file);
    }
    QCOMPARE(byName.keys(), QStringList({QStringLiteral("mono.ttf"), QStringLiteral("romans.shx"),
                                         QStringLiteral("roto.ttf"), QStringLiteral("serif.ttf")}));
    QCOMPARE(byName.value(QStringLiteral("mono.ttf")).families,
             QStringList({QStringLiteral("DejaVu Sans Mono")}));
    QCOMPARE(byName.value(QStringLiteral("mono.ttf")).status, QStringLiteral("Cargada"));
    QCOMPARE(byName.value(QStringLiteral("romans.shx")).status,
             QStringLiteral("SHX · trazos propios en los textos CAD"));
    QCOMPARE(byName.value(QStringLiteral("romans.shx")).fontId, -1);
    QVERIFY(byName.value(QStringLiteral("romans.shx")).families.isEmpty());
    QCOMPARE(byName.value(QStringLiteral("roto.ttf")).fontId, -1);
    QCOMPARE(byName.value(QStringLiteral("roto.ttf")).status,
             QStringLiteral("No se pudo cargar · archivo inválido o formato no compatible"));

    // Unchanged files keep their registration; a changed one is registered again.
    const int monoId = byName.value(QStringLiteral("mono.ttf")).fontId;
    const int serifId = byName.value(QStringLiteral("serif.ttf")).fontId;
    QVERIFY(writeFile(fonts + QStringLiteral("/serif.ttf"), dejavu("DejaVuSerif-Bold.ttf")));
    manager.rescan();
    waitForScan(manager);
    byName.clear();
    for (const FontManager::FontFile& file : manager.files()) {
        byName.insert(QFileInfo(file.path).fileName(), file);
    }
    QCOMPARE(byName.value(QStringLiteral("mono.ttf")).fontId, monoId);
    QVERIFY(byName.value(QStringLiteral("serif.ttf")).bold);
    QVERIFY(byName.value(QStringLiteral("serif.ttf")).fontId >= 0);
    // The earlier registration is gone: only one application font holds DejaVu Serif now.
    int serifRegistrations = 0;
    for (int id = 0; id <= qMax(serifId, byName.value(QStringLiteral("serif.ttf")).fontId); ++id) {
        serifRegistrations += QFontDatabase::applicationFontFamilies(id).contains(
            QStringLiteral("DejaVu Serif"));
    }
    QCOMPARE(serifRegistrations, 1);

    // A deleted file leaves the catalog and the font database.
    QVERIFY(QFile::remove(fonts + QStringLiteral("/mono.ttf")));
    manager.rescan();
    waitForScan(manager);
    QCOMPARE(manager.files().size(), 3);
    QVERIFY(QFontDatabase::applicationFontFamilies(monoId).isEmpty());
}

void TestFontDiscovery::partialWalkDropsNothing()
{
    // The walk limit is hit when the sources are deeper than the walk may go: a deleted file
    // must then stay listed, since the walk may simply not have reached it.
    QTemporaryDir dir;
    QString deep = dir.filePath(QStringLiteral("fuentes"));
    QVERIFY(QDir().mkpath(deep));
    QVERIFY(writeFile(deep + QStringLiteral("/mono.ttf"), dejavu("DejaVuSansMono.ttf")));
    for (int i = 0; i < 18; ++i) {
        deep += QStringLiteral("/n");
    }
    QVERIFY(QDir().mkpath(deep));
    FontManager manager(dir.filePath(QStringLiteral("font-manager.json")));
    manager.setAutomaticRoots({});
    manager.addSources({dir.filePath(QStringLiteral("fuentes"))});
    waitForScan(manager);
    QCOMPARE(manager.files().size(), 1);
    QVERIFY(manager.messages().contains(
        QStringLiteral("Búsqueda parcial: selecciona carpetas de fuentes más específicas.")));
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("fuentes/mono.ttf"))));
    manager.rescan();
    waitForScan(manager);
    QCOMPARE(manager.files().size(), 1);
}

void TestFontDiscovery::rescanDuringScanQueuesExactlyOne()
{
    QTemporaryDir dir;
    FontManager manager(dir.filePath(QStringLiteral("font-manager.json")));
    manager.setAutomaticRoots({});
    QSignalSpy states(&manager, &FontManager::scanStateChanged);
    QSignalSpy catalog(&manager, &FontManager::catalogChanged);
    manager.rescan();
    manager.rescan();
    manager.rescan();
    manager.rescan();
    // Start and end of the first scan, then start and end of the one queued scan.
    QTRY_COMPARE_WITH_TIMEOUT(states.size(), 4, 20000);
    QTRY_VERIFY(!manager.isScanning());
    QTest::qWait(50);
    QCOMPARE(states.size(), 4);
    QCOMPARE(catalog.size(), 2);
}

QTEST_MAIN(TestFontDiscovery)
#include "tst_fontdiscovery.moc"
