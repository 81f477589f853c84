#include "model/lot/vertexcirclefill.h"

#include "model/file/jsonfieldreaders.h"

namespace Corva {

QJsonObject VertexCircleFill::toJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("solid"), solid);
    if (color.isValid())
        json.insert(QStringLiteral("color"), FileRead::colorText(color));
    return json;
}

VertexCircleFill VertexCircleFill::fromJson(const QJsonObject& json)
{
    VertexCircleFill fill;
    fill.solid = json.value(QStringLiteral("solid")).toBool(false);
    const QString name = json.value(QStringLiteral("color")).toString().trimmed();
    if (!name.isEmpty()) {
        const QColor c(name);
        if (c.isValid())
            fill.color = c;
    }
    return fill;
}

} // namespace Corva
