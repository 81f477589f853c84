#include "model/layers/layername.h"

#include <QCoreApplication>

namespace Corva {

QString defaultLayerLabel()
{
    return QCoreApplication::translate("Corva::Project", "Sin capa");
}

QString canonicalPhysicalLayerName(const QString& name)
{
    const QString t = name.trimmed();
    if (t.isEmpty() || t == u"0" || t.compare(defaultLayerLabel(), Qt::CaseInsensitive) == 0)
        return QStringLiteral("0");
    return t;
}

QString normalizedSemanticHostLayerName(const QString& name)
{
    const QString canonical = canonicalPhysicalLayerName(name);
    return canonical == u"0" ? defaultLayerLabel() : canonical;
}

} // namespace Corva
