#pragma once

#include <QString>

#include <functional>

class QProcess;

namespace Corva {

using ProcessWaitHook = std::function<bool(QProcess&, int, const QString&)>;

// The process-wide hook every wait for a child process goes through; empty until one
// is installed (the UI installs its responsive wait at start-up).
ProcessWaitHook& processWaitHookRef();

// Set by the hook when a wait ended because the user cancelled; per thread. Cleared by
// waitForProcessFinished before every wait.
bool& processWaitCancelledRef();

// The one entry point for waiting on a child process: clears the calling thread's
// cancellation flag, then asks the installed hook, or blocks in
// QProcess::waitForFinished without one. After a false result the process may still be
// running; the caller ends it, and may read the cancellation flag to tell a user's
// cancellation from a timeout.
bool waitForProcessFinished(QProcess& process, int timeoutMs, const QString& label);

} // namespace Corva
