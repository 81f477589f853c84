#pragma once

#include <QCoreApplication>
#include <QThread>

namespace Corva::Ui {

// Qt 6.4 has no QThread::isMainThread: true when an application object exists and the
// caller runs on its thread.
inline bool isGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace Corva::Ui
