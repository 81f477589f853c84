#pragma once

#include <QCoreApplication>
#include <QThread>

namespace Corva {

// Qt 6.4 has no QThread::isMainThread; this is the one stand-in every area uses: true when an
// application object exists and the caller runs on its thread.
inline bool isGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace Corva
