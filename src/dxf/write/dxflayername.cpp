#include "dxf/write/dxflayername.h"

#include <QRegularExpression>

namespace Corva {

QString normalizedDxfLayerName(QString name)
{
    // Compiled once per process (function-local statics initialise thread-safely).
    static const QRegularExpression blockDependentLayerMarkerRx(QStringLiteral("\\$0\\$"));
    static const QRegularExpression invalidLayerCharsRx(
        QStringLiteral("[<>/\\\\\":;?*|=,`\\r\\n]"));
    static const QRegularExpression repeatedWhitespaceRx(QStringLiteral("\\s+"));
    name = name.trimmed();
    name.replace(blockDependentLayerMarkerRx, QStringLiteral(" - "));
    name.replace(invalidLayerCharsRx, QStringLiteral(" "));
    name.replace(repeatedWhitespaceRx, QStringLiteral(" "));
    name = name.trimmed();
    if (name.isEmpty())
        return QStringLiteral("Default");
    return name;
}

} // namespace Corva

QString normalizedLayerName(QString name)
{
    return Corva::normalizedDxfLayerName(std::move(name));
}
