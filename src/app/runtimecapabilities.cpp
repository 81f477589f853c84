#include "app/runtimecapabilities.h"

#include <QMutex>
#include <QMutexLocker>

namespace Corva {

namespace {

QMutex& mutex()
{
    static QMutex m;
    return m;
}

QString& requested()
{
    static QString value = QStringLiteral("auto");
    return value;
}

} // namespace

void RuntimeCapabilities::setRequestedCanvasBackend(const QString& backend)
{
    const QString v = backend.trimmed().toLower();
    QMutexLocker lock(&mutex());
    requested() = (v == QLatin1String("opengl") || v == QLatin1String("software-opengl"))
                      ? v
                      : QStringLiteral("auto");
}

QString RuntimeCapabilities::requestedCanvasBackend()
{
    QMutexLocker lock(&mutex());
    return requested();
}

QString RuntimeCapabilities::canvasDescription()
{
    return requestedCanvasBackend() == QLatin1String("software-opengl")
               ? QStringLiteral("QPainter sobre QOpenGLWidget (software OpenGL solicitado)")
               : QStringLiteral("QPainter sobre QOpenGLWidget (inicializando runtime OpenGL)");
}

} // namespace Corva
