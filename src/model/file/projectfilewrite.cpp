#include "model/file/projectfilewrite.h"

#include "model/file/restorableproject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <functional>
#include <memory>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Corva {

namespace {

std::atomic<std::uint64_t> g_snapshotSequence{0};
std::atomic<detail::ReplaceStepHook> g_replaceStepHook{nullptr};

bool stepAllowed(detail::ReplaceStep step, const QString& path)
{
    const detail::ReplaceStepHook hook = g_replaceStepHook.load(std::memory_order_acquire);
    return hook == nullptr || hook(step, path);
}

QString errnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// The permission bits a new file gets: 0666 less the process's umask. The umask is read from
// /proc instead of umask(2), whose set-and-restore would race with other threads.
mode_t defaultNewFileMode()
{
    static const mode_t mode = [] {
        mode_t mask = 022;
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> lines = status.readAll().split('\n');
            for (const QByteArray& line : lines) {
                if (line.startsWith("Umask:")) {
                    bool ok = false;
                    const uint m = line.mid(6).trimmed().toUInt(&ok, 8);
                    if (ok)
                        mask = mode_t(m & 0777);
                    break;
                }
            }
        }
        return mode_t(0666 & ~mask);
    }();
    return mode;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(std::min<qsizetype>(left, 1 << 30)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

bool readBack(int fd, qsizetype expected, QByteArray* out)
{
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return false;
    out->resize(expected);
    qsizetype got = 0;
    while (got < expected) {
        const ssize_t n = ::read(fd, out->data() + got, size_t(expected - got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            break;
        got += n;
    }
    // Anything beyond what was written would also be a fault.
    char extra = 0;
    ssize_t more;
    do {
        more = ::read(fd, &extra, 1);
    } while (more < 0 && errno == EINTR);
    return got == expected && more == 0;
}

// Syncs a folder so that a rename in it survives a power cut. File systems that cannot sync
// a folder say EINVAL; that is no failure of this save.
bool syncFolder(const QString& folder, int* err)
{
    const int dfd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) {
        *err = errno;
        return false;
    }
    const int rc = ::fsync(dfd);
    const int syncErr = errno;
    ::close(dfd);
    if (rc != 0 && syncErr != EINVAL) {
        *err = syncErr;
        return false;
    }
    return true;
}

// The folders mkpath is about to create, removed again (deepest first, and only while empty)
// unless the save succeeded: a failed save leaves nothing behind.
class CreatedFolders
{
public:
    explicit CreatedFolders(const QString& folder)
    {
        QString f = QDir::cleanPath(folder);
        while (!QFileInfo::exists(f)) {
            m_folders.append(f);
            const QString parent = QFileInfo(f).absolutePath();
            if (parent == f)
                break;
            f = parent;
        }
    }
    ~CreatedFolders()
    {
        if (m_keep)
            return;
        for (const QString& f : std::as_const(m_folders))
            QDir().rmdir(f);
    }
    CreatedFolders(const CreatedFolders&) = delete;
    CreatedFolders& operator=(const CreatedFolders&) = delete;
    void keep() { m_keep = true; }

private:
    QStringList m_folders; // deepest first
    bool m_keep = false;
};

// A temporary file in the target's folder that removes itself unless it was renamed away.
class TemporaryInFolder
{
public:
    explicit TemporaryInFolder(const QString& folder)
    {
        QByteArray tmpl = QFile::encodeName(folder + QStringLiteral("/.cvx_save_XXXXXX"));
        m_fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
        if (m_fd >= 0)
            m_name = tmpl;
        else
            m_error = errno;
    }
    ~TemporaryInFolder()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_name.isEmpty())
            ::unlink(m_name.constData());
    }
    TemporaryInFolder(const TemporaryInFolder&) = delete;
    TemporaryInFolder& operator=(const TemporaryInFolder&) = delete;

    int fd() const { return m_fd; }
    int error() const { return m_error; }
    const QByteArray& name() const { return m_name; }
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }
    // After a successful rename the name belongs to the target.
    void release() { m_name.clear(); }

private:
    int m_fd = -1;
    int m_error = 0;
    QByteArray m_name;
};

enum class Verify { None, Restorable };

// The common path of the project file and its backup: temporary file, write, sync, read back,
// permissions, rename, folder sync.
// renamed, when given, tells whether the target got the new bytes (also when the folder sync
// after the rename failed).
bool writeThroughTemporary(const QString& requestedPath, const QByteArray& bytes, Verify verify,
                           QString* error, const std::function<bool(QString*)>& beforeRename = {},
                           int permissionBits = -1, bool* renamed = nullptr)
{
    const QString path = detail::resolveSaveTarget(requestedPath, error);
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    CreatedFolders createdFolders(folder);
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("No se pudo crear la carpeta «%1».")
                     .arg(QDir::toNativeSeparators(folder));
        return false;
    }
    TemporaryInFolder tmp(folder);
    if (tmp.fd() < 0) {
        *error = QStringLiteral("No se pudo crear un archivo temporal en «%1»: %2.")
                     .arg(QDir::toNativeSeparators(folder), errnoText(tmp.error()));
        return false;
    }
    if (!stepAllowed(detail::ReplaceStep::TemporaryCreated, path)) {
        *error = QStringLiteral("No se pudo crear un archivo temporal en «%1».")
                     .arg(QDir::toNativeSeparators(folder));
        return false;
    }
    // Permissions first, so that the sync below covers them too.
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    struct stat st;
    const mode_t mode = permissionBits >= 0                    ? mode_t(permissionBits & 07777)
                        : ::stat(target.constData(), &st) == 0 ? mode_t(st.st_mode & 07777)
                                                               : defaultNewFileMode();
    if (::fchmod(tmp.fd(), mode) != 0) {
        *error = QStringLiteral("No se pudieron fijar los permisos del archivo: %1.")
                     .arg(errnoText(errno));
        return false;
    }
    if (!writeAll(tmp.fd(), bytes) || ::fsync(tmp.fd()) != 0 ||
        !stepAllowed(detail::ReplaceStep::TemporaryWritten, path)) {
        *error =
            QStringLiteral("No se pudo escribir el archivo temporal: %1.").arg(errnoText(errno));
        return false;
    }
    QByteArray back;
    if (!readBack(tmp.fd(), bytes.size(), &back) || back != bytes ||
        !stepAllowed(detail::ReplaceStep::ReadBack, path)) {
        *error = QStringLiteral("El archivo temporal no se pudo volver a leer íntegro.");
        return false;
    }
    if (verify == Verify::Restorable) {
        QString problem;
        if (readRestorableProject(back, &problem).isEmpty()) {
            *error =
                QStringLiteral("El contenido a guardar no es un proyecto válido: %1").arg(problem);
            return false;
        }
    }
    if (!tmp.close()) {
        *error = QStringLiteral("No se pudo cerrar el archivo temporal: %1.").arg(errnoText(errno));
        return false;
    }
    if (beforeRename && !beforeRename(error))
        return false;
    if (!stepAllowed(detail::ReplaceStep::BeforeRename, path)) {
        *error = QStringLiteral("No se pudo reemplazar «%1».")
                     .arg(QDir::toNativeSeparators(info.absoluteFilePath()));
        return false;
    }
    if (::rename(tmp.name().constData(), target.constData()) != 0) {
        *error = QStringLiteral("No se pudo reemplazar «%1»: %2.")
                     .arg(QDir::toNativeSeparators(info.absoluteFilePath()), errnoText(errno));
        return false;
    }
    tmp.release();
    createdFolders.keep();
    if (renamed)
        *renamed = true;
    stepAllowed(detail::ReplaceStep::Renamed, path);
    int syncErr = 0;
    if (!syncFolder(folder, &syncErr) ||
        !stepAllowed(detail::ReplaceStep::FolderSynced, path)) {
        *error = QStringLiteral("Se escribió «%1», pero no se pudo asegurar el cambio en el disco "
                                "(%2); podría perderse si el equipo se apaga. Vuelva a guardar.")
                     .arg(QDir::toNativeSeparators(info.absoluteFilePath()),
                          errnoText(syncErr != 0 ? syncErr : EIO));
        return false;
    }
    return true;
}

} // namespace

namespace detail {

struct ProjectFilePathLock::State
{
    QMutex mutex;
    std::uint64_t installed = 0;
};

namespace {

QMutex g_registryMutex;

// One state per file for the life of the process; a handful of files are saved per session.
QHash<QString, std::shared_ptr<ProjectFilePathLock::State>>& registry()
{
    static QHash<QString, std::shared_ptr<ProjectFilePathLock::State>> map;
    return map;
}

QString lockKey(const QString& path)
{
    // The file by its folder's canonical path, so that spellings through "..", "." or a
    // linked folder name the same file, also before the file itself exists; a link to the
    // file is the file.
    QString ignored;
    const QString target = resolveSaveTarget(path, &ignored);
    const QFileInfo info(target.isEmpty() ? path : target);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    const QString base = folder.isEmpty() ? QDir::cleanPath(info.absolutePath()) : folder;
    return base + QLatin1Char('/') + info.fileName();
}

} // namespace

ProjectFilePathLock::ProjectFilePathLock(const QString& path)
{
    std::shared_ptr<State> state;
    {
        QMutexLocker locker(&g_registryMutex);
        auto& slot = registry()[lockKey(path)];
        if (!slot)
            slot = std::make_shared<State>();
        state = slot;
    }
    // The registry keeps the state alive for the rest of the process.
    m_state = state.get();
    stepAllowed(ReplaceStep::Locking, path);
    m_state->mutex.lock();
}

ProjectFilePathLock::~ProjectFilePathLock()
{
    m_state->mutex.unlock();
}

std::uint64_t ProjectFilePathLock::installedSequence() const
{
    return m_state->installed;
}

void ProjectFilePathLock::setInstalledSequence(std::uint64_t sequence)
{
    m_state->installed = sequence;
}

QString resolveSaveTarget(const QString& path, QString* error)
{
    const auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        return QString();
    };
    const QString shown = QDir::toNativeSeparators(path);
    const auto namesNoFile = [](const QString& p) {
        const QString name = QFileInfo(p).fileName();
        return p.endsWith(QLatin1Char('/')) || name.isEmpty() || name == QLatin1String(".") ||
               name == QLatin1String("..");
    };
    if (namesNoFile(path))
        return fail(QStringLiteral("«%1» no es un nombre de archivo.").arg(shown));
    // Linux gives up after 40 links; so does this.
    constexpr int kMaxLinks = 40;
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        const QByteArray name = QFile::encodeName(current);
        struct stat st;
        if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        QByteArray link(4096, '\0');
        const ssize_t n = ::readlink(name.constData(), link.data(), size_t(link.size()));
        if (n < 0 || n >= link.size()) {
            return fail(QStringLiteral("No se pudo leer el enlace «%1»: %2.")
                            .arg(QDir::toNativeSeparators(current),
                                 errnoText(n < 0 ? errno : ENAMETOOLONG)));
        }
        link.resize(n);
        const QString next = QFile::decodeName(link);
        if (namesNoFile(next)) {
            return fail(QStringLiteral("El enlace «%1» no apunta a un archivo.")
                            .arg(QDir::toNativeSeparators(current)));
        }
        current = QDir::isRelativePath(next)
                      ? QFileInfo(QFileInfo(current).absolutePath() + QLatin1Char('/') + next)
                            .absoluteFilePath()
                      : QFileInfo(next).absoluteFilePath();
    }
    return fail(QStringLiteral("«%1» pasa por demasiados enlaces simbólicos.").arg(shown));
}

bool replaceFileAtomically(const QString& path, const QByteArray& bytes, QString* error,
                           int permissionBits)
{
    QString ignored;
    return writeThroughTemporary(path, bytes, Verify::None, error ? error : &ignored, {},
                                 permissionBits);
}

void setReplaceStepHook(ReplaceStepHook hook)
{
    g_replaceStepHook.store(hook, std::memory_order_release);
}

} // namespace detail

std::uint64_t nextProjectSnapshotSequence()
{
    return g_snapshotSequence.fetch_add(1, std::memory_order_relaxed) + 1;
}

ProjectFileSnapshot takeProjectFileSnapshot(const std::function<QByteArray()>& makeBytes)
{
    ProjectFileSnapshot snapshot;
    snapshot.sequence = nextProjectSnapshotSequence();
    if (makeBytes)
        snapshot.bytes = makeBytes();
    return snapshot;
}

ProjectFileWriteResult writeProjectFileAtomic(const QString& path,
                                              const ProjectFileSnapshot& snapshot)
{
    ProjectFileWriteResult result;
    if (path.trimmed().isEmpty()) {
        result.message = QStringLiteral("No se indicó el archivo del proyecto.");
        return result;
    }
    if (snapshot.sequence == 0) {
        result.message = QStringLiteral(
            "No se guardó el proyecto: la copia a guardar no indica cuándo se tomó.");
        return result;
    }
    QString error;
    // A link stays a link: the file it points at is saved, and its backup sits beside it.
    const QString target = detail::resolveSaveTarget(path, &error);
    if (target.isEmpty()) {
        result.message = error;
        return result;
    }

    detail::ProjectFilePathLock lock(target);
    if (snapshot.sequence < lock.installedSequence()) {
        result.superseded = true;
        result.message = QStringLiteral(
            "No se guardó una copia anterior del proyecto: ya se había guardado una más reciente.");
        return result;
    }

    // The backup is refreshed only after the new bytes have been written, synced and read back
    // as a restorable document, and only from a target that was itself a good document.
    const auto backUpTarget = [&](QString* error) {
        const ProjectFileBytes old = readProjectFileBytes(target);
        if (old.status == ProjectFileBytes::Status::Unreadable) {
            // Replacing a file we cannot read could destroy the only good copy.
            *error = old.message;
            return false;
        }
        if (old.status == ProjectFileBytes::Status::Ok &&
            !readRestorableProject(old.bytes).isEmpty()) {
            // The backup is as private as the file it copies.
            struct stat st;
            const int mode = ::stat(QFile::encodeName(target).constData(), &st) == 0
                                 ? int(st.st_mode & 07777)
                                 : -1;
            QString backupError;
            if (!detail::replaceFileAtomically(target + QStringLiteral(".bak"), old.bytes,
                                               &backupError, mode)) {
                *error = QStringLiteral("No se pudo actualizar la copia de respaldo: %1")
                             .arg(backupError);
                return false;
            }
            result.backupWritten = true;
        }
        return true;
    };

    bool renamed = false;
    const bool written = writeThroughTemporary(target, snapshot.bytes, Verify::Restorable, &error,
                                               backUpTarget, -1, &renamed);
    // Bytes that reached the name are installed, even when their folder sync failed: an older
    // snapshot must not replace them.
    if (renamed)
        lock.setInstalledSequence(snapshot.sequence);
    if (!written) {
        result.message = error;
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace Corva
