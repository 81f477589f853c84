#include "uikit/uiprocesswaithook.h"

#include "uikit/busytask.h"
#include "core/guithread.h"
#include "uikit/nestedstep.h"
#include "uikit/processwait.h"
#include "uikit/progresssheet.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QThread>

#include <optional>

namespace Corva {

namespace {

const QStringList& excludedSuffixes()
{
    static const QStringList suffixes = {
        QStringLiteral("py"),  QStringLiteral("pyc"),  QStringLiteral("exe"),
        QStringLiteral("bat"), QStringLiteral("cmd"),  QStringLiteral("sh"),
        QStringLiteral("scr"), QStringLiteral("json"), QStringLiteral("raw")};
    return suffixes;
}

// A process that could not be started is a failure, never a finished wait: its state is
// "not running" just like a process that already ended.
bool failedToStart(const QProcess& process)
{
    return process.error() == QProcess::FailedToStart;
}

} // namespace

QString shownProcessFile(const QStringList& arguments)
{
    const QString temp = QFileInfo(QDir::tempPath()).canonicalFilePath();
    for (const QString& argument : arguments) {
        if (argument.size() < 3 || argument.startsWith(QLatin1Char('-')))
            continue;
        const QFileInfo info(argument);
        if (!info.isAbsolute() || !info.exists() || !info.isFile())
            continue;
        if (excludedSuffixes().contains(info.suffix().toLower()))
            continue;
        if (!temp.isEmpty() && info.canonicalFilePath().startsWith(temp + QLatin1Char('/')))
            continue;
        return info.absoluteFilePath();
    }
    return {};
}

bool uiProcessWait(QProcess& process, int timeoutMs, const QString& label)
{
    if (!isGuiThread())
        return process.waitForFinished(timeoutMs);

    ProgressSheet* running = ProgressSheet::active();
    if (running && running->cancelRequested()) {
        const bool stillRunning = process.state() != QProcess::NotRunning;
        if (stillRunning)
            processWaitCancelledRef() = true;
        return !stillRunning && !failedToStart(process);
    }

    bool finished = false;
    bool cancelClicked = false;
    QMetaObject::Connection finishedConnection = QObject::connect(
        &process, &QProcess::finished, &process, [&finished]() { finished = true; },
        Qt::DirectConnection);
    if (process.state() == QProcess::NotRunning) {
        QObject::disconnect(finishedConnection);
        return !failedToStart(process);
    }

    QElapsedTimer elapsed;
    elapsed.start();
    const QString shownFile = shownProcessFile(process.arguments());
    const QString text =
        label.isEmpty() ? QCoreApplication::translate("Corva::ProgressSheet", "Procesando") : label;

    std::optional<NestedStep> nested;
    QPointer<ProgressSheet> compact;
    QPointer<ProgressSheet> inUse;
    if (running) {
        nested.emplace(running, nestedDetail(text, shownFile));
        inUse = running;
    } else {
        compact = createCompactSheet(nullptr, text, shownFile, true);
        inUse = compact;
    }
    QMetaObject::Connection cancelConnection = QObject::connect(
        inUse.data(), &ProgressSheet::cancelClicked, inUse.data(),
        [&cancelClicked]() { cancelClicked = true; }, Qt::DirectConnection);
    if (compact)
        compact->begin();

    ProgressSheet::waitUntil([&]() {
        return finished || cancelClicked || process.state() == QProcess::NotRunning ||
               (timeoutMs > 0 && elapsed.elapsed() >= timeoutMs);
    });

    bool result = finished || process.state() == QProcess::NotRunning;
    if (failedToStart(process))
        result = false;
    processWaitCancelledRef() = cancelClicked;

    QObject::disconnect(finishedConnection);
    QObject::disconnect(cancelConnection);
    if (compact) {
        if (cancelClicked)
            compact->finishCancelled();
        else
            compact->finishQuiet();
    }
    nested.reset();
    return result && !cancelClicked;
}

void installUiProcessWaitHook()
{
    processWaitHookRef() = &uiProcessWait;
}

} // namespace Corva
