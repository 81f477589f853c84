#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

namespace Corva {

// Largest log kept at start-up; a bigger one is moved to "<log>.1" first.
inline constexpr qint64 kLogRotateBytes = 5 * 1024 * 1024;

// Sets up "corvantis.log" in the "logs" folder of the per-user data location and routes
// every Qt message there and to standard error. Call once on the GUI thread, after the
// application object exists. Without a writable location or an openable file the program
// simply runs without a log file.
void installAppLogging();

// Fatal signals and uncaught exceptions leave a banner and a backtrace in the log.
void installCrashHandler();

// The log in use, empty when logging is not active.
QString appLogFilePath();

// Writes a zero-terminated text to the log descriptor (when open) and to standard error
// with plain write() calls; safe inside a signal handler.
void writeRaw(const char* text);

// One log line: "yyyy-MM-dd HH:mm:ss.zzz [LEVEL] message\n" with five-character levels.
QString formatLogLine(const QDateTime& when, QtMsgType type, const QString& message);

// Moves an existing log larger than kLogRotateBytes to "<path>.1", replacing an older
// generation. Returns true when it rotated; a failed rename leaves the log where it was.
bool rotateLogIfLarge(const QString& logPath);

} // namespace Corva
