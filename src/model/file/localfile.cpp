#include "model/file/localfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Corva {

namespace {

QString nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Moves a file to a new name only when nothing has that name; never replaces anything.
bool moveWithoutReplacing(const QString& from, const QString& to)
{
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without the no-replace rename: a hard link fails when the name exists.
    if (::link(a.constData(), b.constData()) != 0)
        return false;
    if (::unlink(a.constData()) != 0) {
        ::unlink(b.constData());
        return false;
    }
    return true;
}

} // namespace

QString setDamagedFileAside(const QString& path)
{
    const QString base = path + QStringLiteral(".corrupt-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    constexpr int kMaxAttempts = 100;
    for (int i = 1; i <= kMaxAttempts; ++i) {
        const QString candidate = i == 1 ? base : base + QStringLiteral("-%1").arg(i);
        if (moveWithoutReplacing(path, candidate))
            return candidate;
        if (errno != EEXIST && errno != ENOTEMPTY)
            return {};
    }
    return {};
}

RegularFileBytes readRegularFileBytes(const QString& path, qint64 maxBytes)
{
    RegularFileBytes result;
    const QByteArray name = QFile::encodeName(path);
    // Non-blocking, so that a pipe or a device under the name is refused below instead of
    // waiting for a writer forever; regular files ignore the flag.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT) {
            result.status = RegularFileBytes::Status::Missing;
            result.message = QStringLiteral("No existe el archivo «%1».").arg(nativePath(path));
        } else {
            result.status = RegularFileBytes::Status::Unreadable;
            result.message = QStringLiteral("No se pudo abrir el archivo «%1»: %2.")
                                 .arg(nativePath(path), QString::fromLocal8Bit(std::strerror(err)));
        }
        return result;
    }
    result.status = RegularFileBytes::Status::Unreadable;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        result.message = QStringLiteral("«%1» no es un archivo.").arg(nativePath(path));
        ::close(fd);
        return result;
    }
    if (st.st_size > maxBytes) {
        result.message = QStringLiteral("El archivo «%1» es demasiado grande.")
                             .arg(nativePath(path));
        ::close(fd);
        return result;
    }
    // Read until the end, whatever the size said: the file may change while it is read, but
    // never beyond the limit.
    QByteArray bytes;
    bytes.resize(qsizetype(st.st_size));
    qsizetype got = 0;
    bool failed = false;
    int err = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (bytes.size() >= maxBytes) {
                char extra;
                const ssize_t n = ::read(fd, &extra, 1);
                if (n != 0) {
                    failed = true;
                    err = n < 0 ? errno : EFBIG;
                }
                break;
            }
            bytes.resize(std::min<qsizetype>(maxBytes,
                                             std::max<qsizetype>(4096, bytes.size() * 2)));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failed = true;
            err = errno;
            break;
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    if (failed) {
        result.message = QStringLiteral("No se pudo leer el archivo «%1»: %2.")
                             .arg(nativePath(path), QString::fromLocal8Bit(std::strerror(err)));
        return result;
    }
    bytes.resize(got);
    result.bytes = bytes;
    result.status = RegularFileBytes::Status::Ok;
    return result;
}

} // namespace Corva
