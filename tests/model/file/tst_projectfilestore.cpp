#include "model/file/projectfilewrite.h"
#include "model/file/restorableproject.h"
#include "model/file/savedversion.h"
#include "model/project/project.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Corva;

namespace {

QByteArray projectBytes(const QString& marker)
{
    QJsonObject root;
    root.insert(QStringLiteral("version_guardado"), QStringLiteral("1.10"));
    root.insert(QStringLiteral("modo_operacion"), QStringLiteral("Perimétrico"));
    root.insert(QStringLiteral("ruta_dxf_original"), marker);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool writeRaw(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray readRaw(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList entriesLike(const QString& folder, const QString& pattern)
{
    return QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System);
}

// The fault a test injects: the step and the file being replaced at which it strikes.
detail::ReplaceStep g_faultStep = detail::ReplaceStep::TemporaryCreated;
QString g_faultPath;

bool failAtStep(detail::ReplaceStep step, const QString& path)
{
    return !(step == g_faultStep && path == g_faultPath);
}

bool killAtStep(detail::ReplaceStep step, const QString& path)
{
    if (step == g_faultStep && path == g_faultPath)
        ::kill(::getpid(), SIGKILL);
    return true;
}

// A save that stops before its rename, holding the file's lock, until the test lets it go.
QSemaphore g_saveHeld;
QSemaphore g_saveMayGo;

std::atomic<int> g_locksTaken{0};

bool holdBeforeRename(detail::ReplaceStep step, const QString& path)
{
    // Only the save is held; a later replacement of the file (a repair by the open) is not.
    if (step == detail::ReplaceStep::BeforeRename && path == g_faultPath &&
        g_locksTaken.load() == 1) {
        g_saveHeld.release();
        g_saveMayGo.acquire();
    }
    // The second lock of the file is the open's: it may now try to take the lock.
    if (step == detail::ReplaceStep::Locking && path == g_faultPath && ++g_locksTaken == 2)
        g_saveMayGo.release();
    return true;
}

// Removes the hook when a test ends, also when it fails early.
struct HookGuard
{
    explicit HookGuard(detail::ReplaceStepHook hook) { detail::setReplaceStepHook(hook); }
    ~HookGuard() { detail::setReplaceStepHook(nullptr); }
};

// Bytes made now, as a snapshot for the writer.
ProjectFileSnapshot snapshotOf(const QByteArray& bytes)
{
    return takeProjectFileSnapshot([&] { return bytes; });
}

} // namespace

Q_DECLARE_METATYPE(Corva::detail::ReplaceStep)

class TestProjectFileStore : public QObject
{
    Q_OBJECT

private slots:
    void versionComparison_data();
    void versionComparison();
    void restorability_data();
    void restorability();
    void badLotAnnotationsDoNotRefuseTheDocument();
    void saveCreatesMissingFolders();
    void saveRefusesNonProjectBytes_data();
    void saveRefusesNonProjectBytes();
    void saveOverDamagedFileKeepsOlderBackup();
    void saveOverGoodFileBacksItUp();
    void saveOverNonProjectFileWritesNoBackup_data();
    void saveOverNonProjectFileWritesNoBackup();
    void saveKeepsPermissions();
    void saveOverUnreadableTargetFails();
    void saveIntoUnusableFolderFails_data();
    void saveIntoUnusableFolderFails();
    void faultAtEachStepKeepsTheFiles_data();
    void faultAtEachStepKeepsTheFiles();
    void killedSaveNeverLeavesPartialFile_data();
    void killedSaveNeverLeavesPartialFile();
    void olderSnapshotNeverReplacesNewer();
    void failedFolderSyncStillOrdersSnapshots();
    void everyEntryPointOrdersBySnapshotTime();
    void saveThroughLinkWritesItsTarget_data();
    void saveThroughLinkWritesItsTarget();
    void saveThroughLinkLoopIsRefused();
    void failedSaveCreatesNothing_data();
    void failedSaveCreatesNothing();
    void concurrentSavesInstallTheNewestSnapshot();
    void openGoodFile();
    void openMissingFileFromBackup();
    void openDamagedFileSetsItAside();
    void openDamagedFilePicksAnotherFreeName();
    void openDamagedFileThatCannotBeSetAsideIsNotReplaced();
    void openUnreadableFileFailsAndMovesNothing();
    void openFailsWhenBackupIsBadToo();
    void openDuringSaveSeesTheSavedFile();
    void pipeUnderTheProjectNameIsNeverWaitedOn();
    void openWhoseRestoreFailsKeepsTheBackup();
};

void TestProjectFileStore::versionComparison_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("newer");
    QTest::newRow("minor10_over_minor9") << "1.10"
                                         << "1.9" << true;
    QTest::newRow("equal") << "1.10"
                           << "1.10" << false;
    QTest::newRow("older") << "1.9"
                           << "1.10" << false;
    QTest::newRow("major_only_blanks") << "  2 "
                                       << "1.99" << true;
    QTest::newRow("empty_never_newer") << ""
                                       << "1.0" << false;
    QTest::newRow("letter_other_side") << "1.10"
                                       << "v1.0" << false;
    QTest::newRow("third_part_ignored") << "1.10.7"
                                        << "1.10" << false;
    QTest::newRow("third_part_other_side") << "1.11"
                                           << "1.10.99" << true;
    QTest::newRow("minor_not_number") << "1.x"
                                      << "0.1" << false;
    QTest::newRow("empty_minor_part") << "2."
                                      << "1.0" << false;
    QTest::newRow("overflow_major") << "3000000000"
                                    << "1.0" << false;
    QTest::newRow("missing_minor_is_zero") << "1"
                                           << "1.0" << false;
    QTest::newRow("newer_than_missing_minor") << "1.1"
                                              << "1" << true;
}

void TestProjectFileStore::versionComparison()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, newer);
    QCOMPARE(savedVersionTextIsNewer(a, b), newer);
    QCOMPARE(currentProjectFileVersion(), QStringLiteral("1.10"));
}

void TestProjectFileStore::restorability_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("restorable");
    QTest::newRow("empty_bytes") << QByteArray() << false;
    QTest::newRow("plain_text") << QByteArray("hola") << false;
    QTest::newRow("truncated_object") << QByteArray("{\"capas\": [1, 2") << false;
    QTest::newRow("array_root") << QByteArray("[{\"capas\": []}]") << false;
    QTest::newRow("empty_object") << QByteArray("{}") << false;
    QTest::newRow("unknown_key_only") << QByteArray("{\"otra_cosa\": 1}") << false;
    QTest::newRow("nan_literal") << QByteArray("{\"capas\": [NaN]}") << false;
    QTest::newRow("overflowing_number") << QByteArray("{\"capas\": [1e400]}") << false;
    QTest::newRow("deep_nesting") << (QByteArray(100000, '[') + QByteArray(100000, ']')) << false;
    QTest::newRow("version_without_mode")
        << QByteArray("{\"version_guardado\": \"1.10\"}") << false;
    QTest::newRow("version_and_mode_not_strings")
        << QByteArray("{\"version_guardado\": 1.1, \"modo_operacion\": 0}") << false;
    QTest::newRow("entity_key_wrong_type") << QByteArray("{\"poligonos_data\": {}}") << false;
    QTest::newRow("section_key_wrong_type") << QByteArray("{\"ui_state\": []}") << false;
    QTest::newRow("version_and_mode") << projectBytes(QString()) << true;
    QTest::newRow("empty_entity_array") << QByteArray("{\"lineas_data\": []}") << true;
    QTest::newRow("older_key_array") << QByteArray("{\"puntos_apoyo_data\": []}") << true;
    QTest::newRow("section_object") << QByteArray("{\"ui_state\": {}}") << true;
    QTest::newRow("lot_not_object") << QByteArray("{\"poligonos_data\": [3, \"x\"]}") << true;
}

void TestProjectFileStore::restorability()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, restorable);
    const RestorableProjectCheck check = checkRestorableProject(bytes);
    QCOMPARE(!check.root.isEmpty(), restorable);
    QCOMPARE(check.message.isEmpty(), restorable);
    QCOMPARE(readRestorableProject(bytes).isEmpty(), !restorable);
}

void TestProjectFileStore::badLotAnnotationsDoNotRefuseTheDocument()
{
    // Angles without the annotation document: the reader drops them and keeps the lot, so the
    // document stays openable and saveable; the lot is counted for the user's notice.
    const QJsonArray ring{QJsonObject{{QStringLiteral("pos"), QJsonArray{1.0, 2.0, 0.0}}}};
    QJsonObject badLot{
        {QStringLiteral("uuid"), QStringLiteral("6a1b0c52-39d6-4d0f-9a55-5a7e0c1e2b11")},
        {QStringLiteral("vertices"), ring},
        {QStringLiteral("qa_annotation_angles_v1"),
         QJsonObject{{QStringLiteral("schema"), 1}, {QStringLiteral("placements"), QJsonArray()}}}};
    QJsonObject plainLot{
        {QStringLiteral("uuid"), QStringLiteral("0d5c7e39-7c55-4b1e-8d8b-3f3f8a7c9e01")},
        {QStringLiteral("vertices"), ring}};
    QJsonObject root{{QStringLiteral("poligonos_data"), QJsonArray{badLot, plainLot, badLot}}};
    const QByteArray bytes = QJsonDocument(root).toJson();
    const RestorableProjectCheck check = checkRestorableProject(bytes);
    QVERIFY(!check.root.isEmpty());
    QCOMPARE(check.lotsWithBadAnnotations, 2);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lotes.cvx"));
    QVERIFY(writeProjectFileAtomic(path, snapshotOf(bytes)).ok);
    const ProjectFileOpenResult open = openProjectFile(path);
    QVERIFY(open.ok);
    QVERIFY(!open.fromBackup);
    QCOMPARE(open.lotsWithBadAnnotations, 2);
}

void TestProjectFileStore::saveCreatesMissingFolders()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a/b/c/proyecto.cvx"));
    const QByteArray bytes = projectBytes(QStringLiteral("nuevo"));
    const ProjectFileWriteResult r = writeProjectFileAtomic(path, snapshotOf(bytes));
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(readRaw(path), bytes);
    QVERIFY(!r.backupWritten);
    QVERIFY(!QFile::exists(path + QStringLiteral(".bak")));
    QVERIFY(entriesLike(dir.filePath(QStringLiteral("a/b/c")), QStringLiteral(".cvx_save_*"))
                .isEmpty());
}

void TestProjectFileStore::saveRefusesNonProjectBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty_object") << QByteArray("{}");
    QTest::newRow("unknown_key_only") << QByteArray("{\"desconocida\": true}");
    QTest::newRow("not_json") << QByteArray("proyecto");
}

void TestProjectFileStore::saveRefusesNonProjectBytes()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.cvx"));
    const QByteArray good = projectBytes(QStringLiteral("bueno"));
    QVERIFY(writeRaw(path, good));
    const ProjectFileWriteResult r = writeProjectFileAtomic(path, snapshotOf(bytes));
    QVERIFY(!r.ok);
    QVERIFY(!r.message.isEmpty());
    QCOMPARE(readRaw(path), good);
    QVERIFY(!QFile::exists(path + QStringLiteral(".bak")));
    QVERIFY(entriesLike(dir.path(), QStringLiteral(".cvx_save_*")).isEmpty());
}

void TestProjectFileStore::saveOverDamagedFileKeepsOlderBackup()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.cvx"));
    const QByteArray olderBackup = projectBytes(QStringLiteral("respaldo viejo"));
    QVERIFY(writeRaw(path + QStringLiteral(".bak"), olderBackup));
    QVERIFY(writeRaw(path, QByteArray("{\"capas\": [")));
    const QByteArray bytes = projectBytes(QStringLiteral("nuevo"));
    const ProjectFileWriteResult r = writeProjectFileAtomic(path, snapshotOf(bytes));
    QVERIFY2(r.ok, qPrintable(r.message));
    QVERIFY(!r.backupWritten);
    QCOMPARE(readRaw(path), bytes);
    QCOMPARE(readRaw(path + QStringLiteral(".bak")), olderBackup);
}

void TestProjectFileStore::saveOverNonProjectFileWritesNoBackup_data()
{
    QTest::addColumn<QByteArray>("previous");
    QTest::addColumn<bool>("olderBackup");
    QTest::newRow("empty_file") << QByteArray() << true;
    QTest::newRow("text") << QByteArray("notas del levantamiento") << true;
    QTest::newRow("damaged_json") << QByteArray("{\"poligonos_data\": [{") << false;
    QTest::newRow("foreign_json") << QByteArray("{\"type\": \"FeatureCollection\"}") << true;
}

void TestProjectFileStore::saveOverNonProjectFileWritesNoBackup()
{
    QFETCH(QByteArray, previous);
    QFETCH(bool, olderBackup);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.cvx"));
    const QString backupPath = path + QStringLiteral(".bak");
    const QByteArray older = projectBytes(QStringLiteral("respaldo viejo"));
    QVERIFY(writeRaw(path, previous));
    if (olderBackup)
        QVERIFY(writeRaw(backupPath, older));
    const QByteArray bytes = projectBytes(QStringLiteral("nuevo"));
    const ProjectFileWriteResult r = writeProjectFileAtomic(path, snapshotOf(bytes));
    QVERIFY2(r.ok, qPrintable(r.message));
    QVERIFY(!r.backupWritten);
    QCOMPARE(readRaw(path), bytes);
    QCOMPARE(QFile::exists(backupPath), olderBackup);
    if (olderBackup)
        QCOMPARE(readRaw(backupPath), older);
}

void TestProjectFileStore::saveOverGoodFileBacksItUp()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.cvx"));
    // Compact bytes, so that the backup is compared byte for byte with what was on disk.
    const QByteArray previous = QByteArray("{\"ui_state\":{},\"x\":  1}");
    QVERIFY(writeRaw(path, previous));
    const QByteArray bytes = projectBytes(QStringLiteral("segundo"));
    const ProjectFileWriteResult r = writeProjectFileAtomic(path, snapshotOf(bytes));
    QVERIFY2(r.ok, qPrintable(r.message));
    QVERIFY(r.backupWritten);
    QCOMPARE(readRaw(path + QStringLiteral(".bak")), previous);
    QCOMPARE(readRaw(path), bytes);
    QVERIFY(entriesLike(dir.path(), QStringLiteral(".cvx_save_*")).isEmpty());
}

void TestProjectFileStore::saveKeepsPermissions()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.cvx"));
    QVERIFY(writeRaw(path, projectBytes(QStringLiteral("uno"))));
    const auto perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(path, perms));
    QVERIFY(writeProjectFileAtomic(path, snapshotOf(projectBytes(QStringLiteral("dos")))).ok);
    QCOMPARE(QFile::permissions(path) & 0x7077, perms & 0x7077);
    QCOMPARE(QFile::permissions(path + QStringLiteral(".bak")) & 0x7077, perms & 0x7077);
}

void TestProjectFileStore::saveOverUnreadableTargetFails()
{
    // A folder where the file should be: it exists but cannot be read as a file (this holds
    // even for a privileged user, unlike permission bits).
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.cvx"));
    QVERIFY(QDir().mkpath(path));
    const ProjectFileWriteResult r =
        writeProjectFileAtomic(path, snapshotOf(projectBytes(QStringLiteral("x"))));
    QVERIFY(!r.ok);
    QVERIFY(!r.message.isEmpty());
    QVERIFY(QFileInfo(path).isDir());
    QVERIFY(!QFile::exists(path + QStringLiteral(".bak")));
    QVERIFY(entriesLike(dir.path(), QStringLiteral(".cvx_save_*")).isEmpty());
}

void TestProjectFileStore::saveIntoUnusableFolderFails_data()
{
    QTest::addColumn<QString>("relativePath");
    // A regular file where a folder of the path should be cannot be created over, whoever
    // runs the test.
    QTest::newRow("parent_is_file") << QStringLiteral("bloque/p.cvx");
    QTest::newRow("ancestor_is_file") << QStringLiteral("bloque/a/b/p.cvx");
}

void TestProjectFileStore::saveIntoUnusableFolderFails()
{
    QFETCH(QString, relativePath);
    QTemporaryDir dir;
    QVERIFY(writeRaw(dir.filePath(QStringLiteral("bloque")), QByteArray("no es carpeta")));
    const QString path = dir.filePath(relativePath);
    const ProjectFileWriteResult r =
        writeProjectFileAtomic(path, snapshotOf(projectBytes(QStringLiteral("x"))));
    QVERIFY(!r.ok);
    QVERIFY(!r.message.isEmpty());
    QCOMPARE(readRaw(dir.filePath(QStringLiteral("bloque"))), QByteArray("no es carpeta"));
    QCOMPARE(entriesLike(dir.path(), QStringLiteral("*")), QStringList{QStringLiteral("bloque")});
}

void TestProjectFileStore::faultAtEachStepKeepsTheFiles_data()
{
    QTest::addColumn<detail::ReplaceStep>("step");
    QTest::addColumn<bool>("inBackup");        // the fault strikes while the backup is written
    QTest::addColumn<bool>("ok");              // the save reports success
    QTest::addColumn<bool>("targetIsNew");     // the project file holds the new bytes
    QTest::addColumn<bool>("backupRefreshed"); // the backup holds the previous project file
    using S = detail::ReplaceStep;
    QTest::newRow("create_temporary") << S::TemporaryCreated << false << false << false << false;
    QTest::newRow("write_or_sync") << S::TemporaryWritten << false << false << false << false;
    QTest::newRow("read_back") << S::ReadBack << false << false << false << false;
    QTest::newRow("rename") << S::BeforeRename << false << false << false << true;
    QTest::newRow("after_rename") << S::Renamed << false << true << true << true;
    QTest::newRow("backup_create") << S::TemporaryCreated << true << false << false << false;
    QTest::newRow("backup_write") << S::TemporaryWritten << true << false << false << false;
    QTest::newRow("backup_read_back") << S::ReadBack << true << false << false << false;
    QTest::newRow("backup_rename") << S::BeforeRename << true << false << false << false;
    // The bytes reached the name, but a failed folder sync means they may not survive a power
    // cut: the save is not reported as done.
    QTest::newRow("folder_sync") << S::FolderSynced << false << false << true << true;
    QTest::newRow("backup_folder_sync") << S::FolderSynced << true << false << false << true;
}

void TestProjectFileStore::faultAtEachStepKeepsTheFiles()
{
    QFETCH(detail::ReplaceStep, step);
    QFETCH(bool, inBackup);
    QFETCH(bool, ok);
    QFETCH(bool, targetIsNew);
    QFETCH(bool, backupRefreshed);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.cvx"));
    const QString backupPath = path + QStringLiteral(".bak");
    const QByteArray previous = projectBytes(QStringLiteral("anterior"));
    const QByteArray olderBackup = projectBytes(QStringLiteral("respaldo viejo"));
    const QByteArray bytes = projectBytes(QStringLiteral("nuevo"));
    QVERIFY(writeRaw(path, previous));
    QVERIFY(writeRaw(backupPath, olderBackup));

    g_faultStep = step;
    g_faultPath = inBackup ? backupPath : path;
    ProjectFileWriteResult r;
    {
        HookGuard guard(&failAtStep);
        r = writeProjectFileAtomic(path, snapshotOf(bytes));
    }
    QCOMPARE(r.ok, ok);
    QCOMPARE(r.message.isEmpty(), ok);
    QCOMPARE(readRaw(path), targetIsNew ? bytes : previous);
    QCOMPARE(readRaw(backupPath), backupRefreshed ? previous : olderBackup);
    QVERIFY(entriesLike(dir.path(), QStringLiteral(".cvx_save_*")).isEmpty());
    // Whatever happened, the file opens as it is, without falling back.
    const ProjectFileOpenResult open = openProjectFile(path);
    QVERIFY(open.ok);
    QVERIFY(!open.fromBackup);
}

void TestProjectFileStore::killedSaveNeverLeavesPartialFile_data()
{
    QTest::addColumn<detail::ReplaceStep>("step");
    QTest::addColumn<bool>("inBackup");
    QTest::addColumn<bool>("targetIsNew");
    QTest::addColumn<bool>("backupRefreshed");
    using S = detail::ReplaceStep;
    QTest::newRow("temporary_created") << S::TemporaryCreated << false << false << false;
    QTest::newRow("temporary_written") << S::TemporaryWritten << false << false << false;
    QTest::newRow("read_back_done") << S::ReadBack << false << false << false;
    QTest::newRow("backup_half_done") << S::TemporaryWritten << true << false << false;
    QTest::newRow("backup_installed") << S::Renamed << true << false << true;
    QTest::newRow("before_rename") << S::BeforeRename << false << false << true;
    QTest::newRow("after_rename") << S::Renamed << false << true << true;
}

void TestProjectFileStore::killedSaveNeverLeavesPartialFile()
{
    QFETCH(detail::ReplaceStep, step);
    QFETCH(bool, inBackup);
    QFETCH(bool, targetIsNew);
    QFETCH(bool, backupRefreshed);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.cvx"));
    const QString backupPath = path + QStringLiteral(".bak");
    const QByteArray previous = projectBytes(QStringLiteral("anterior"));
    const QByteArray olderBackup = projectBytes(QStringLiteral("respaldo viejo"));
    // Large enough that the write is not a single block.
    QJsonObject big = QJsonDocument::fromJson(projectBytes(QStringLiteral("nuevo"))).object();
    QJsonArray lines;
    for (int i = 0; i < 20000; ++i)
        lines.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("CAD_BASE_%1").arg(i)}});
    big.insert(QStringLiteral("lineas_data"), lines);
    const QByteArray bytes = QJsonDocument(big).toJson(QJsonDocument::Indented);
    QVERIFY(writeRaw(path, previous));
    QVERIFY(writeRaw(backupPath, olderBackup));

    g_faultStep = step;
    g_faultPath = inBackup ? backupPath : path;
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // The child saves and is killed at the chosen step, as a crash or a power cut would.
        detail::setReplaceStepHook(&killAtStep);
        writeProjectFileAtomic(path, snapshotOf(bytes));
        ::_exit(3); // reached only when the kill did not happen
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), SIGKILL);

    QCOMPARE(readRaw(path), targetIsNew ? bytes : previous);
    QCOMPARE(readRaw(backupPath), backupRefreshed ? previous : olderBackup);
    const ProjectFileOpenResult open = openProjectFile(path);
    QVERIFY(open.ok);
    QVERIFY(!open.fromBackup);
    // A later save over whatever the crash left works and refreshes the backup.
    const QByteArray again = projectBytes(QStringLiteral("otra vez"));
    QVERIFY(writeProjectFileAtomic(path, snapshotOf(again)).ok);
    QCOMPARE(readRaw(path), again);
    QCOMPARE(readRaw(backupPath), targetIsNew ? bytes : previous);
}

void TestProjectFileStore::olderSnapshotNeverReplacesNewer()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.cvx"));
    const std::uint64_t older = nextProjectSnapshotSequence();
    const std::uint64_t newer = nextProjectSnapshotSequence();
    QVERIFY(newer > older);
    const QByteArray newBytes = projectBytes(QStringLiteral("nuevo"));
    QVERIFY(writeProjectFileAtomic(path, ProjectFileSnapshot{newBytes, newer}).ok);
    const ProjectFileWriteResult late =
        writeProjectFileAtomic(path, ProjectFileSnapshot{projectBytes(QStringLiteral("viejo")), older});
    QVERIFY(!late.ok);
    QVERIFY(late.superseded);
    QCOMPARE(readRaw(path), newBytes);
    // The same path written through another spelling is the same file.
    const QString other = dir.path() + QStringLiteral("/./p.cvx");
    QVERIFY(writeProjectFileAtomic(other, ProjectFileSnapshot{projectBytes(QStringLiteral("viejo")), older}).superseded);
}

void TestProjectFileStore::failedFolderSyncStillOrdersSnapshots()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.cvx"));
    const ProjectFileSnapshot older = snapshotOf(projectBytes(QStringLiteral("viejo")));
    const ProjectFileSnapshot newer = snapshotOf(projectBytes(QStringLiteral("nuevo")));
    g_faultStep = detail::ReplaceStep::FolderSynced;
    g_faultPath = path;
    {
        HookGuard guard(&failAtStep);
        const ProjectFileWriteResult r = writeProjectFileAtomic(path, newer);
        QVERIFY(!r.ok);
        QVERIFY(r.message.contains(QStringLiteral("Vuelva a guardar")));
    }
    // The newer bytes are under the name; the older snapshot must not replace them.
    QCOMPARE(readRaw(path), newer.bytes);
    QVERIFY(writeProjectFileAtomic(path, older).superseded);
    QCOMPARE(readRaw(path), newer.bytes);
}

void TestProjectFileStore::everyEntryPointOrdersBySnapshotTime()
{
    // A snapshot made first and written last, through each way of writing bytes made earlier.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.cvx"));
    Project older;
    older.ruta_dxf_original = QStringLiteral("viejo.dxf");
    Project newer;
    newer.ruta_dxf_original = QStringLiteral("nuevo.dxf");

    const ProjectFileSnapshot early = older.fileSnapshot(path);
    const ProjectFileSnapshot earlyBytes = snapshotOf(projectBytes(QStringLiteral("viejo")));
    QVERIFY(newer.saveToJson(path));
    const QByteArray saved = readRaw(path);
    QVERIFY(saved.contains("nuevo.dxf"));

    ProjectFileWriteResult r;
    QVERIFY(!Project::writeJsonBytesAtomic(path, early, &r));
    QVERIFY(r.superseded);
    QVERIFY(!writeProjectFileAtomic(path, early).ok);
    QVERIFY(writeProjectFileAtomic(path, earlyBytes).superseded);
    QCOMPARE(readRaw(path), saved);
    // A snapshot without a sequence is refused, not written as if it were new.
    const ProjectFileWriteResult untimed =
        writeProjectFileAtomic(path, ProjectFileSnapshot{projectBytes(QStringLiteral("x")), 0});
    QVERIFY(!untimed.ok);
    QVERIFY(!untimed.message.isEmpty());
    QCOMPARE(readRaw(path), saved);
    // A snapshot taken after the save is written.
    QVERIFY(older.saveToJson(path));
    QVERIFY(readRaw(path).contains("viejo.dxf"));
}

void TestProjectFileStore::saveThroughLinkWritesItsTarget_data()
{
    QTest::addColumn<QStringList>("links"); // each link's text, the last one names the file
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("relative") << QStringList{QStringLiteral("real/p.cvx")} << true;
    QTest::newRow("absolute") << QStringList{QStringLiteral("@/real/p.cvx")} << true;
    QTest::newRow("chain") << QStringList{QStringLiteral("eslabon"), QStringLiteral("real/p.cvx")}
                           << true;
    QTest::newRow("dangling") << QStringList{QStringLiteral("real/p.cvx")} << false;
}

void TestProjectFileStore::saveThroughLinkWritesItsTarget()
{
    QFETCH(QStringList, links);
    QFETCH(bool, targetExists);
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("real"))));
    const QString target = dir.filePath(QStringLiteral("real/p.cvx"));
    const QString link = dir.filePath(QStringLiteral("enlace.cvx"));
    const QByteArray previous = projectBytes(QStringLiteral("anterior"));
    if (targetExists)
        QVERIFY(writeRaw(target, previous));
    // The link chain: enlace.cvx -> links[0] -> links[1] ...
    QString from = link;
    for (QString text : links) {
        text.replace(QLatin1Char('@'), dir.path());
        QVERIFY(QFile::link(text, from) || ::symlink(QFile::encodeName(text).constData(),
                                                     QFile::encodeName(from).constData()) == 0);
        from = QFileInfo(text).isAbsolute() ? text : dir.filePath(text);
    }

    const QByteArray bytes = projectBytes(QStringLiteral("nuevo"));
    const ProjectFileWriteResult r = writeProjectFileAtomic(link, snapshotOf(bytes));
    QVERIFY2(r.ok, qPrintable(r.message));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readRaw(target), bytes);
    QCOMPARE(readRaw(link), bytes);
    QCOMPARE(r.backupWritten, targetExists);
    QCOMPARE(QFile::exists(target + QStringLiteral(".bak")), targetExists);
    if (targetExists)
        QCOMPARE(readRaw(target + QStringLiteral(".bak")), previous);
    QVERIFY(!QFileInfo::exists(link + QStringLiteral(".bak")));
    QVERIFY(entriesLike(dir.path(), QStringLiteral(".cvx_save_*")).isEmpty());
    // The project saves the same way.
    Project p;
    p.ruta_dxf_original = QStringLiteral("por el enlace.dxf");
    QVERIFY(p.saveToJson(link));
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(readRaw(target).contains("por el enlace.dxf"));
    // Opened through the link, a damaged file falls back to the backup beside the target and
    // is repaired there; the link stays.
    QVERIFY(writeRaw(target, QByteArray("{roto")));
    const ProjectFileOpenResult open = openProjectFile(link);
    QVERIFY2(open.ok, qPrintable(open.message));
    QVERIFY(open.fromBackup);
    QVERIFY(open.mainFileRestored);
    QVERIFY(open.setAsidePath.startsWith(target + QStringLiteral(".corrupt-")));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readRaw(target), bytes);
}

void TestProjectFileStore::saveThroughLinkLoopIsRefused()
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.cvx"));
    const QString b = dir.filePath(QStringLiteral("b.cvx"));
    QVERIFY(QFile::link(QStringLiteral("b.cvx"), a));
    QVERIFY(QFile::link(QStringLiteral("a.cvx"), b));
    const ProjectFileWriteResult r =
        writeProjectFileAtomic(a, snapshotOf(projectBytes(QStringLiteral("x"))));
    QVERIFY(!r.ok);
    QVERIFY(r.message.contains(QStringLiteral("enlaces")));
    QVERIFY(QFileInfo(a).isSymLink());
    QVERIFY(QFileInfo(b).isSymLink());
    QCOMPARE(entriesLike(dir.path(), QStringLiteral("*")).size(), 2);
}

void TestProjectFileStore::failedSaveCreatesNothing_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = projectBytes(QStringLiteral("x"));
    QTest::newRow("trailing_slash") << QStringLiteral("nueva/") << good;
    QTest::newRow("trailing_slash_deep") << QStringLiteral("nueva/a/b/") << good;
    QTest::newRow("dot_dot_name") << QStringLiteral("nueva/a/..") << good;
    QTest::newRow("not_a_project") << QStringLiteral("nueva/a/p.cvx") << QByteArray("[]");
}

void TestProjectFileStore::failedSaveCreatesNothing()
{
    QFETCH(QString, relativePath);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const ProjectFileWriteResult r =
        writeProjectFileAtomic(dir.path() + QLatin1Char('/') + relativePath, snapshotOf(bytes));
    QVERIFY(!r.ok);
    QVERIFY(!r.message.isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                        QDir::NoDotAndDotDot),
             QStringList());
}

void TestProjectFileStore::concurrentSavesInstallTheNewestSnapshot()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.cvx"));
    constexpr int kWriters = 6;
    std::vector<std::uint64_t> sequences;
    std::vector<QByteArray> payloads;
    for (int i = 0; i < kWriters; ++i) {
        sequences.push_back(nextProjectSnapshotSequence());
        payloads.push_back(projectBytes(QStringLiteral("instantánea %1").arg(i)));
    }
    std::vector<ProjectFileWriteResult> results(kWriters);
    std::vector<std::thread> threads;
    // Start them newest first so that older snapshots tend to arrive late.
    for (int i = kWriters - 1; i >= 0; --i)
        threads.emplace_back([&, i] {
            results[size_t(i)] =
                writeProjectFileAtomic(
                    path, ProjectFileSnapshot{payloads[size_t(i)], sequences[size_t(i)]});
        });
    for (auto& t : threads)
        t.join();
    QCOMPARE(readRaw(path), payloads.back());
    QVERIFY(results.back().ok);
    for (const auto& r : results)
        QVERIFY(r.ok || r.superseded);
    QVERIFY(entriesLike(dir.path(), QStringLiteral(".cvx_save_*")).isEmpty());
}

void TestProjectFileStore::openGoodFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.cvx"));
    QVERIFY(writeRaw(path, projectBytes(QStringLiteral("bueno"))));
    const ProjectFileOpenResult r = openProjectFile(path);
    QVERIFY(r.ok);
    QVERIFY(!r.fromBackup);
    QVERIFY(r.message.isEmpty());
    QCOMPARE(r.root.value(QStringLiteral("ruta_dxf_original")).toString(), QStringLiteral("bueno"));
}

void TestProjectFileStore::openMissingFileFromBackup()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.cvx"));
    const QByteArray backup = projectBytes(QStringLiteral("respaldo"));
    QVERIFY(writeRaw(path + QStringLiteral(".bak"), backup));
    const ProjectFileOpenResult r = openProjectFile(path);
    QVERIFY(r.ok);
    QVERIFY(r.fromBackup);
    QVERIFY(r.mainFileRestored);
    QVERIFY(r.setAsidePath.isEmpty());
    QVERIFY(!r.message.isEmpty());
    QCOMPARE(readRaw(path), backup);
    QVERIFY(entriesLike(dir.path(), QStringLiteral("p.cvx.corrupt-*")).isEmpty());
}

void TestProjectFileStore::openDamagedFileSetsItAside()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.cvx"));
    const QByteArray damaged("{\"capas\": [ {\"nombre\": \"0\"");
    const QByteArray backup = projectBytes(QStringLiteral("respaldo"));
    QVERIFY(writeRaw(path, damaged));
    QVERIFY(writeRaw(path + QStringLiteral(".bak"), backup));
    const QDateTime before = QDateTime::currentDateTime();
    const ProjectFileOpenResult r = openProjectFile(path);
    QVERIFY(r.ok);
    QVERIFY(r.fromBackup);
    QVERIFY(r.mainFileRestored);
    QCOMPARE(r.root.value(QStringLiteral("ruta_dxf_original")).toString(),
             QStringLiteral("respaldo"));
    QVERIFY(r.message.contains(QDir::toNativeSeparators(r.setAsidePath)));
    QCOMPARE(readRaw(r.setAsidePath), damaged);
    QCOMPARE(readRaw(path), backup);
    const QString stamp = r.setAsidePath.mid(path.size() + int(qstrlen(".corrupt-")));
    const QDateTime when = QDateTime::fromString(stamp, QStringLiteral("yyyyMMdd-HHmmss"));
    QVERIFY2(when.isValid(), qPrintable(stamp));
    QVERIFY(qAbs(when.secsTo(before)) <= 2);
}

void TestProjectFileStore::openDamagedFilePicksAnotherFreeName()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.cvx"));
    const QByteArray damaged("no es un proyecto");
    QVERIFY(writeRaw(path, damaged));
    QVERIFY(writeRaw(path + QStringLiteral(".bak"), projectBytes(QStringLiteral("r"))));
    // Occupy the set-aside names of this second and the next ones.
    const QDateTime now = QDateTime::currentDateTime();
    QStringList occupied;
    for (int s = 0; s < 3; ++s) {
        const QString name = path + QStringLiteral(".corrupt-") +
                             now.addSecs(s).toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QVERIFY(writeRaw(name, QByteArray("ocupado")));
        occupied << name;
    }
    const ProjectFileOpenResult r = openProjectFile(path);
    QVERIFY(r.ok);
    QVERIFY(r.fromBackup);
    QVERIFY(!r.setAsidePath.isEmpty());
    QVERIFY(!occupied.contains(r.setAsidePath));
    QVERIFY(r.setAsidePath.endsWith(QStringLiteral("-2")));
    QCOMPARE(readRaw(r.setAsidePath), damaged);
    for (const QString& name : occupied)
        QCOMPARE(readRaw(name), QByteArray("ocupado"));
}

void TestProjectFileStore::openDamagedFileThatCannotBeSetAsideIsNotReplaced()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.cvx"));
    const QByteArray damaged("{\"capas\": [");
    const QByteArray backup = projectBytes(QStringLiteral("r"));
    QVERIFY(writeRaw(path, damaged));
    QVERIFY(writeRaw(path + QStringLiteral(".bak"), backup));
    // Every name the damaged file could be set aside under, for this second and the next two.
    const QDateTime now = QDateTime::currentDateTime();
    for (int s = 0; s < 3; ++s) {
        const QString base = path + QStringLiteral(".corrupt-") +
                             now.addSecs(s).toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QVERIFY(writeRaw(base, QByteArray("x")));
        for (int i = 2; i <= 100; ++i)
            QVERIFY(writeRaw(base + QStringLiteral("-%1").arg(i), QByteArray("x")));
    }
    QTest::ignoreMessage(QtWarningMsg,
                         "Se abrió el respaldo; se conserva el archivo principal deteriorado");
    const ProjectFileOpenResult r = openProjectFile(path);
    QVERIFY(r.ok);
    QVERIFY(r.fromBackup);
    QVERIFY(r.setAsidePath.isEmpty());
    QVERIFY(!r.mainFileRestored);
    QCOMPARE(r.warnings.size(), 1);
    QCOMPARE(readRaw(path), damaged);
    QCOMPARE(r.root.value(QStringLiteral("ruta_dxf_original")).toString(), QStringLiteral("r"));
}

void TestProjectFileStore::openUnreadableFileFailsAndMovesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.cvx"));
    QVERIFY(QDir().mkpath(path));
    QVERIFY(writeRaw(path + QStringLiteral(".bak"), projectBytes(QStringLiteral("r"))));
    const ProjectFileOpenResult r = openProjectFile(path);
    QVERIFY(!r.ok);
    QVERIFY(!r.fromBackup);
    QVERIFY(!r.message.isEmpty());
    QVERIFY(QFileInfo(path).isDir());
    QVERIFY(entriesLike(dir.path(), QStringLiteral("p.cvx.corrupt-*")).isEmpty());
}

void TestProjectFileStore::openFailsWhenBackupIsBadToo()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.cvx"));
    QVERIFY(writeRaw(path, QByteArray("{}")));
    QVERIFY(writeRaw(path + QStringLiteral(".bak"), QByteArray("[]")));
    const ProjectFileOpenResult r = openProjectFile(path);
    QVERIFY(!r.ok);
    QVERIFY(!r.message.isEmpty());
    QCOMPARE(readRaw(path), QByteArray("{}"));
    QCOMPARE(readRaw(path + QStringLiteral(".bak")), QByteArray("[]"));
    QVERIFY(entriesLike(dir.path(), QStringLiteral("p.cvx.corrupt-*")).isEmpty());
}

void TestProjectFileStore::openDuringSaveSeesTheSavedFile()
{
    // A damaged file being replaced by a save while it is opened: the open waits for the save
    // and opens its content, instead of setting the freshly saved file aside as damaged.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.cvx"));
    QVERIFY(writeRaw(path, QByteArray("{\"capas\": [")));
    QVERIFY(writeRaw(path + QStringLiteral(".bak"), projectBytes(QStringLiteral("respaldo"))));
    const QByteArray bytes = projectBytes(QStringLiteral("guardado"));
    g_faultPath = path;
    g_locksTaken = 0;
    HookGuard guard(&holdBeforeRename);
    ProjectFileWriteResult saved;
    std::thread save([&] { saved = writeProjectFileAtomic(path, snapshotOf(bytes)); });
    g_saveHeld.acquire();
    ProjectFileOpenResult opened;
    std::thread open([&] { opened = openProjectFile(path); });
    save.join();
    open.join();
    QVERIFY(saved.ok);
    QVERIFY(opened.ok);
    QVERIFY(!opened.fromBackup);
    QCOMPARE(opened.root.value(QStringLiteral("ruta_dxf_original")).toString(),
             QStringLiteral("guardado"));
    QCOMPARE(readRaw(path), bytes);
    QVERIFY(entriesLike(dir.path(), QStringLiteral("p.cvx.corrupt-*")).isEmpty());
}

void TestProjectFileStore::pipeUnderTheProjectNameIsNeverWaitedOn()
{
    // Opening a pipe for reading waits for a writer; the open and the save must refuse it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.cvx"));
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    QVERIFY(writeRaw(path + QStringLiteral(".bak"), projectBytes(QStringLiteral("r"))));
    const ProjectFileOpenResult open = openProjectFile(path);
    QVERIFY(!open.ok);
    QVERIFY(!open.message.isEmpty());
    const ProjectFileWriteResult save =
        writeProjectFileAtomic(path, snapshotOf(projectBytes(QStringLiteral("x"))));
    QVERIFY(!save.ok);
    QVERIFY(!save.message.isEmpty());
    QVERIFY(QFileInfo(path).exists() && !QFileInfo(path).isFile());
    QVERIFY(entriesLike(dir.path(), QStringLiteral("p.cvx.corrupt-*")).isEmpty());
}

void TestProjectFileStore::openWhoseRestoreFailsKeepsTheBackup()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.cvx"));
    const QByteArray damaged("{\"capas\": [");
    const QByteArray backup = projectBytes(QStringLiteral("respaldo"));
    QVERIFY(writeRaw(path, damaged));
    QVERIFY(writeRaw(path + QStringLiteral(".bak"), backup));
    g_faultStep = detail::ReplaceStep::TemporaryWritten;
    g_faultPath = path;
    ProjectFileOpenResult r;
    {
        HookGuard guard(&failAtStep);
        QTest::ignoreMessage(QtWarningMsg,
                             "No se pudo restituir el archivo principal; se conserva el respaldo");
        r = openProjectFile(path);
    }
    QVERIFY(r.ok);
    QVERIFY(r.fromBackup);
    QVERIFY(!r.mainFileRestored);
    QCOMPARE(r.warnings,
             QStringList{QStringLiteral(
                 "No se pudo restituir el archivo principal; se conserva el respaldo")});
    QCOMPARE(r.root.value(QStringLiteral("ruta_dxf_original")).toString(),
             QStringLiteral("respaldo"));
    QCOMPARE(readRaw(r.setAsidePath), damaged);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(readRaw(path + QStringLiteral(".bak")), backup);
    QVERIFY(entriesLike(dir.path(), QStringLiteral(".cvx_save_*")).isEmpty());
    // The next save puts the project back under its name and leaves the backup alone.
    const QByteArray bytes = projectBytes(QStringLiteral("nuevo"));
    QVERIFY(writeProjectFileAtomic(path, snapshotOf(bytes)).ok);
    QCOMPARE(readRaw(path), bytes);
    QCOMPARE(readRaw(path + QStringLiteral(".bak")), backup);
}

QTEST_GUILESS_MAIN(TestProjectFileStore)
#include "tst_projectfilestore.moc"
