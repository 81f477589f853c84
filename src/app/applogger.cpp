#include "app/applogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Corva {

namespace {

QString& logPathStorage()
{
    static QString path;
    return path;
}

QFile* g_logFile = nullptr;
volatile int g_rawFd = -1;
QtMessageHandler g_previousHandler = nullptr;
// True when the handler we replaced is Qt's own default one. That handler prints to
// standard error as well, so forwarding to it would print every message twice.
bool g_previousIsQtDefault = false;

QMutex& logMutex()
{
    static QMutex mutex;
    return mutex;
}

const char* levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "DEBUG";
    case QtWarningMsg:
        return "WARN ";
    case QtCriticalMsg:
        return "ERROR";
    case QtFatalMsg:
        return "FATAL";
    case QtInfoMsg:
        return "INFO ";
    }
    return "?????";
}

void writeAll(int fd, const char* data, size_t size)
{
    // Bounded: every round either writes at least one byte or gives up.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0) {
            return;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    QMutexLocker locker(&logMutex());
    const QByteArray line = formatLogLine(QDateTime::currentDateTime(), type, message).toUtf8();
    if (g_logFile) {
        g_logFile->write(line);
        g_logFile->flush();
    }
    writeAll(STDERR_FILENO, line.constData(), static_cast<size_t>(line.size()));
    if (g_previousHandler && !g_previousIsQtDefault) {
        g_previousHandler(type, context, message);
    }
    if (type == QtFatalMsg) {
        std::abort();
    }
}

const char* signalText(int sig)
{
    switch (sig) {
    case SIGSEGV:
        return "SIGSEGV (segfault)\n";
    case SIGABRT:
        return "SIGABRT (abort)\n";
    case SIGBUS:
        return "SIGBUS\n";
    case SIGFPE:
        return "SIGFPE\n";
    case SIGILL:
        return "SIGILL\n";
    default:
        return "signal\n";
    }
}

void crashSignalHandler(int sig)
{
    writeRaw("\n==== CORVANTIS CRASH ====\n");
    writeRaw("se\xc3\xb1"
             "al: ");
    writeRaw(signalText(sig));
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    if (g_rawFd >= 0) {
        ::backtrace_symbols_fd(frames, count, g_rawFd);
    }
    ::backtrace_symbols_fd(frames, count, STDERR_FILENO);
    writeRaw("==== FIN CRASH ====\n");
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void terminateHandler()
{
    writeRaw("\n==== CORVANTIS std::terminate (excepci\xc3\xb3n no capturada) ====\n");
    std::abort();
}

} // namespace

QString formatLogLine(const QDateTime& when, QtMsgType type, const QString& message)
{
    return QStringLiteral("%1 [%2] %3\n")
        .arg(when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
             QLatin1String(levelName(type)), message);
}

bool rotateLogIfLarge(const QString& logPath)
{
    const QFileInfo info(logPath);
    if (!info.exists() || info.size() <= kLogRotateBytes) {
        return false;
    }
    const QString older = logPath + QStringLiteral(".1");
    QFile::remove(older);
    return QFile::rename(logPath, older);
}

void installAppLogging()
{
    // A second installation would chain the handler to itself and deadlock on the mutex.
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dataDir.isEmpty()) {
        return;
    }
    const QString logDir = dataDir + QStringLiteral("/logs");
    QDir().mkpath(logDir);
    const QString path = logDir + QStringLiteral("/corvantis.log");
    rotateLogIfLarge(path);

    // The log can hold paths, names and project details: readable by its owner only.
    auto* file = new QFile(path);
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text, ownerOnly)) {
        delete file;
        logPathStorage().clear();
        return;
    }
    file->setPermissions(ownerOnly);
    g_logFile = file;
    logPathStorage() = path;
    g_rawFd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC,
                     S_IRUSR | S_IWUSR);

    // Installing the null handler hands back the one in place; a second call then hands
    // back Qt's default, which tells us whether anyone had replaced it.
    const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    const QtMessageHandler qtDefault = qInstallMessageHandler(nullptr);
    g_previousHandler = previous;
    g_previousIsQtDefault = (previous == qtDefault);
    qInstallMessageHandler(messageHandler);

    qInfo().noquote() << QStringLiteral("==== Corvantis iniciado %1 ====")
                             .arg(QDateTime::currentDateTime().toString(Qt::ISODate));
}

void installCrashHandler()
{
    std::set_terminate(terminateHandler);
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
        ::signal(sig, crashSignalHandler);
    }
}

QString appLogFilePath()
{
    return logPathStorage();
}

void writeRaw(const char* text)
{
    if (!text) {
        return;
    }
    const size_t size = std::strlen(text);
    if (g_rawFd >= 0) {
        writeAll(g_rawFd, text, size);
    }
    writeAll(STDERR_FILENO, text, size);
}

} // namespace Corva
