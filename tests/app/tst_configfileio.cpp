#include "app/appconfig.h"
#include "app/configfileio.h"
#include "common/fakecredentialstore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using Corva::ConfigFileRead;
using Corva::readConfigFile;

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each settings file by the name the program gives it in the configuration folder.
void addSettingsFileRows()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("config") << QStringLiteral("config.json");
    QTest::newRow("local") << QStringLiteral("corvantis_config.json");
    QTest::newRow("fonts") << QStringLiteral("font-manager.json");
}

// Reads in another thread and gives up after a while, so that a read that waits on a pipe
// fails the test instead of hanging it. A write end opened afterwards releases such a read.
bool readWithin(const QString& path, ConfigFileRead* out)
{
    std::packaged_task<ConfigFileRead()> task([path] { return readConfigFile(path); });
    std::future<ConfigFileRead> result = task.get_future();
    std::thread reader(std::move(task));
    const bool inTime = result.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!inTime) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    reader.join();
    *out = result.get();
    return inTime;
}

} // namespace

class TestConfigFileIo : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void objectIsRead_data() { addSettingsFileRows(); }
    void objectIsRead();
    void nonObjectJsonIsSetAside_data();
    void nonObjectJsonIsSetAside();
    void eachDamagedFileKeepsItsOwnCopy_data() { addSettingsFileRows(); }
    void eachDamagedFileKeepsItsOwnCopy();
    void notARegularFileIsRefusedAtOnce_data();
    void notARegularFileIsRefusedAtOnce();
    void programSettingsDoNotWaitOnAPipe();

private:
    QTemporaryDir* m_dir = nullptr;
};

void TestConfigFileIo::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    qputenv("CORVANTIS_CONFIG_DIR", m_dir->path().toUtf8());
}

void TestConfigFileIo::cleanup()
{
    delete m_dir;
    m_dir = nullptr;
}

void TestConfigFileIo::objectIsRead()
{
    QFETCH(QString, fileName);
    const QString path = m_dir->filePath(fileName);
    writeFile(path, R"({"automatic": false})");
    const ConfigFileRead read = readConfigFile(path);
    QVERIFY(read.opened);
    QCOMPARE(read.object.value(QStringLiteral("automatic")).toBool(true), false);
    QVERIFY(read.setAsidePath.isEmpty());
    QVERIFY(QFileInfo::exists(path));
}

void TestConfigFileIo::nonObjectJsonIsSetAside_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("configArray") << QStringLiteral("config.json") << QByteArray("[1, 2, 3]");
    QTest::newRow("localText") << QStringLiteral("corvantis_config.json")
                               << QByteArray("\"ajustes\"");
    QTest::newRow("fontsNumber") << QStringLiteral("font-manager.json") << QByteArray("42");
    QTest::newRow("fontsNull") << QStringLiteral("font-manager.json") << QByteArray("null");
    QTest::newRow("localTrue") << QStringLiteral("corvantis_config.json") << QByteArray("true");
}

void TestConfigFileIo::nonObjectJsonIsSetAside()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    const QString path = m_dir->filePath(fileName);
    writeFile(path, content);
    const ConfigFileRead read = readConfigFile(path);
    QVERIFY(read.opened);
    QVERIFY(read.object.isEmpty());
    QVERIFY(!read.setAsidePath.isEmpty());
    QVERIFY(read.setAsidePath.startsWith(path + QStringLiteral(".corrupt-")));
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(readFile(read.setAsidePath), content);
    // The next save writes a fresh file beside the kept copy.
    QVERIFY(Corva::writeConfigFile(path, QJsonObject{{QStringLiteral("a"), 1}}, nullptr));
    QCOMPARE(readFile(read.setAsidePath), content);
}

void TestConfigFileIo::eachDamagedFileKeepsItsOwnCopy()
{
    QFETCH(QString, fileName);
    const QString path = m_dir->filePath(fileName);
    // Start early in a second, so the damaged files below are set aside within the same one.
    while (QDateTime::currentDateTime().time().msec() > 300)
        QThread::msleep(20);
    const QList<QByteArray> contents{"{\"a\": ", "{{{", "[1,"};
    QStringList copies;
    for (const QByteArray& content : contents) {
        writeFile(path, content);
        const ConfigFileRead read = readConfigFile(path);
        QVERIFY(!read.setAsidePath.isEmpty());
        copies << read.setAsidePath;
    }
    QCOMPARE(QSet<QString>(copies.begin(), copies.end()).size(), contents.size());
    for (int i = 0; i < contents.size(); ++i)
        QCOMPARE(readFile(copies.at(i)), contents.at(i));
    const QStringList kept =
        QDir(m_dir->path()).entryList({fileName + QStringLiteral(".corrupt-*")}, QDir::Files);
    QCOMPARE(kept.size(), contents.size());
}

void TestConfigFileIo::notARegularFileIsRefusedAtOnce_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("fifo"); // else a folder
    QTest::newRow("configFifo") << QStringLiteral("config.json") << true;
    QTest::newRow("localFifo") << QStringLiteral("corvantis_config.json") << true;
    QTest::newRow("fontsFifo") << QStringLiteral("font-manager.json") << true;
    QTest::newRow("configFolder") << QStringLiteral("config.json") << false;
}

void TestConfigFileIo::notARegularFileIsRefusedAtOnce()
{
    QFETCH(QString, fileName);
    QFETCH(bool, fifo);
    const QString path = m_dir->filePath(fileName);
    if (fifo)
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(QDir().mkpath(path));
    ConfigFileRead read;
    QVERIFY2(readWithin(path, &read), "the read waited on the file");
    QVERIFY(!read.opened);
    QVERIFY(read.object.isEmpty());
    QVERIFY(read.setAsidePath.isEmpty());
    // Not a damaged settings file: it stays where it is, untouched.
    struct stat st;
    QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(fifo ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode), true);
    QCOMPARE(QDir(m_dir->path()).entryList({fileName + QStringLiteral(".corrupt-*")}).size(), 0);
}

void TestConfigFileIo::programSettingsDoNotWaitOnAPipe()
{
    // The start-up reads every settings file; pipes under their names must not stop it.
    // The font manager's file goes through the same reader; its own test covers the pipe.
    const QStringList paths{Corva::AppConfig::globalConfigFilePath(),
                            Corva::AppConfig::localConfigFilePath()};
    for (const QString& path : paths)
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    std::packaged_task<QString()> task([] {
        Corva::AppConfig config;
        config.setCredentialStore(std::make_shared<FakeCredentialStore>());
        config.memoriaMode = QStringLiteral("Otro");
        config.userEngineer = QStringLiteral("Ing. Quispe");
        config.loadGlobal();
        config.loadLocal();
        return config.memoriaMode + QLatin1Char('|') + config.userEngineer;
    });
    std::future<QString> result = task.get_future();
    std::thread loader(std::move(task));
    const bool inTime = result.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!inTime) {
        // Released one after the other until the loader gets through.
        for (int round = 0; round < 50 && result.wait_for(std::chrono::milliseconds(100)) !=
                                              std::future_status::ready;
             ++round) {
            for (const QString& path : paths) {
                const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
        }
    }
    loader.join();
    QVERIFY2(inTime, "loading the settings waited on a pipe");
    QCOMPARE(result.get(), QStringLiteral("Otro|Ing. Quispe"));
}

QTEST_GUILESS_MAIN(TestConfigFileIo)
#include "tst_configfileio.moc"
