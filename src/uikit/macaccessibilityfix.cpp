#include "uikit/macaccessibilityfix.h"

#include "core/guithread.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>
#include <QVersionNumber>

namespace Corva::Ui {

int installMacAccessibilityOwnershipFix()
{
    if (!isGuiThread())
        return 2;
    const QVersionNumber version = QVersionNumber::fromString(QString::fromLatin1(qVersion()));
    const bool cocoa = QGuiApplication::platformName() == QLatin1String("cocoa");
    if (!cocoa || version.majorVersion() != 6 || version.minorVersion() != 11)
        return 0;
    // The method replacement needs the Objective-C class runtime of the Cocoa plug-in,
    // which this build does not link; report the class as not matching.
    return 2;
}

} // namespace Corva::Ui
