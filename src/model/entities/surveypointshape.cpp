#include "model/entities/surveypointshape.h"

namespace Corva {

QStringList surveyPointShapeIds()
{
    return {QStringLiteral("punto"),
            QStringLiteral("cruz"),
            QStringLiteral("x"),
            QStringLiteral("tic"),
            QStringLiteral("asterisco"),
            QStringLiteral("circulo"),
            QStringLiteral("circulo_punto"),
            QStringLiteral("circulo_cruz"),
            QStringLiteral("circulo_x"),
            QStringLiteral("circulo_tic"),
            QStringLiteral("circulo_relleno"),
            QStringLiteral("cuadrado"),
            QStringLiteral("cuadrado_punto"),
            QStringLiteral("cuadrado_cruz"),
            QStringLiteral("cuadrado_x"),
            QStringLiteral("cuadrado_relleno"),
            QStringLiteral("mira"),
            QStringLiteral("triangulo"),
            QStringLiteral("diamante"),
            QStringLiteral("estrella")};
}

QString normalizeSurveyPointShapeId(const QString& shapeId)
{
    const QString s = shapeId.trimmed().toLower();
    if (!s.isEmpty() && surveyPointShapeIds().contains(s))
        return s;
    return QStringLiteral("x");
}

} // namespace Corva
