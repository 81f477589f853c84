#include "app/applogger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>
#include <unistd.h>

// The log is installed once per process, so everything that installs it runs in a child
// started from this same executable with CORVA_LOG_CHILD naming what the child does.
static int runChild(const QByteArray& mode, int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Corvantis Pro"));
    QCoreApplication::setOrganizationName(QStringLiteral("Corvantis"));
    Corva::installAppLogging();
    Corva::installCrashHandler();
    if (mode == "warn") {
        Corva::installAppLogging(); // a repeated call changes nothing
        qWarning("Fin");
        std::printf("PATH=%s\n", qPrintable(Corva::appLogFilePath()));
        return 0;
    }
    if (mode == "fatal") {
        qFatal("adios");
    }
    if (mode == "terminate") {
        throw std::runtime_error("sin capturar");
    }
    return 3;
}

class TestAppLogger : public QObject
{
    Q_OBJECT
private slots:
    void lineFormat_data();
    void lineFormat();
    void rotation_data();
    void rotation();
    void childWritesLogOnceToStderr();
    void largeLogRotatesAtStart();
    void fatalMessageAbortsWithCrashBanner();
    void uncaughtExceptionWritesBothBanners();
    void readOnlyDataLocationRunsWithoutLog();

private:
    struct ChildResult
    {
        QProcess::ExitStatus status;
        int code;
        QByteArray out;
        QByteArray err;
    };
    ChildResult startChild(const QByteArray& mode, const QString& dataHome);
    static QString logPathIn(const QString& dataHome)
    {
        return dataHome + QStringLiteral("/Corvantis/Corvantis Pro/logs/corvantis.log");
    }
};

TestAppLogger::ChildResult TestAppLogger::startChild(const QByteArray& mode,
                                                     const QString& dataHome)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVA_LOG_CHILD"), QString::fromLatin1(mode));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    // The child aborts on purpose; the sanitizer must not turn that into its own report.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("handle_abort=0:detect_leaks=0"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    child.waitForFinished(60000);
    return {child.exitStatus(), child.exitCode(), child.readAllStandardOutput(),
            child.readAllStandardError()};
}

void TestAppLogger::lineFormat_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("expected");
    const QString stamp = QStringLiteral("2025-03-04 09:15:02.007");
    QTest::newRow("warning") << int(QtWarningMsg) << stamp + QStringLiteral(" [WARN ] Fin\n");
    QTest::newRow("debug") << int(QtDebugMsg) << stamp + QStringLiteral(" [DEBUG] Fin\n");
    QTest::newRow("info") << int(QtInfoMsg) << stamp + QStringLiteral(" [INFO ] Fin\n");
    QTest::newRow("critical") << int(QtCriticalMsg) << stamp + QStringLiteral(" [ERROR] Fin\n");
    QTest::newRow("fatal") << int(QtFatalMsg) << stamp + QStringLiteral(" [FATAL] Fin\n");
    QTest::newRow("unknownLevel") << 42 << stamp + QStringLiteral(" [?????] Fin\n");
}

void TestAppLogger::lineFormat()
{
    QFETCH(int, type);
    QFETCH(QString, expected);
    const QDateTime when(QDate(2025, 3, 4), QTime(9, 15, 2, 7));
    QCOMPARE(Corva::formatLogLine(when, QtMsgType(type), QStringLiteral("Fin")), expected);
}

void TestAppLogger::rotation_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("rotates");
    QTest::newRow("sixMiB") << qint64(6 * 1024 * 1024) << true;
    QTest::newRow("exactlyFiveMiB") << qint64(5242880) << false;
    QTest::newRow("oneByteOver") << qint64(5242881) << true;
    QTest::newRow("small") << qint64(10) << false;
}

void TestAppLogger::rotation()
{
    QFETCH(qint64, size);
    QFETCH(bool, rotates);
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("corvantis.log"));
    const QString older = log + QStringLiteral(".1");
    {
        QFile f(older);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("older generation");
    }
    {
        QFile f(log);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(size));
    }
    QCOMPARE(Corva::rotateLogIfLarge(log), rotates);
    QCOMPARE(QFileInfo::exists(log), !rotates);
    QCOMPARE(QFileInfo(older).size(), rotates ? size : qint64(16));
}

void TestAppLogger::childWritesLogOnceToStderr()
{
    QTemporaryDir dir;
    const ChildResult r = startChild("warn", dir.path());
    QCOMPARE(r.status, QProcess::NormalExit);
    QCOMPARE(r.code, 0);
    const QString path = logPathIn(dir.path());
    QVERIFY(r.out.contains(("PATH=" + path).toUtf8()));

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray log = f.readAll();
    static const QRegularExpression banner(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\[INFO \\] ==== "
                       "Corvantis iniciado \\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d ====\\n"));
    QVERIFY2(banner.match(QString::fromUtf8(log)).hasMatch(), log.constData());
    QCOMPARE(log.count(" [WARN ] Fin\n"), 1);
    QCOMPARE(r.err.count(" [WARN ] Fin\n"), 1);
    QCOMPARE(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                              QFileDevice::WriteGroup | QFileDevice::WriteOther),
             QFileDevice::Permissions());
}

void TestAppLogger::largeLogRotatesAtStart()
{
    QTemporaryDir dir;
    const QString path = logPathIn(dir.path());
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(6 * 1024 * 1024));
    }
    const ChildResult r = startChild("warn", dir.path());
    QCOMPARE(r.code, 0);
    QCOMPARE(QFileInfo(path + QStringLiteral(".1")).size(), qint64(6 * 1024 * 1024));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray log = f.readAll();
    QVERIFY(log.size() < 4096);
    QVERIFY(log.contains("==== Corvantis iniciado "));
}

void TestAppLogger::fatalMessageAbortsWithCrashBanner()
{
    QTemporaryDir dir;
    const ChildResult r = startChild("fatal", dir.path());
    QCOMPARE(r.status, QProcess::CrashExit);
    QFile f(logPathIn(dir.path()));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray log = f.readAll();
    const qsizetype fatal = log.indexOf(" [FATAL] adios\n");
    const qsizetype crash = log.indexOf("\n==== CORVANTIS CRASH ====\n");
    QVERIFY2(fatal >= 0 && crash > fatal, log.constData());
    QVERIFY(log.contains("se\xc3\xb1"
                         "al: SIGABRT (abort)\n"));
    QVERIFY(log.indexOf("==== FIN CRASH ====\n") > crash);
    QVERIFY(r.err.contains("==== CORVANTIS CRASH ===="));
}

void TestAppLogger::uncaughtExceptionWritesBothBanners()
{
    QTemporaryDir dir;
    const ChildResult r = startChild("terminate", dir.path());
    QCOMPARE(r.status, QProcess::CrashExit);
    QFile f(logPathIn(dir.path()));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray log = f.readAll();
    const qsizetype term =
        log.indexOf("==== CORVANTIS std::terminate (excepci\xc3\xb3n no capturada) ====");
    QVERIFY2(term >= 0, log.constData());
    QVERIFY(log.indexOf("==== CORVANTIS CRASH ====") > term);
    QVERIFY(log.contains("SIGABRT (abort)"));
}

void TestAppLogger::readOnlyDataLocationRunsWithoutLog()
{
    // A plain file where the data folder should be: nothing can be created below it, for
    // any user (root ignores folder permissions).
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("datos"));
    {
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    const ChildResult r = startChild("warn", blocker);
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.contains("PATH=\n"));
    QVERIFY(!QFileInfo::exists(logPathIn(blocker)));
    QVERIFY(r.err.contains("Fin"));
}

int main(int argc, char** argv)
{
    const QByteArray mode = qgetenv("CORVA_LOG_CHILD");
    if (!mode.isEmpty()) {
        return runChild(mode, argc, argv);
    }
    QCoreApplication app(argc, argv);
    TestAppLogger test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_applogger.moc"
