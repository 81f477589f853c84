// Font manager: settings file, sources and substitutions, and the start-up hand-over.

#include "cad/fonts/fontmanager.h"
#include "cad/fonts/fontsourcepath.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using Corva::FontManager;

class TestFontManager : public QObject
{
    Q_OBJECT
private slots:
    void initializeCreatesManagedFolderAndSaveWritesFourKeys();
    void settingsKeysAreReadLeniently();
    void damagedSettingsSetErrorUntilSaved();
    void settingsPipeDoesNotBlockStartUp();
    void addSourcesKeepsOneSpellingAndAlwaysSaves();
    void managedFolderStaysLastAndUserSpellingWins();
    void substitutionNeedsAnInstalledFamily();
    void secondInitializeDoesNothing();
    void defaultPathFollowsEnvironment();

private:
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    static QJsonObject readJson(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QJsonDocument::fromJson(file.readAll()).object();
    }
    static void waitForScan(FontManager& manager)
    {
        QTRY_VERIFY_WITH_TIMEOUT(!manager.isScanning(), 20000);
    }
};

void TestFontManager::initializeCreatesManagedFolderAndSaveWritesFourKeys()
{
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("cfg/font-manager.json"));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("cfg"))));
    FontManager manager(settings);
    manager.setAutomaticRoots({});
    QSignalSpy scans(&manager, &FontManager::scanStateChanged);
    const quint64 before = manager.generation();
    manager.initialize();
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("cfg/fonts"))).isDir());
    QCOMPARE(manager.lastError(), QString());
    QVERIFY(manager.isScanning());
    QVERIFY(manager.generation() > before);
    QVERIFY(!scans.isEmpty());
    waitForScan(manager);

    QVERIFY(!QFile::exists(settings));
    manager.saveSettings();
    const QJsonObject saved = readJson(settings);
    QCOMPARE(saved.keys(), QStringList({QStringLiteral("automatic"), QStringLiteral("sources"),
                                        QStringLiteral("substitutions"), QStringLiteral("version")}));
    QCOMPARE(saved.value(QStringLiteral("version")).toInt(), 1);
    QCOMPARE(saved.value(QStringLiteral("automatic")).toBool(), true);
}

void TestFontManager::settingsKeysAreReadLeniently()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("a/b"))));
    const QString settings = dir.filePath(QStringLiteral("font-manager.json"));
    const QString stepped = dir.filePath(QStringLiteral("a/b/../b"));
    QJsonObject object;
    object.insert(QStringLiteral("automatic"), QStringLiteral("false"));
    object.insert(QStringLiteral("sources"), QJsonArray({QStringLiteral("   "), 7, stepped}));
    QJsonObject substitutions;
    substitutions.insert(QStringLiteral(" Romans.SHX "), QStringLiteral("DejaVu Sans"));
    substitutions.insert(QStringLiteral("broken"), 3);
    object.insert(QStringLiteral("substitutions"), substitutions);
    writeFile(settings, QJsonDocument(object).toJson());

    FontManager manager(settings);
    manager.setAutomaticRoots({});
    manager.initialize();
    QCOMPARE(manager.lastError(), QString());
    QCOMPARE(manager.automaticDiscovery(), true);
    const QString normalized = QDir(dir.filePath(QStringLiteral("a/b"))).canonicalPath();
    QCOMPARE(manager.userSources(), QStringList({normalized}));
    QCOMPARE(manager.substitution(QStringLiteral("romans.shx")), QStringLiteral("DejaVu Sans"));
    QCOMPARE(manager.substitution(QStringLiteral("broken")), QString());
    waitForScan(manager);

    manager.saveSettings();
    QCOMPARE(readJson(settings).value(QStringLiteral("sources")).toArray(),
             QJsonArray({normalized}));
}

void TestFontManager::damagedSettingsSetErrorUntilSaved()
{
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("font-manager.json"));
    writeFile(settings, "{ esto no es JSON");
    FontManager manager(settings);
    manager.setAutomaticRoots({});
    manager.initialize();
    QCOMPARE(manager.lastError(),
             QStringLiteral("No se pudo leer la configuración de fuentes: %1").arg(settings));
    QCOMPARE(manager.automaticDiscovery(), true);
    QVERIFY(manager.userSources().isEmpty());
    waitForScan(manager);
    manager.saveSettings();
    QCOMPARE(manager.lastError(), QString());
}

void TestFontManager::settingsPipeDoesNotBlockStartUp()
{
    // A pipe under the settings name used to hold the start-up forever in its read.
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("font-manager.json"));
    QCOMPARE(::mkfifo(QFile::encodeName(settings).constData(), 0600), 0);
    std::atomic<bool> done{false};
    std::thread writerGuard([&] {
        // Releases a read that waits on the pipe, so a failing run ends instead of hanging.
        for (int i = 0; i < 50 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!done) {
            const int fd = ::open(QFile::encodeName(settings).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    });
    QElapsedTimer timer;
    timer.start();
    {
        FontManager manager(settings);
        manager.setAutomaticRoots({});
        manager.initialize();
        done = true;
        QVERIFY(!manager.lastError().isEmpty());
        QVERIFY(manager.userSources().isEmpty());
        waitForScan(manager);
    }
    writerGuard.join();
    QVERIFY2(timer.elapsed() < 4000, "reading the settings waited on a pipe");
    struct stat st;
    QCOMPARE(::lstat(QFile::encodeName(settings).constData(), &st), 0);
    QVERIFY(S_ISFIFO(st.st_mode));
}

void TestFontManager::addSourcesKeepsOneSpellingAndAlwaysSaves()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("fuentes/sub"))));
    const QString settings = dir.filePath(QStringLiteral("cfg/font-manager.json"));
    FontManager manager(settings);
    manager.setAutomaticRoots({});
    manager.addSources({QStringLiteral("  "), QString()});
    QVERIFY(QFile::exists(settings));
    QVERIFY(manager.isScanning());
    waitForScan(manager);

    manager.addSources({dir.filePath(QStringLiteral("fuentes")),
                        dir.filePath(QStringLiteral("fuentes/sub/..")),
                        dir.filePath(QStringLiteral("fuentes//"))});
    QCOMPARE(manager.userSources().size(), 1);
    waitForScan(manager);

    // A folder that does not exist yet is written from its nearest existing ancestor.
    const QString later = dir.filePath(QStringLiteral("fuentes/sub/../nueva/x"));
    manager.addSources({later});
    QCOMPARE(manager.userSources().last(),
             QDir(dir.path()).canonicalPath() + QStringLiteral("/fuentes/nueva/x"));
    waitForScan(manager);

    manager.removeSource(dir.filePath(QStringLiteral("fuentes/sub/..")));
    QCOMPARE(manager.userSources().size(), 1);
    QCOMPARE(readJson(settings).value(QStringLiteral("sources")).toArray().size(), 1);
    waitForScan(manager);
}

void TestFontManager::managedFolderStaysLastAndUserSpellingWins()
{
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("font-manager.json"));
    const QString roots = dir.filePath(QStringLiteral("Applications"));
    const QString fonts = roots + QStringLiteral("/AutoCAD 2025/AutoCAD 2025.app/Contents/Resources/Fonts");
    QVERIFY(QDir().mkpath(fonts));
    QVERIFY(QDir().mkpath(roots + QStringLiteral("/autocad LT.app/Contents/Resources/Fonts")));
    QVERIFY(QDir().mkpath(roots + QStringLiteral("/Otro.app/Contents/Resources/Fonts")));

    FontManager manager(settings);
    manager.setAutomaticRoots({roots});
    const QStringList automatic = manager.automaticDirectories();
    QCOMPARE(automatic.size(), 2);
    QVERIFY(automatic.contains(QDir(fonts).canonicalPath()));

    QVERIFY(QDir().mkpath(manager.managedDirectory()));
    manager.addSources({manager.managedDirectory()});
    waitForScan(manager);
    QList<FontManager::Source> sources = manager.sources();
    QCOMPARE(sources.size(), 3);
    QCOMPARE(sources.first().automatic, false);
    QCOMPARE(sources.first().path, Corva::normalizedFontSourcePath(manager.managedDirectory()));
    QVERIFY(sources.at(1).automatic && sources.at(2).automatic);

    manager.setAutomaticDiscovery(false);
    waitForScan(manager);
    sources = manager.sources();
    QCOMPARE(sources.size(), 1);
    manager.removeSource(manager.managedDirectory());
    waitForScan(manager);
    sources = manager.sources();
    QCOMPARE(sources.size(), 1);
    QCOMPARE(sources.last().automatic, true);
    QCOMPARE(sources.last().path, Corva::normalizedFontSourcePath(manager.managedDirectory()));
}

void TestFontManager::substitutionNeedsAnInstalledFamily()
{
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("font-manager.json"));
    FontManager manager(settings);
    const quint64 before = manager.generation();
    QVERIFY(manager.setSubstitution(QStringLiteral(" ISOCPEUR "), QStringLiteral("dejavu sans")));
    QCOMPARE(manager.substitution(QStringLiteral("isocpeur")), QStringLiteral("DejaVu Sans"));
    QVERIFY(manager.generation() > before);
    QCOMPARE(readJson(settings)
                 .value(QStringLiteral("substitutions"))
                 .toObject()
                 .value(QStringLiteral("isocpeur"))
                 .toString(),
             QStringLiteral("DejaVu Sans"));

    QVERIFY(!manager.setSubstitution(QStringLiteral("otra"), QStringLiteral("No Instalada Sans")));
    QVERIFY(!manager.setSubstitution(QStringLiteral("  "), QStringLiteral("DejaVu Sans")));
    QCOMPARE(manager.substitution(QStringLiteral("otra")), QString());

    manager.clearSubstitution(QStringLiteral("ISOCPEUR"));
    QCOMPARE(manager.substitution(QStringLiteral("isocpeur")), QString());
    QVERIFY(readJson(settings).value(QStringLiteral("substitutions")).toObject().isEmpty());
}

void TestFontManager::secondInitializeDoesNothing()
{
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("font-manager.json"));
    writeFile(settings, R"({"automatic": false})");
    FontManager manager(settings);
    manager.setAutomaticRoots({});
    manager.initialize();
    QVERIFY(manager.isInitialized());
    waitForScan(manager);
    QCOMPARE(manager.automaticDiscovery(), false);
    writeFile(settings, R"({"automatic": true})");
    QSignalSpy scans(&manager, &FontManager::scanStateChanged);
    manager.initialize();
    QCOMPARE(manager.automaticDiscovery(), false);
    QVERIFY(!manager.isScanning());
    QCOMPARE(scans.size(), 0);
}

void TestFontManager::defaultPathFollowsEnvironment()
{
    qputenv("CORVANTIS_FONT_CONFIG", "/tmp/x/fm.json");
    QCOMPARE(FontManager::defaultSettingsPath(), QStringLiteral("/tmp/x/fm.json"));
    qunsetenv("CORVANTIS_FONT_CONFIG");
    QVERIFY(FontManager::defaultSettingsPath().endsWith(QStringLiteral("/font-manager.json")));
}

QTEST_MAIN(TestFontManager)
#include "tst_fontmanager.moc"
