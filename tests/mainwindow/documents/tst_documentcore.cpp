#include "common/recordingdocumenthost.h"

#include "app/appconfig.h"
#include "mainwindow/documents/documentcore.h"
#include "mainwindow/documents/documentfiles.h"
#include "mainwindow/documents/projectwritelock.h"
#include "model/file/projectfilewrite.h"
#include "model/project/project.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFileInfo>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

#include <atomic>

using namespace Corva;
using namespace CorvaTest;

namespace {

Lot squareLot(const QString& name, double size)
{
    Lot lot;
    lot.display_name = name;
    const double pts[4][2] = {{0, 0}, {size, 0}, {size, size}, {0, size}};
    for (const auto& p : pts) {
        Vertex v;
        v.pos = Vec3{p[0], p[1], 0.0};
        lot.vertices.append(v);
    }
    return lot;
}

// A project file with `lots` square lots, written the way the program writes them.
void writeProject(const QString& path, int lots)
{
    Project p;
    for (int i = 0; i < lots; ++i) {
        p.poligonos_data.append(squareLot(QStringLiteral("L%1").arg(i + 1), 10.0 + i));
    }
    QVERIFY(p.saveToJson(path));
}

// Blocks project-file writes of one path inside the writer until released, optionally
// failing them: lets a test act on the GUI thread while a background write is under way.
struct WriteGate
{
    static inline QString path;
    static inline bool fail = false;
    static inline QSemaphore entered{0};
    static inline QSemaphore release{0};

    static bool hook(detail::ReplaceStep step, const QString& file)
    {
        if (step != detail::ReplaceStep::TemporaryWritten || file != path) {
            return true;
        }
        entered.release();
        release.acquire();
        return !fail;
    }
    static void arm(const QString& p, bool failIt)
    {
        path = p;
        fail = failIt;
        entered.acquire(entered.available());
        release.acquire(release.available());
        detail::setReplaceStepHook(&WriteGate::hook);
    }
    static void disarm() { detail::setReplaceStepHook(nullptr); }
};

QStringList tempSaveFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".cvx_save_*")}, QDir::Files | QDir::Hidden);
}

} // namespace

class TestDocumentCore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openLoadsAndLocks();
    void openFailureChangesNothing();
    void openFromBackupTellsTheUser();
    void unreadableAnnotationDataIsTold();
    void recoveryOfferedForNewerCopy();
    void recoveryRefusedOrOutdatedDeletesCopy_data();
    void recoveryRefusedOrOutdatedDeletesCopy();
    void copyOfAnotherInstanceIsLeftAlone();
    void saveWritesBackupAndCleansUp();
    void saveFailureAfterUndoRestoresModified();
    void autosaveOnlyForModifiedTitledProjects();
    void autosaveOvertakenByUndoKeepsCopy();
    void autosaveOvertakenBySaveKeepsPreviousCopy();
    void autosaveInterval_data();
    void autosaveInterval();
    void switchingKeepsEachDocument();
    void closeActiveReturnsToMostRecentlyParked();
    void closeUnmodifiedParkedWithoutQuestion();
    void controlPathNeverDiscardsWithoutApproval();
    void controlPathReloadAsksOverUnsavedEdits();
    void saveAsRefusesFileOpenInOtherTab();
    void parkedInPlaceSave();
    void untitledNamesFillTheGap();
    void blockersCoalesceTabRefreshes();

private:
    QTemporaryDir m_dir;
    RecordingHost* m_host = nullptr;
    ScriptedPrompts* m_prompts = nullptr;
    DocumentCore* m_core = nullptr;

    QString path(const QString& name) const { return m_dir.filePath(name); }
    void waitForWrites()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!m_core->saveInProgress && !m_core->autosaveInProgress, 10000);
    }
};

void TestDocumentCore::init()
{
    QVERIFY(m_dir.isValid());
    AppConfig::instance()->autosaveEnabled = true;
    AppConfig::instance()->autosaveIntervalMinutes = 5;
    m_host = new RecordingHost;
    m_prompts = new ScriptedPrompts;
    m_core = new DocumentCore(m_host, m_prompts);
}

void TestDocumentCore::cleanup()
{
    WriteGate::disarm();
    delete m_core;
    delete m_prompts;
    delete m_host;
    for (const QString& f : QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden)) {
        QFile::remove(m_dir.filePath(f));
    }
}

void TestDocumentCore::openLoadsAndLocks()
{
    const QString plan = path("plan.cvx");
    writeProject(plan, 3);
    QVERIFY(m_core->openProjectPathInTab(plan, true));
    QCOMPARE(m_core->project().poligonos_data.size(), 3);
    QCOMPARE(m_core->project().project_file_path, plan);
    QVERIFY(!m_core->project().modified);
    QVERIFY(m_core->sessionState().projectWriteLock);
    QVERIFY(QFileInfo::exists(plan + ".lock"));
    QVERIFY(m_core->active.undoHistory.isEmpty());
    QCOMPARE(m_host->recent.value(0), plan);
    QVERIFY(m_host->statusMessages.contains(QStringLiteral("Proyecto abierto: plan.cvx")));
    // The empty document was reused: still one tab.
    QCOMPARE(m_core->documentIds.size(), 1);

    // Opening it again only says so.
    QVERIFY(m_core->openProjectPathInTab(plan, true));
    QVERIFY(m_host->statusMessages.contains(QStringLiteral("plan.cvx ya está abierto.")));
    QCOMPARE(m_core->documentIds.size(), 1);

    // A second project goes into a new tab; its failed sibling does not stay.
    const QString other = path("otro.cvx");
    writeProject(other, 1);
    QVERIFY(m_core->openProjectPathInTab(other, true));
    QCOMPARE(m_core->documentIds.size(), 2);
    QVERIFY(!m_core->openProjectPathInTab(path("no-existe.cvx"), true));
    QCOMPARE(m_core->documentIds.size(), 2);
    QCOMPARE(m_core->project().project_file_path, other);
}

void TestDocumentCore::openFailureChangesNothing()
{
    const QString bad = path("roto.cvx");
    writeFile(bad, "{ esto no es json");
    m_core->project().poligonos_data.append(squareLot("A", 5));
    QVERIFY(!m_core->loadProjectIntoMainCanvas(bad, true, false));
    QCOMPARE(m_core->project().poligonos_data.size(), 1);
    QVERIFY(m_core->project().project_file_path.isEmpty());
    QCOMPARE(m_prompts->criticals.size(), 1);
    QVERIFY(m_prompts->criticals.first().startsWith("Error | No se pudo abrir el proyecto:\n"));
    QVERIFY(!QFileInfo::exists(bad + ".lock"));
    QVERIFY(m_host->recent.isEmpty());
}

void TestDocumentCore::openFromBackupTellsTheUser()
{
    const QString plan = path("plan.cvx");
    writeProject(plan, 2);
    writeProject(plan, 4); // the first version is now plan.cvx.bak
    writeFile(plan, "{ dañado");
    QVERIFY(m_core->loadProjectIntoMainCanvas(plan, false, false));
    QCOMPARE(m_core->project().poligonos_data.size(), 2);
    QCOMPARE(m_prompts->warnings.size(), 1);
    const QString notice = m_prompts->warnings.first();
    QVERIFY2(notice.contains(QStringLiteral("respaldo")), qPrintable(notice));
    QVERIFY2(notice.contains(QStringLiteral(".corrupt-")), qPrintable(notice));
    // An ordinary open tells nothing.
    m_prompts->warnings.clear();
    QVERIFY(m_core->loadProjectIntoMainCanvas(plan, false, false));
    QVERIFY(m_prompts->warnings.isEmpty());
}

void TestDocumentCore::unreadableAnnotationDataIsTold()
{
    const QString plan = path("rotulos.cvx");
    writeProject(plan, 3);
    QJsonObject root = QJsonDocument::fromJson(readFile(plan)).object();
    QJsonArray lots = root.value("poligonos_data").toArray();
    for (int i : {0, 2}) {
        QJsonObject lot = lots.at(i).toObject();
        lot.insert("qa_annotations_v1", 5); // not an object: the reader drops it
        lots[i] = lot;
    }
    root.insert("poligonos_data", lots);
    writeFile(plan, QJsonDocument(root).toJson());
    QVERIFY(m_core->loadProjectIntoMainCanvas(plan, false, false));
    QCOMPARE(m_core->project().poligonos_data.size(), 3);
    QCOMPARE(m_prompts->warnings.size(), 1);
    QVERIFY2(m_prompts->warnings.first().contains(
                 QStringLiteral("2 lotes tenían datos de rotulación ilegibles")),
             qPrintable(m_prompts->warnings.first()));
}

void TestDocumentCore::recoveryOfferedForNewerCopy()
{
    const QString plan = path("plan.cvx");
    writeProject(plan, 1);
    writeProject(autoSavePathFor(plan), 5);
    setModified(plan, QDateTime::currentDateTime().addSecs(-600));
    m_prompts->answers = {QMessageBox::Yes};
    QVERIFY(m_core->loadProjectIntoMainCanvas(plan, true, false));
    QCOMPARE(m_prompts->questions.size(), 1);
    QVERIFY(m_prompts->questions.first().startsWith("Recuperar copia de seguridad | "));
    QCOMPARE(m_core->project().poligonos_data.size(), 5);
    QCOMPARE(m_core->project().project_file_path, plan);
    QVERIFY(m_core->project().modified);
    QCOMPARE(m_host->recent.value(0), plan);
    // The copy stays until the project is saved.
    QVERIFY(QFileInfo::exists(autoSavePathFor(plan)));

    // A copy without its project is offered too and opens under the missing file's path.
    const QString lost = path("perdido.cvx");
    writeProject(autoSavePathFor(lost), 2);
    m_prompts->answers = {QMessageBox::Yes};
    QVERIFY(m_core->openProjectPathInTab(lost, true));
    QVERIFY(m_prompts->questions.last().contains(QStringLiteral("perdido.cvx ()")));
    QCOMPARE(m_core->project().project_file_path, lost);
    QVERIFY(m_core->project().modified);
}

void TestDocumentCore::recoveryRefusedOrOutdatedDeletesCopy_data()
{
    QTest::addColumn<int>("copyAgeSeconds"); // relative to the project file
    QTest::addColumn<bool>("asked");
    QTest::newRow("newer, refused") << 600 << true;
    QTest::newRow("same time") << 0 << false;
    QTest::newRow("older") << -600 << false;
}

void TestDocumentCore::recoveryRefusedOrOutdatedDeletesCopy()
{
    QFETCH(int, copyAgeSeconds);
    QFETCH(bool, asked);
    const QString plan = path("plan.cvx");
    writeProject(plan, 1);
    const QString copy = autoSavePathFor(plan);
    writeProject(copy, 3);
    writeFile(copy + ".bak", "x");
    const QDateTime base = QDateTime::currentDateTime().addSecs(-3600);
    setModified(plan, base);
    setModified(copy, base.addSecs(copyAgeSeconds));
    m_prompts->answers = {QMessageBox::No};
    QVERIFY(m_core->loadProjectIntoMainCanvas(plan, true, false));
    QCOMPARE(m_prompts->questions.size(), asked ? 1 : 0);
    QCOMPARE(m_core->project().poligonos_data.size(), 1);
    QVERIFY(!m_core->project().modified);
    QVERIFY(!QFileInfo::exists(copy));
    QVERIFY(!QFileInfo::exists(copy + ".bak"));
}

void TestDocumentCore::copyOfAnotherInstanceIsLeftAlone()
{
    const QString plan = path("plan.cvx");
    writeProject(plan, 1);
    writeProject(autoSavePathFor(plan), 5);
    setModified(plan, QDateTime::currentDateTime().addSecs(-600));
    auto otherInstance = acquireProjectWriteLock(plan);
    QVERIFY(otherInstance);
    QVERIFY(m_core->loadProjectIntoMainCanvas(plan, true, false));
    QVERIFY(m_prompts->questions.isEmpty());
    QVERIFY(QFileInfo::exists(autoSavePathFor(plan)));
    QCOMPARE(m_core->project().poligonos_data.size(), 1);
    QVERIFY(m_core->sessionState().projectLockedElsewhere);
    QVERIFY(m_host->banners.last().startsWith(
        QStringLiteral("Este proyecto ya está abierto en otra instancia de Corvantis (PID ")));
}

void TestDocumentCore::saveWritesBackupAndCleansUp()
{
    const QString plan = path("plan.cvx");
    writeProject(plan, 1);
    const QByteArray before = readFile(plan);
    QVERIFY(m_core->loadProjectIntoMainCanvas(plan, false, false));
    // Leftovers of an interrupted write: an old one goes, a young one may be a live write.
    const QString stale = path(".cvx_save_AAAAAA");
    const QString young = path(".cvx_save_BBBBBB");
    writeFile(stale, "x");
    writeFile(young, "x");
    setModified(stale, QDateTime::currentDateTime().addSecs(-61 * 60));
    setModified(young, QDateTime::currentDateTime().addSecs(-30 * 60));
    writeFile(autoSavePathFor(plan), "{}");
    writeFile(autoSavePathFor(plan) + ".bak", "{}");

    m_core->pushUndoState();
    m_core->project().poligonos_data.append(squareLot("L9", 3));
    m_core->project().markDirty(ModelChange::All);
    QSignalSpy finished(m_core, &DocumentCore::saveFinished);
    m_core->onSave();
    QVERIFY(m_core->saveInProgress);
    QVERIFY(!m_core->project().modified); // reads as saved while it is written
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first().at(0).toBool(), true);
    QCOMPARE(readFile(plan + ".bak"), before);
    Project reread;
    QVERIFY(reread.loadFromJson(plan));
    QCOMPARE(reread.poligonos_data.size(), 2);
    QVERIFY(!QFileInfo::exists(autoSavePathFor(plan)));
    QVERIFY(!QFileInfo::exists(autoSavePathFor(plan) + ".bak"));
    QVERIFY(!QFileInfo::exists(stale));
    QVERIFY(QFileInfo::exists(young));
    QCOMPARE(tempSaveFiles(m_dir.path()), QStringList{".cvx_save_BBBBBB"});
    QCOMPARE(m_core->active.historyCleanIndex, 1);
    QVERIFY(m_host->banners.contains(QStringLiteral("Proyecto guardado exitosamente")));
}

void TestDocumentCore::saveFailureAfterUndoRestoresModified()
{
    const QString plan = path("plan.cvx");
    writeProject(plan, 1);
    QVERIFY(m_core->loadProjectIntoMainCanvas(plan, false, false));
    m_core->pushUndoState();
    m_core->project().poligonos_data.append(squareLot("L2", 3));
    m_core->project().markDirty(ModelChange::All);

    WriteGate::arm(plan, true);
    QSignalSpy finished(m_core, &DocumentCore::saveFinished);
    m_core->onSave();
    QVERIFY(WriteGate::entered.tryAcquire(1, 10000));
    // The user undoes while the file is written: the undo renews the project object.
    QVERIFY(m_core->undo());
    QVERIFY(m_core->project().modified);
    QVERIFY(m_core->redo());
    WriteGate::disarm(); // later writes pass; the one inside the gate is released below
    WriteGate::release.release();
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first().at(0).toBool(), false);
    // The file was not written: the document must not read as saved.
    QVERIFY(m_core->project().modified);
    QCOMPARE(m_core->active.historyCleanIndex, 0);
    QCOMPARE(m_prompts->criticals.size(), 1);
    QVERIFY(m_prompts->criticals.first().startsWith(
        QStringLiteral("Error | No se pudo guardar el proyecto:\n") + plan));
    // Undoing to the state that is on disk clears the mark again.
    QVERIFY(m_core->undo());
    QVERIFY(!m_core->project().modified);
    WriteGate::disarm();
    waitForWrites();
    QVERIFY(tempSaveFiles(m_dir.path()).isEmpty());
}

void TestDocumentCore::autosaveOnlyForModifiedTitledProjects()
{
    // Untitled, however modified: never.
    m_core->project().poligonos_data.append(squareLot("A", 4));
    m_core->project().markDirty(ModelChange::All);
    m_core->performAutoSave();
    QVERIFY(!m_core->autosaveInProgress);

    const QString plan = path("plan.cvx");
    writeProject(plan, 1);
    QVERIFY(m_core->openProjectPathInTab(plan, false));
    m_core->performAutoSave(); // not modified: nothing
    QVERIFY(!m_core->autosaveInProgress);
    QVERIFY(!QFileInfo::exists(autoSavePathFor(plan)));

    m_core->project().poligonos_data.append(squareLot("B", 4));
    m_core->project().markDirty(ModelChange::All);
    QSignalSpy done(m_core, &DocumentCore::autosaveFinished);
    m_core->performAutoSave();
    QVERIFY(m_core->autosaveInProgress);
    QVERIFY(done.wait(10000));
    QCOMPARE(done.first().at(0).toBool(), true);
    Project copy;
    QVERIFY(copy.loadFromJson(autoSavePathFor(plan)));
    QCOMPARE(copy.poligonos_data.size(), 2);
    QVERIFY(m_core->project().modified); // an autosave is not a save
    QVERIFY(m_host->statusMessages.last().startsWith("Copia de seguridad automática guardada ("));

    // Autosave turned off: the tick stops the timer and writes nothing.
    AppConfig::instance()->autosaveEnabled = false;
    QFile::remove(autoSavePathFor(plan));
    m_core->autosaveTimer()->start(100000);
    m_core->performAutoSave();
    QVERIFY(!m_core->autosaveTimer()->isActive());
    QVERIFY(!m_core->autosaveInProgress);
    QVERIFY(!QFileInfo::exists(autoSavePathFor(plan)));
}

void TestDocumentCore::autosaveOvertakenByUndoKeepsCopy()
{
    const QString plan = path("plan.cvx");
    writeProject(plan, 1);
    QVERIFY(m_core->loadProjectIntoMainCanvas(plan, false, false));
    m_core->pushUndoState();
    m_core->project().poligonos_data.append(squareLot("L2", 3));
    m_core->project().markDirty(ModelChange::All);
    m_core->pushUndoState();
    m_core->project().poligonos_data.append(squareLot("L3", 3));
    m_core->project().markDirty(ModelChange::All);

    const QString copy = autoSavePathFor(plan);
    WriteGate::arm(copy, false);
    QSignalSpy done(m_core, &DocumentCore::autosaveFinished);
    m_core->performAutoSave();
    QVERIFY(WriteGate::entered.tryAcquire(1, 10000));
    QVERIFY(m_core->undo()); // a new project object, still modified
    WriteGate::disarm(); // later writes pass; the one inside the gate is released below
    WriteGate::release.release();
    QVERIFY(done.wait(10000));
    WriteGate::disarm();
    QVERIFY(QFileInfo::exists(copy));
    Project recovered;
    QVERIFY(recovered.loadFromJson(copy));
    QCOMPARE(recovered.poligonos_data.size(), 3);
}

void TestDocumentCore::autosaveOvertakenBySaveKeepsPreviousCopy()
{
    const QString plan = path("plan.cvx");
    writeProject(plan, 1);
    QVERIFY(m_core->loadProjectIntoMainCanvas(plan, false, false));
    const QString copy = autoSavePathFor(plan);
    m_core->project().poligonos_data.append(squareLot("L2", 3));
    m_core->project().markDirty(ModelChange::All);
    // A first copy exists.
    QSignalSpy done(m_core, &DocumentCore::autosaveFinished);
    m_core->performAutoSave();
    QVERIFY(done.wait(10000));
    QVERIFY(QFileInfo::exists(copy));

    // The second copy is held in the writer while a Save starts and fails.
    m_core->project().poligonos_data.append(squareLot("L3", 3));
    m_core->project().markDirty(ModelChange::All);
    WriteGate::arm(copy, false);
    m_core->performAutoSave();
    QVERIFY(WriteGate::entered.tryAcquire(1, 10000));
    ++m_core->sessionState().saveGeneration; // what a Save does when it starts
    WriteGate::disarm(); // later writes pass; the one inside the gate is released below
    WriteGate::release.release();
    QTRY_VERIFY_WITH_TIMEOUT(done.count() >= 2, 10000);
    // The copy just written may be older than the file and goes (reported as not kept); the
    // one before it is kept, and a fresh copy follows because the project still has unsaved
    // changes.
    QCOMPARE(done.at(1).at(0).toBool(), false);
    QVERIFY(QFileInfo::exists(copy + ".bak"));
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 3, 10000);
    QCOMPARE(done.last().at(0).toBool(), true);
    Project fresh;
    QVERIFY(fresh.loadFromJson(copy));
    QCOMPARE(fresh.poligonos_data.size(), 3);
}

void TestDocumentCore::autosaveInterval_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("expected");
    QTest::newRow("off") << false << 5 << 0;
    QTest::newRow("zero") << true << 0 << 60000;
    QTest::newRow("negative") << true << -3 << 60000;
    QTest::newRow("five") << true << 5 << 300000;
    QTest::newRow("above sixty") << true << 90 << 3600000;
}

void TestDocumentCore::autosaveInterval()
{
    QFETCH(bool, enabled);
    QFETCH(int, minutes);
    QFETCH(int, expected);
    QCOMPARE(DocumentCore::autosaveIntervalMs(enabled, minutes), expected);
    AppConfig::instance()->autosaveEnabled = enabled;
    AppConfig::instance()->autosaveIntervalMinutes = minutes;
    m_core->refreshAutoSaveTimer();
    QCOMPARE(m_core->autosaveTimer()->isActive(), enabled);
    if (enabled) {
        QCOMPARE(m_core->autosaveTimer()->interval(), expected);
    }
}

void TestDocumentCore::switchingKeepsEachDocument()
{
    const QString a = path("a.cvx");
    const QString b = path("b.cvx");
    writeProject(a, 1);
    writeProject(b, 2);
    QVERIFY(m_core->openProjectPathInTab(a, false));
    const QString idA = m_core->activeDocumentId();
    m_core->pushUndoState();
    m_core->project().poligonos_data.append(squareLot("X", 1));
    m_core->project().markDirty(ModelChange::All);
    m_core->active.selectedLotIndices = {1};
    QVERIFY(m_core->openProjectPathInTab(b, false));
    const QString idB = m_core->activeDocumentId();
    QVERIFY(idA != idB);
    QCOMPARE(m_core->documentIds, (QStringList{idA, idB}));
    ParkedDocument* parkedA = m_core->parkedDocumentById(idA);
    QVERIFY(parkedA);
    QVERIFY(parkedA->parkedAutosavePending);
    QVERIFY(parkedA->slot.sessionState.projectWriteLock); // each document keeps its lock
    QVERIFY(!m_core->project().modified);

    QVERIFY(m_core->switchToDocument(idA));
    QCOMPARE(m_core->project().project_file_path, a);
    QVERIFY(m_core->project().modified);
    QCOMPARE(m_core->active.undoHistory.size(), 1);
    QCOMPARE(m_core->active.selectedLotIndices, QSet<int>{1});
    QVERIFY(m_core->undo());
    QVERIFY(!m_core->project().modified); // the clean index came along
    QVERIFY(m_core->switchToDocument(idB));
    QVERIFY(!m_core->project().modified);
    QCOMPARE(m_core->project().poligonos_data.size(), 2);

    // A running write refuses the switch with the busy message.
    m_core->saveInProgress = true;
    QVERIFY(!m_core->switchToDocument(idA));
    QVERIFY(m_host->statusMessages.last().startsWith("Hay una operación en curso"));
    m_core->saveInProgress = false;
    QVERIFY(m_core->sessionForDocument(QStringLiteral("nadie")) == nullptr);
    QCOMPARE(m_core->sessionForDocument(idB), &m_core->sessionState());
}

void TestDocumentCore::closeActiveReturnsToMostRecentlyParked()
{
    qint64 clock = 1000;
    m_core->nowMs = [&clock] { return clock++; };
    QStringList ids;
    for (const char* name : {"a.cvx", "b.cvx", "c.cvx"}) {
        writeProject(path(name), 1);
        QVERIFY(m_core->openProjectPathInTab(path(name), false));
        ids << m_core->activeDocumentId();
    }
    QVERIFY(m_core->switchToDocument(ids.at(0))); // c parked last
    QVERIFY(m_core->closeActiveDocument(false));
    QCOMPARE(m_core->activeDocumentId(), ids.at(2));
    QCOMPARE(m_core->documentIds, (QStringList{ids.at(1), ids.at(2)}));
    QVERIFY(!QFileInfo::exists(path("a.cvx.lock")));
    QVERIFY(m_host->statusMessages.contains("Proyecto cerrado"));
}

void TestDocumentCore::closeUnmodifiedParkedWithoutQuestion()
{
    writeProject(path("a.cvx"), 1);
    writeProject(path("b.cvx"), 1);
    QVERIFY(m_core->openProjectPathInTab(path("a.cvx"), false));
    const QString idA = m_core->activeDocumentId();
    QVERIFY(m_core->openProjectPathInTab(path("b.cvx"), false));
    const QString idB = m_core->activeDocumentId();
    QVERIFY(m_core->closeDocumentById(idA));
    QVERIFY(m_prompts->questions.isEmpty());
    QCOMPARE(m_core->documentIds, QStringList{idB});
    QVERIFY(!QFileInfo::exists(path("a.cvx.lock"))); // its lock went with it

    // A modified parked one is brought in and asked about; Cancel keeps it.
    QVERIFY(m_core->openProjectPathInTab(path("a.cvx"), false));
    const QString idA2 = m_core->activeDocumentId();
    m_core->project().markDirty(ModelChange::All);
    QVERIFY(m_core->switchToDocument(idB));
    m_prompts->answers = {QMessageBox::Cancel};
    QVERIFY(!m_core->closeDocumentById(idA2));
    QCOMPARE(m_core->activeDocumentId(), idA2);
    QCOMPARE(m_prompts->questions.size(), 1);
    QVERIFY(m_prompts->questions.first().startsWith("Cambios sin guardar | "));
}

void TestDocumentCore::controlPathNeverDiscardsWithoutApproval()
{
    writeProject(path("a.cvx"), 1);
    writeProject(path("b.cvx"), 1);
    QVERIFY(m_core->openProjectPathInTab(path("a.cvx"), false));
    m_core->project().markDirty(ModelChange::All);
    QVERIFY(m_core->openProjectPathInTab(path("b.cvx"), false));
    m_core->project().markDirty(ModelChange::All);
    writeFile(path("a.cvx.autosave"), "{}");
    writeFile(path("b.cvx.autosave"), "{}");

    int asked = 0;
    m_core->closePromptResponder = [&asked](const QStringList&, QList<bool>*) {
        ++asked;
        return 2; // "No guardar"
    };
    m_prompts->answers = {QMessageBox::No};
    QVERIFY(!m_core->confirmCloseDocuments(m_core->documentIds, nullptr));
    QCOMPARE(asked, 1);
    QCOMPARE(m_prompts->questions.size(), 1); // the user was asked to approve
    QVERIFY(QFileInfo::exists(path("a.cvx.autosave")));
    QVERIFY(QFileInfo::exists(path("b.cvx.autosave")));
    QVERIFY(m_core->project().modified);

    m_prompts->answers = {QMessageBox::Yes};
    QVERIFY(m_core->confirmCloseDocuments(m_core->documentIds, nullptr));
    QVERIFY(!QFileInfo::exists(path("a.cvx.autosave")));
    QVERIFY(!QFileInfo::exists(path("b.cvx.autosave")));
}

void TestDocumentCore::controlPathReloadAsksOverUnsavedEdits()
{
    const QString plan = path("plan.cvx");
    writeProject(plan, 1);
    QVERIFY(m_core->loadProjectIntoMainCanvas(plan, false, false));
    m_core->project().poligonos_data.append(squareLot("nuevo", 2));
    m_core->project().markDirty(ModelChange::All);
    m_prompts->answers = {QMessageBox::No};
    QVERIFY(!m_core->loadProjectIntoMainCanvas(plan, false, true, true));
    QCOMPARE(m_core->project().poligonos_data.size(), 2);
    QVERIFY(m_core->project().modified);
    m_prompts->answers = {QMessageBox::Yes};
    QVERIFY(m_core->loadProjectIntoMainCanvas(plan, false, true, true));
    QCOMPARE(m_core->project().poligonos_data.size(), 1);
    // The user's own reload of an unmodified project asks nothing.
    const int questions = m_prompts->questions.size();
    QVERIFY(m_core->loadProjectIntoMainCanvas(plan, false, true, true));
    QCOMPARE(m_prompts->questions.size(), questions);
}

void TestDocumentCore::saveAsRefusesFileOpenInOtherTab()
{
    writeProject(path("a.cvx"), 1);
    QVERIFY(m_core->openProjectPathInTab(path("a.cvx"), false));
    QVERIFY(!m_core->openEmptyDocument().isEmpty());
    m_core->project().poligonos_data.append(squareLot("Z", 2));
    m_core->project().markDirty(ModelChange::All);
    m_prompts->saveNames = {path("a.cvx")};
    m_core->onSaveAs();
    QCOMPARE(m_prompts->warnings.size(), 1);
    QVERIFY(m_prompts->warnings.first().startsWith("Archivo abierto en otra pestaña | a.cvx ya"));
    QVERIFY(m_core->project().project_file_path.isEmpty());

    // Without extension ".cvx" is added; the new path is locked and the mark cleared.
    m_prompts->saveNames = {path("nuevo")};
    m_core->onSaveAs();
    QCOMPARE(m_core->project().project_file_path, path("nuevo.cvx"));
    QVERIFY(QFileInfo::exists(path("nuevo.cvx")));
    QVERIFY(QFileInfo::exists(path("nuevo.cvx.lock")));
    QVERIFY(!m_core->project().modified);
    QCOMPARE(m_core->sessionState().saveGeneration, 1);
}

void TestDocumentCore::parkedInPlaceSave()
{
    writeProject(path("a.cvx"), 1);
    QVERIFY(m_core->openProjectPathInTab(path("a.cvx"), false));
    const QString idA = m_core->activeDocumentId();
    m_core->project().poligonos_data.append(squareLot("Q", 2));
    m_core->project().markDirty(ModelChange::All);
    QVERIFY(!m_core->openEmptyDocument().isEmpty());
    ParkedDocument* parked = m_core->parkedDocumentById(idA);
    QVERIFY(parked);
    QCOMPARE(m_core->saveParkedDocumentInPlace(*parked), 1);
    parked = m_core->parkedDocumentById(idA);
    QVERIFY(!parked->slot.project.modified);
    QCOMPARE(parked->slot.sessionState.saveGeneration, 1);
    Project reread;
    QVERIFY(reread.loadFromJson(path("a.cvx")));
    QCOMPARE(reread.poligonos_data.size(), 2);
    // A document opened while another instance held its lock is saved interactively.
    parked->slot.sessionState.projectLockedElsewhere = true;
    parked->slot.project.markDirty(ModelChange::All);
    QCOMPARE(m_core->saveParkedDocumentInPlace(*parked), 0);
}

void TestDocumentCore::untitledNamesFillTheGap()
{
    m_core->sessionState().untitledName = QStringLiteral("Proyecto1");
    QVERIFY(!m_core->openEmptyDocument().isEmpty());
    QCOMPARE(m_core->sessionState().untitledName, QStringLiteral("Proyecto2"));
    QVERIFY(!m_core->openEmptyDocument().isEmpty());
    QCOMPARE(m_core->sessionState().untitledName, QStringLiteral("Proyecto3"));
    // Proyecto2 gets a file: its name is free again for the next empty document.
    const QString first = m_core->documentIds.at(1);
    m_core->parkedDocumentById(first)->slot.project.project_file_path = path("x.cvx");
    m_core->resetToEmptyProject();
    QCOMPARE(m_core->sessionState().untitledName, QStringLiteral("Proyecto2"));
    QVERIFY(!m_core->project().modified);
}

void TestDocumentCore::blockersCoalesceTabRefreshes()
{
    QCoreApplication::processEvents();
    m_host->tabRefreshes = 0;
    {
        std::vector<std::unique_ptr<DocumentSwitchBlocker>> blockers;
        for (int i = 0; i < 10; ++i) {
            blockers.push_back(std::make_unique<DocumentSwitchBlocker>(m_core));
        }
        QCOMPARE(m_core->documentSwitchBlockDepth, 10);
        QVERIFY(!m_core->canExchangeDocumentsNow(false));
        QCoreApplication::processEvents();
        QCOMPARE(m_host->tabRefreshes, 1);
    }
    QCOMPARE(m_core->documentSwitchBlockDepth, 0);
    QCoreApplication::processEvents();
    QCOMPARE(m_host->tabRefreshes, 2); // once more, after the last release
    QVERIFY(m_core->canExchangeDocumentsNow(false));
}

QTEST_MAIN(TestDocumentCore)
#include "tst_documentcore.moc"
