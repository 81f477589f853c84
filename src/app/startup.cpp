#include "app/startup.h"

#include <QCoreApplication>
#include <QMainWindow>

namespace Corva {

void applyApplicationIdentity()
{
    QCoreApplication::setApplicationName(QString::fromUtf8(kApplicationName));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(kApplicationVersion));
    QCoreApplication::setOrganizationName(QString::fromUtf8(kOrganizationName));
}

std::unique_ptr<QMainWindow> createMainWindow()
{
    auto window = std::make_unique<QMainWindow>();
    window->setWindowTitle(
        QStringLiteral("Corvantis Pro %1").arg(QString::fromUtf8(kApplicationVersion)));
    return window;
}

} // namespace Corva
