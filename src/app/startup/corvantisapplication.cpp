#include "app/startup/corvantisapplication.h"

#include <QFile>
#include <QFileOpenEvent>
#include <QTimer>

#include <utility>

namespace Corva {

CorvantisApplication::CorvantisApplication(int& argc, char** argv) : QApplication(argc, argv) {}

CorvantisApplication::~CorvantisApplication() = default;

void CorvantisApplication::setMainWindow(QMainWindow* window)
{
    m_mainWindow = window;
    if (m_pendingOpenPath.isEmpty() || !m_mainWindow) {
        return;
    }
    const QString path = std::exchange(m_pendingOpenPath, QString());
    QPointer<QMainWindow> guarded(window);
    QTimer::singleShot(300, window, [guarded, path] {
        if (guarded) {
            QMetaObject::invokeMethod(guarded.data(), "openFile", Q_ARG(QString, path));
        }
    });
}

bool CorvantisApplication::event(QEvent* event)
{
    if (event->type() != QEvent::FileOpen) {
        return QApplication::event(event);
    }
    const QString path = static_cast<QFileOpenEvent*>(event)->file();
    if (!path.isEmpty() && QFile::exists(path)) {
        if (m_mainWindow) {
            QPointer<QMainWindow> guarded(m_mainWindow);
            QTimer::singleShot(0, m_mainWindow.data(), [guarded, path] {
                if (guarded) {
                    QMetaObject::invokeMethod(guarded.data(), "openFile", Q_ARG(QString, path));
                }
            });
        } else {
            m_pendingOpenPath = path;
        }
    }
    return true;
}

} // namespace Corva
