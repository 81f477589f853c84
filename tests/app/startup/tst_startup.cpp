#include "app/appconfig.h"
#include "app/runtimecapabilities.h"
#include "app/startup/cacertificates.h"
#include "app/startup/corvantisapplication.h"
#include "common/openrecordingwindow.h"
#include "app/startup/startupsettings.h"

#include <QDir>
#include <QFile>
#include <QFileOpenEvent>
#include <QProcess>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

using namespace Corva;

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void normalizedBackend_data();
    void normalizedBackend();
    void requestedBackend_data();
    void requestedBackend();
    void capabilityReport_data();
    void capabilityReport();
    void translationFolders();
    void translationOnlyForEnglish();
    void interfaceFamily_data();
    void interfaceFamily();
    void geometry_data();
    void geometry();
    void caCertificates();
    void fileOpenBeforeWindowKeepsLast();
    void fileOpenAfterStartOpensNextTurn();

private:
    QTemporaryDir m_dir;
    void writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
};

void TestStartup::init()
{
    qunsetenv("CORVANTIS_CANVAS_BACKEND");
}

void TestStartup::normalizedBackend_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("openglCaps") << "  OPENGL "
                                << "opengl";
    QTest::newRow("softwareOpengl") << "software-opengl"
                                    << "auto";
    QTest::newRow("empty") << ""
                           << "auto";
    QTest::newRow("other") << "vulkan"
                           << "auto";
}

void TestStartup::normalizedBackend()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(normalizedCanvasBackend(value), expected);
}

void TestStartup::requestedBackend_data()
{
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("overrideFile");  // content in CORVANTIS_CONFIG_DIR, "-" none
    QTest::addColumn<QString>("besideProgram"); // content beside the program, "-" none
    QTest::addColumn<QString>("perUser");       // content in the per-user place, "-" none
    QTest::addColumn<bool>("useOverride");
    QTest::addColumn<bool>("emptyProgram");
    QTest::addColumn<QString>("expected");
    QTest::newRow("envOpenglNoFileRead") << " OpenGL "
                                         << R"({"canvas_render_backend":"auto"})"
                                         << "-"
                                         << "-" << true << false << "opengl";
    QTest::newRow("envSoftwareFileDecides") << "software-opengl"
                                            << R"({"canvas_render_backend":"OPENGL"})"
                                            << "-"
                                            << "-" << true << false << "opengl";
    QTest::newRow("fileSoftwareOpengl") << ""
                                        << R"({"canvas_render_backend":"software-opengl"})"
                                        << "-"
                                        << "-" << true << false << "auto";
    QTest::newRow("overrideWinsOverBesideProgram") << ""
                                                   << R"({"canvas_render_backend":"auto"})"
                                                   << R"({"canvas_render_backend":"opengl"})"
                                                   << "-" << true << false << "auto";
    QTest::newRow("besideProgramAsLegacyPlace") << ""
                                                << "-"
                                                << R"({"canvas_render_backend":"opengl"})"
                                                << "-" << false << false << "opengl";
    QTest::newRow("notJson") << ""
                             << "{roto"
                             << "-"
                             << "-" << true << false << "auto";
    QTest::newRow("notAnObject") << ""
                                 << "[1]"
                                 << "-"
                                 << "-" << true << false << "auto";
    QTest::newRow("keyNotString") << ""
                                  << R"({"canvas_render_backend":1})"
                                  << "-"
                                  << "-" << true << false << "auto";
    QTest::newRow("emptyProgramPath") << ""
                                      << R"({"canvas_render_backend":"opengl"})"
                                      << "-"
                                      << "-" << true << true << "auto";
    QTest::newRow("perUserPlaceWithoutOverride")
        << ""
        << "-"
        << R"({"canvas_render_backend":"auto"})"
        << R"({"canvas_render_backend":"OpenGL"})" << false << false << "opengl";
    QTest::newRow("emptyProgramEnvOpengl") << "opengl"
                                           << "-"
                                           << "-"
                                           << "-" << true << true << "opengl";
}

void TestStartup::requestedBackend()
{
    QFETCH(QString, environment);
    QFETCH(QString, overrideFile);
    QFETCH(QString, besideProgram);
    QFETCH(QString, perUser);
    QFETCH(bool, useOverride);
    QFETCH(bool, emptyProgram);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString configDir = dir.filePath("cfg");
    const QString programDir = dir.filePath("bin");
    QVERIFY(QDir().mkpath(configDir));
    QVERIFY(QDir().mkpath(programDir));
    if (overrideFile != "-") {
        writeFile(configDir + "/corvantis_config.json", overrideFile.toUtf8());
    }
    if (besideProgram != "-") {
        writeFile(programDir + "/corvantis_config.json", besideProgram.toUtf8());
    }
    const QString perUserPath = AppConfig::localConfigPathForExecutableDir(programDir);
    QFile::remove(perUserPath);
    if (perUser != "-") {
        writeFile(perUserPath, perUser.toUtf8());
    }
    const QByteArray savedOverride = qgetenv("CORVANTIS_CONFIG_DIR");
    if (useOverride) {
        qputenv("CORVANTIS_CONFIG_DIR", configDir.toUtf8());
    } else {
        qunsetenv("CORVANTIS_CONFIG_DIR");
    }
    qputenv("CORVANTIS_CANVAS_BACKEND", environment.toUtf8());
    const QByteArray program =
        emptyProgram ? QByteArray() : (programDir + "/corvantis-pro").toLocal8Bit();
    const char* argv[] = {program.constData(), nullptr};
    const QString result = requestedCanvasBackend(1, argv);
    qputenv("CORVANTIS_CONFIG_DIR", savedOverride);
    QFile::remove(perUserPath);
    QCOMPARE(result, expected);
    QCOMPARE(requestedCanvasBackend(0, nullptr), normalizedCanvasBackend(environment) == "opengl"
                                                     ? QString("opengl")
                                                     : QString("auto"));
}

void TestStartup::capabilityReport_data()
{
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("recorded");
    QTest::addColumn<bool>("software");
    QTest::newRow("opengl") << " OpenGL"
                            << "opengl" << false;
    QTest::newRow("software") << "Software-OpenGL "
                              << "software-opengl" << true;
    QTest::newRow("other") << "metal"
                           << "auto" << false;
}

void TestStartup::capabilityReport()
{
    QFETCH(QString, requested);
    QFETCH(QString, recorded);
    QFETCH(bool, software);
    RuntimeCapabilities::setRequestedCanvasBackend(requested);
    QCOMPARE(RuntimeCapabilities::requestedCanvasBackend(), recorded);
    QCOMPARE(RuntimeCapabilities::canvasDescription().contains("software OpenGL solicitado"),
             software);
}

void TestStartup::translationFolders()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("Contents/MacOS")));
    QVERIFY(QDir().mkpath(dir.filePath("Contents/Resources")));
    const QString app = dir.filePath("Contents/MacOS");
    QCOMPARE(translationDirectories(app, dir.path()),
             QStringList({app + "/translations", dir.filePath("Contents/Resources/translations"),
                          dir.filePath("translations")}));
    // No Resources folder next to the program; the working folder is the program's own.
    const QString plain = dir.filePath("Contents/Resources");
    QCOMPARE(translationDirectories(plain, plain), QStringList({plain + "/translations"}));
}

void TestStartup::translationOnlyForEnglish()
{
    const QString lrelease = QStringLiteral("/usr/lib/qt6/bin/lrelease");
    QTemporaryDir dir;
    const QString ts = dir.filePath("corvantis_en.ts");
    writeFile(ts, "<?xml version=\"1.0\" encoding=\"utf-8\"?><!DOCTYPE TS><TS version=\"2.1\" "
                  "language=\"en\"><context><name>QObject</name><message><source>Guardar</source>"
                  "<translation>Save</translation></message></context></TS>");
    const QString previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    QTranslator none;
    QCOMPARE(installTranslation(QStringLiteral("en"), none), false); // no file anywhere yet
    if (!QFile::exists(lrelease)) {
        QDir::setCurrent(previousDir);
        QSKIP("lrelease is not installed");
    }
    QVERIFY(QDir().mkpath(dir.filePath("translations")));
    QCOMPARE(QProcess::execute(
                 lrelease, {"-silent", ts, "-qm", dir.filePath("translations/corvantis_en.qm")}),
             0);
    QTranslator capitals;
    QCOMPARE(installTranslation(QStringLiteral("EN"), capitals), false);
    QTranslator spanish;
    QCOMPARE(installTranslation(QStringLiteral("es"), spanish), false);
    QTranslator english;
    QCOMPARE(installTranslation(QStringLiteral("en"), english), true);
    QCOMPARE(QCoreApplication::translate("QObject", "Guardar"), QStringLiteral("Save"));
    QCoreApplication::removeTranslator(&english);
    QDir::setCurrent(previousDir);
}

void TestStartup::interfaceFamily_data()
{
    QTest::addColumn<QStringList>("available");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("expected");
    QTest::newRow("systemFirst") << QStringList{"arial", ".AppleSystemUIFont"} << "X"
                                 << ".AppleSystemUIFont";
    QTest::newRow("arialAnyCase") << QStringList{"DejaVu Sans", "ARIAL"} << "X"
                                  << "Arial";
    QTest::newRow("currentFamily") << QStringList{"DejaVu Sans"} << " DejaVu Sans "
                                   << "DejaVu Sans";
    QTest::newRow("nothing") << QStringList{} << "  "
                             << "Arial";
}

void TestStartup::interfaceFamily()
{
    QFETCH(QStringList, available);
    QFETCH(QString, current);
    QFETCH(QString, expected);
    QCOMPARE(interfaceFontFamily(available, current), expected);
    const QFont font = interfaceFont();
    QCOMPARE(font.pointSize(), 9);
    QVERIFY(!font.italic());
}

void TestStartup::geometry_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<QRect>("expected");
    QTest::addColumn<bool>("maximized");
    QTest::newRow("fullHd") << QRect(0, 0, 1920, 1050) << false << QRect(260, 75, 1400, 900)
                            << false;
    QTest::newRow("fullHdCompactProfile")
        << QRect(0, 0, 1920, 1050) << true << QRect(260, 75, 1400, 900) << true;
    QTest::newRow("hd1366") << QRect(0, 0, 1366, 768) << false << QRect(27, 15, 1311, 737) << true;
    QTest::newRow("offsetArea") << QRect(100, 30, 1600, 1000) << false
                                << QRect(100 + 100, 30 + 50, 1400, 900) << false;
    QTest::newRow("tinyArea") << QRect(0, 0, 800, 600) << false << QRect(0, 0, 800, 600) << true;
}

void TestStartup::geometry()
{
    QFETCH(QRect, area);
    QFETCH(bool, compact);
    QFETCH(QRect, expected);
    QFETCH(bool, maximized);
    const InitialGeometry g = initialWindowGeometry(area, compact);
    QCOMPARE(g.geometry, expected);
    QCOMPARE(g.startMaximized, maximized);
    const InitialGeometry none = initialWindowGeometry(std::nullopt, true);
    QCOMPARE(none.geometry, QRect(100, 100, 1400, 900));
    QCOMPARE(none.startMaximized, false);
}

void TestStartup::caCertificates()
{
    // A certificate made here; no real CA certificate is shipped with the program.
    const QString pem = m_dir.filePath("intermedio.pem");
    const int rc =
        QProcess::execute("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                                      m_dir.filePath("clave.pem"), "-out", pem, "-days", "2",
                                      "-subj", "/CN=Corvantis Prueba Intermedia", "-batch"});
    if (rc != 0) {
        QSKIP("openssl is not available to make a test certificate");
    }
    const QString missing = m_dir.filePath("no-existe.pem");
    QTest::ignoreMessage(
        QtWarningMsg,
        qPrintable("[SSL] Certificado intermedio embebido ilegible: \"" + missing + "\""));
    const QList<QSslCertificate> system = QSslConfiguration::systemCaCertificates();
    if (system.isEmpty()) {
        QTest::ignoreMessage(QtWarningMsg, "[SSL] Store de CAs del sistema vacío; se omiten los "
                                           "intermedios embebidos");
    } else {
        QTest::ignoreMessage(QtInfoMsg, "[SSL] 1 certificados intermedios embebidos añadidos a la "
                                        "configuración TLS por defecto");
    }
    const int added = installCaCertificates({missing, pem});
    QCOMPARE(added, system.isEmpty() ? 0 : 1);
    const QList<QSslCertificate> now = QSslConfiguration::defaultConfiguration().caCertificates();
    if (!system.isEmpty()) {
        QCOMPARE(now.size(), system.size() + 1);
        QCOMPARE(now.last().subjectInfo(QSslCertificate::CommonName).value(0),
                 QStringLiteral("Corvantis Prueba Intermedia"));
    }
    // Nothing readable: nothing changes and nothing is added.
    QTest::ignoreMessage(
        QtWarningMsg,
        qPrintable("[SSL] Certificado intermedio embebido ilegible: \"" + missing + "\""));
    QCOMPARE(installCaCertificates({missing}), 0);
    QCOMPARE(QSslConfiguration::defaultConfiguration().caCertificates().size(), now.size());
}

void TestStartup::fileOpenBeforeWindowKeepsLast()
{
    auto* app = qobject_cast<CorvantisApplication*>(QCoreApplication::instance());
    QVERIFY(app);
    const QString first = m_dir.filePath("primero.csv");
    const QString second = m_dir.filePath("segundo.csv");
    writeFile(first, "1");
    writeFile(second, "2");
    app->setMainWindow(nullptr);
    QFileOpenEvent e1(first);
    QFileOpenEvent e2(second);
    QFileOpenEvent gone(m_dir.filePath("no-existe.csv"));
    QVERIFY(QCoreApplication::sendEvent(app, &e1));
    QVERIFY(QCoreApplication::sendEvent(app, &e2));
    QVERIFY(QCoreApplication::sendEvent(app, &gone)); // accepted, dropped
    QCOMPARE(app->pendingOpenPath(), second);

    OpenRecordingWindow window;
    QSignalSpy opened(&window, &OpenRecordingWindow::fileOpenRequested);
    app->setMainWindow(&window);
    QVERIFY(app->pendingOpenPath().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, 5000);
    QCOMPARE(opened.first().first().toString(), second);
    app->setMainWindow(nullptr);
}

void TestStartup::fileOpenAfterStartOpensNextTurn()
{
    auto* app = qobject_cast<CorvantisApplication*>(QCoreApplication::instance());
    const QString path = m_dir.filePath("puntos.txt");
    writeFile(path, "1");
    OpenRecordingWindow window;
    app->setMainWindow(&window);
    QSignalSpy opened(&window, &OpenRecordingWindow::fileOpenRequested);
    QFileOpenEvent event(path);
    QVERIFY(QCoreApplication::sendEvent(app, &event));
    QCOMPARE(opened.count(), 0); // posted, not opened inside the event
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, 5000);
    QCOMPARE(opened.first().first().toString(), path);

    // A window that is gone by the time the posted opening runs: nothing happens.
    auto* doomed = new OpenRecordingWindow;
    app->setMainWindow(doomed);
    QFileOpenEvent late(path);
    QVERIFY(QCoreApplication::sendEvent(app, &late));
    delete doomed;
    QCoreApplication::processEvents();
    QCOMPARE(app->pendingOpenPath(), QString());
    app->setMainWindow(nullptr);
}

int main(int argc, char** argv)
{
    Corva::CorvantisApplication app(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
