#include "uikit/processwait.h"
#include "uikit/progresssheet.h"
#include "uikit/uiprocesswaithook.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

using Corva::ProgressSheet;

namespace {

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

bool writeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("0\n");
    return true;
}

void stop(QProcess& process)
{
    process.kill();
    process.waitForFinished(5000);
}

QString sleepProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("sleep"));
}

} // namespace

class TestProcessWait : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void shownFileSkipsSwitchesScriptsAndTemporaries();
    void waitWithoutHookIsPlainWait();
    void finishedBeforeWaitIsTrue();
    void failedStartIsFailure_data();
    void failedStartIsFailure();
    void timeoutLeavesProcessRunning();
    void cancelOnCompactSheet();
    void nestedWaitShowsFileAndCancelsOperation();
    void workerThreadGetsPlainWait();

private:
    QTemporaryDir m_dir;
    QString m_outside;
};

void TestProcessWait::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The private temporary folder of this run is narrowed to a sub-folder, so files in
    // its sibling count as lying outside the temporary folder.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("tmp")));
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("obra")));
    qputenv("TMPDIR", m_dir.filePath(QStringLiteral("tmp")).toLocal8Bit());
    m_outside = m_dir.filePath(QStringLiteral("obra"));
    QVERIFY(!sleepProgram().isEmpty());
}

void TestProcessWait::cleanup()
{
    Corva::processWaitHookRef() = nullptr;
    Corva::processWaitCancelledRef() = false;
    flushDeletes();
}

void TestProcessWait::shownFileSkipsSwitchesScriptsAndTemporaries()
{
    const QString request = QDir::temp().filePath(QStringLiteral("request.json"));
    const QString tempDrawing = QDir::temp().filePath(QStringLiteral("copia.dxf"));
    const QString script = m_outside + QStringLiteral("/bridge.py");
    const QString drawing = m_outside + QStringLiteral("/plano.dxf");
    for (const QString& path : {request, tempDrawing, script, drawing})
        QVERIFY(writeFile(path));
    const QStringList arguments = {QStringLiteral("-x"),
                                   QStringLiteral("--in=") + drawing,
                                   QStringLiteral("ab"),
                                   request,
                                   tempDrawing,
                                   script,
                                   QStringLiteral("plano.dxf"),
                                   drawing};
    QCOMPARE(Corva::shownProcessFile(arguments), QFileInfo(drawing).absoluteFilePath());
    QCOMPARE(Corva::shownProcessFile({request, script}), QString());
}

void TestProcessWait::waitWithoutHookIsPlainWait()
{
    QProcess process;
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 3")});
    Corva::processWaitCancelledRef() = true;
    QVERIFY(Corva::waitForProcessFinished(process, 10000, QStringLiteral("Probando")));
    QVERIFY(!Corva::processWaitCancelledRef());
    QCOMPARE(process.exitCode(), 3);
}

void TestProcessWait::finishedBeforeWaitIsTrue()
{
    Corva::installUiProcessWaitHook();
    QProcess process;
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 0")});
    QVERIFY(process.waitForFinished(10000));
    QVERIFY(Corva::waitForProcessFinished(process, 1000, QStringLiteral("Probando")));
    QCOMPARE(ProgressSheet::active(), nullptr);
    for (QWidget* top : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<ProgressSheet*>(top));
}

void TestProcessWait::failedStartIsFailure_data()
{
    QTest::addColumn<bool>("hook");
    QTest::newRow("guiThreadHook") << true;
    QTest::newRow("plainWait") << false;
}

void TestProcessWait::failedStartIsFailure()
{
    QFETCH(bool, hook);
    if (hook)
        Corva::installUiProcessWaitHook();
    QProcess process;
    process.start(m_outside + QStringLiteral("/no-existe"), {});
    QVERIFY(!Corva::waitForProcessFinished(process, 2000, QStringLiteral("Convirtiendo")));
    QVERIFY(!Corva::processWaitCancelledRef());
}

void TestProcessWait::timeoutLeavesProcessRunning()
{
    Corva::installUiProcessWaitHook();
    QProcess process;
    process.start(sleepProgram(), {QStringLiteral("30")});
    QVERIFY(process.waitForStarted(5000));
    QVERIFY(!Corva::waitForProcessFinished(process, 150, QStringLiteral("Esperando")));
    QVERIFY(!Corva::processWaitCancelledRef());
    QCOMPARE(process.state(), QProcess::Running);
    stop(process);
}

void TestProcessWait::cancelOnCompactSheet()
{
    Corva::installUiProcessWaitHook();
    QProcess process;
    process.start(sleepProgram(), {QStringLiteral("30")});
    QVERIFY(process.waitForStarted(5000));
    QString actionDuring;
    bool compactDuring = false;
    QTimer::singleShot(20, [&]() {
        ProgressSheet* sheet = ProgressSheet::active();
        QVERIFY(sheet);
        actionDuring = sheet->action();
        compactDuring = sheet->density() == ProgressSheet::Compact && sheet->isCancellable();
        sheet->requestCancel();
    });
    QVERIFY(!Corva::waitForProcessFinished(process, -1, QString()));
    QVERIFY(Corva::processWaitCancelledRef());
    QCOMPARE(actionDuring, QStringLiteral("Procesando"));
    QVERIFY(compactDuring);
    QCOMPARE(process.state(), QProcess::Running);
    QCOMPARE(ProgressSheet::active(), nullptr);
    stop(process);
}

void TestProcessWait::nestedWaitShowsFileAndCancelsOperation()
{
    Corva::installUiProcessWaitHook();
    const QString drawing = m_outside + QStringLiteral("/lamina.dxf");
    QVERIFY(writeFile(drawing));
    QPointer<ProgressSheet> outer = new ProgressSheet(nullptr, ProgressSheet::Regular);
    outer->setShowDelay(100000);
    outer->setSteps({{QStringLiteral("Convertir"), QStringLiteral("preparando"), 1.0}});
    outer->begin();

    QProcess process;
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 30"),
                                              QStringLiteral("sh"), drawing});
    QVERIFY(process.waitForStarted(5000));
    QString detailDuring;
    QTimer::singleShot(20, [&]() {
        detailDuring = outer->currentDetail();
        outer->requestCancel();
    });
    QVERIFY(!Corva::waitForProcessFinished(process, -1, QStringLiteral("Convirtiendo…")));
    QVERIFY(Corva::processWaitCancelledRef());
    QCOMPARE(detailDuring, QStringLiteral("Convirtiendo · lamina.dxf"));
    QCOMPARE(outer->currentDetail(), QStringLiteral("preparando"));

    // The operation was cancelled: a later wait of it returns at once.
    QProcess second;
    second.start(sleepProgram(), {QStringLiteral("30")});
    QVERIFY(second.waitForStarted(5000));
    QVERIFY(!Corva::waitForProcessFinished(second, -1, QStringLiteral("Otra")));
    QVERIFY(Corva::processWaitCancelledRef());
    stop(process);
    stop(second);
    outer->finishCancelled();
}

void TestProcessWait::workerThreadGetsPlainWait()
{
    Corva::installUiProcessWaitHook();
    bool finished = false;
    bool timedOut = false;
    bool cancelFlag = true;
    // A thread of its own: a pool task could be taken over by the waiting GUI thread.
    std::unique_ptr<QThread> worker(QThread::create([&]() {
        QProcess process;
        process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 0")});
        finished = Corva::waitForProcessFinished(process, 10000, QStringLiteral("x"));
        QProcess slow;
        slow.start(sleepProgram(), {QStringLiteral("30")});
        slow.waitForStarted(5000);
        timedOut = !Corva::waitForProcessFinished(slow, 100, QStringLiteral("x"));
        cancelFlag = Corva::processWaitCancelledRef();
        slow.kill();
        slow.waitForFinished(5000);
    }));
    worker->start();
    QVERIFY(worker->wait(30000));
    QVERIFY(finished);
    QVERIFY(timedOut);
    QVERIFY(!cancelFlag);
    QCOMPARE(ProgressSheet::active(), nullptr);
}

QTEST_MAIN(TestProcessWait)
#include "tst_processwait.moc"
