#include "uikit/processwait.h"

#include <QProcess>

namespace Corva {

ProcessWaitHook& processWaitHookRef()
{
    static ProcessWaitHook hook;
    return hook;
}

bool& processWaitCancelledRef()
{
    thread_local bool cancelled = false;
    return cancelled;
}

bool waitForProcessFinished(QProcess& process, int timeoutMs, const QString& label)
{
    processWaitCancelledRef() = false;
    const ProcessWaitHook& hook = processWaitHookRef();
    if (hook)
        return hook(process, timeoutMs, label);
    return process.waitForFinished(timeoutMs);
}

} // namespace Corva
