#pragma once

#include <QString>
#include <QStringList>

class QProcess;

namespace Corva {

// Installs the responsive wait into the process-wait hook slot, replacing any earlier
// hook. On the GUI thread a wait keeps the event loop turning, shows the running file
// in the active sheet (or a compact sheet of its own) and lets the user cancel; on
// other threads it is the plain blocking wait.
void installUiProcessWaitHook();

// The hook itself: true when the process finished and the user did not cancel; false on
// timeout, cancellation or a process that failed to start. Never stops the process.
bool uiProcessWait(QProcess& process, int timeoutMs, const QString& label);

// The argument of a child process worth showing to the user: the first absolute path
// of an existing file that is not a script, program or exchange file and does not lie
// in the temporary folder. Empty when there is none.
QString shownProcessFile(const QStringList& arguments);

} // namespace Corva
