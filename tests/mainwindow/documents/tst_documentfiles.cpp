#include "common/recordingdocumenthost.h"

#include "mainwindow/documents/documentfiles.h"
#include "mainwindow/documents/projectwritelock.h"
#include "model/project/project.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Corva;
using namespace CorvaTest;

class TestDocumentFiles : public QObject
{
    Q_OBJECT

private slots:
    void autosavePaths();
    void orphanTempFiles_data();
    void orphanTempFiles();
    void samePath_data();
    void samePath();
    void saveableData();
    void adjacentTab_data();
    void adjacentTab();
    void lockExcludesSecondHolder();
    void lockNeverStaleByAge();
    void lockOfDeadHolderIsFreed();
};

void TestDocumentFiles::autosavePaths()
{
    QCOMPARE(autoSavePathFor(QString()), QString());
    QCOMPARE(autoSavePathFor("/p/plan.cvx"), QStringLiteral("/p/plan.cvx.autosave"));
    QTemporaryDir dir;
    const QString copy = dir.filePath("plan.cvx.autosave");
    writeFile(copy, "a");
    writeFile(copy + ".bak", "b");
    writeFile(dir.filePath("plan.cvx"), "p");
    removeAutoSaveFiles(copy);
    QVERIFY(!QFileInfo::exists(copy));
    QVERIFY(!QFileInfo::exists(copy + ".bak"));
    QVERIFY(QFileInfo::exists(dir.filePath("plan.cvx")));
    removeAutoSaveFiles(copy); // missing files are fine
}

void TestDocumentFiles::orphanTempFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("ageMinutes");
    QTest::addColumn<bool>("removed");
    QTest::newRow("cvx 61 min") << ".cvx_save_a1B2c3" << 61 << true;
    QTest::newRow("cvq 2 h") << ".cvq_save_zzzzzz" << 120 << true;
    QTest::newRow("cvx 30 min: maybe a live write") << ".cvx_save_q1w2e3" << 30 << false;
    QTest::newRow("cvx just now") << ".cvx_save_q1w2e4" << 0 << false;
    QTest::newRow("project file") << "plan.cvx" << 600 << false;
    QTest::newRow("backup") << "plan.cvx.bak" << 600 << false;
    QTest::newRow("other hidden") << ".cvx_keep" << 600 << false;
}

void TestDocumentFiles::orphanTempFiles()
{
    QFETCH(QString, name);
    QFETCH(int, ageMinutes);
    QFETCH(bool, removed);
    QTemporaryDir dir;
    const QString file = dir.filePath(name);
    writeFile(file, QByteArray(1024, 'x'));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    setModified(file, now.addSecs(-60 * ageMinutes));
    QCOMPARE(cleanOrphanTempFiles(dir.path(), 1, now), removed ? 1 : 0);
    QCOMPARE(QFileInfo::exists(file), !removed);
    QCOMPARE(cleanOrphanTempFiles(QString(), 1, now), 0);
    QCOMPARE(cleanOrphanTempFiles(dir.filePath("no-existe"), 1, now), 0);
}

void TestDocumentFiles::samePath_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("both empty") << "" << "" << true;
    QTest::newRow("one empty") << "" << "/p/a.cvx" << false;
    QTest::newRow("identical") << "/p/a.cvx" << "/p/a.cvx" << true;
    QTest::newRow("dot steps") << "/p/./x/../a.cvx" << "/p/a.cvx" << true;
    QTest::newRow("case differs") << "/p/A.cvx" << "/p/a.cvx" << false;
    QTest::newRow("other file") << "/p/a.cvx" << "/p/b.cvx" << false;
}

void TestDocumentFiles::samePath()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(sameProjectFilePath(a, b), same);
}

void TestDocumentFiles::saveableData()
{
    Project p;
    QVERIFY(!projectHasSaveableData(p));
    LayoutEntry automatic;
    automatic.name = QStringLiteral("Layout 1");
    p.layout_designs.append(automatic); // what every window adds
    QVERIFY(!projectHasSaveableData(p));
    p.layout_designs.first().name = QStringLiteral("Plano de ubicación");
    QVERIFY(projectHasSaveableData(p));
    Project q;
    q.puntos_topograficos.append(SurveyPoint());
    QVERIFY(projectHasSaveableData(q));
}

void TestDocumentFiles::adjacentTab_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("active");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("expected");
    const QStringList three{"a", "b", "c"};
    QTest::newRow("next") << three << "a" << 1 << "b";
    QTest::newRow("last wraps to first") << three << "c" << 1 << "a";
    QTest::newRow("first back wraps to last") << three << "a" << -1 << "c";
    QTest::newRow("unknown active counts as first") << three << "z" << 1 << "b";
    QTest::newRow("single tab") << QStringList{"a"} << "a" << 1 << "";
}

void TestDocumentFiles::adjacentTab()
{
    QFETCH(QStringList, ids);
    QFETCH(QString, active);
    QFETCH(int, step);
    QFETCH(QString, expected);
    QCOMPARE(adjacentDocumentId(ids, active, step), expected);
}

void TestDocumentFiles::lockExcludesSecondHolder()
{
    QTemporaryDir dir;
    const QString plan = dir.filePath("plan.cvx");
    QVERIFY(acquireProjectWriteLock(QString()) == nullptr);
    auto first = acquireProjectWriteLock(plan);
    QVERIFY(first);
    QVERIFY(QFileInfo::exists(plan + ".lock"));
    QVERIFY(acquireProjectWriteLock(plan) == nullptr);
    QCOMPARE(projectWriteLockHolderPid(plan), QCoreApplication::applicationPid());
    first.reset();
    QVERIFY(!QFileInfo::exists(plan + ".lock"));
    QVERIFY(acquireProjectWriteLock(plan));
}

void TestDocumentFiles::lockNeverStaleByAge()
{
    // A window that opened the project hours ago and is still running keeps its lock.
    QTemporaryDir dir;
    const QString plan = dir.filePath("plan.cvx");
    auto holder = acquireProjectWriteLock(plan);
    QVERIFY(holder);
    setModified(plan + ".lock", QDateTime::currentDateTime().addSecs(-3 * 3600));
    QVERIFY(acquireProjectWriteLock(plan) == nullptr);
    QVERIFY(QFileInfo::exists(plan + ".lock"));
}

void TestDocumentFiles::lockOfDeadHolderIsFreed()
{
    QTemporaryDir dir;
    const QString plan = dir.filePath("plan.cvx");
    const QString lockPath = plan + ".lock";
    QByteArray content;
    {
        auto holder = acquireProjectWriteLock(plan);
        QVERIFY(holder);
        content = readFile(lockPath);
    }
    QProcess gone;
    gone.start(QStringLiteral("true"), {});
    QVERIFY(gone.waitForStarted());
    const qint64 deadPid = gone.processId();
    QVERIFY(gone.waitForFinished());
    QList<QByteArray> lines = content.split('\n');
    QVERIFY(lines.size() >= 3);
    lines[0] = QByteArray::number(deadPid);
    writeFile(lockPath, lines.join('\n'));
    auto taken = acquireProjectWriteLock(plan);
    QVERIFY(taken);
    QCOMPARE(projectWriteLockHolderPid(plan), QCoreApplication::applicationPid());
}

QTEST_MAIN(TestDocumentFiles)
#include "tst_documentfiles.moc"
