#include "geo/localcalibrationtypes.h"

namespace Corva {

QString localCalibrationPointRoleId(LocalCalibrationPointRole role)
{
    switch (role) {
    case LocalCalibrationPointRole::Check:
        return QStringLiteral("check");
    case LocalCalibrationPointRole::Excluded:
        return QStringLiteral("excluded");
    case LocalCalibrationPointRole::Control:
        break;
    }
    return QStringLiteral("control");
}

LocalCalibrationPointRole localCalibrationPointRoleFromId(const QString& text,
                                                          LocalCalibrationPointRole fallback)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("control") || t == QLatin1String("gcp") || t == QLatin1String("ajuste"))
        return LocalCalibrationPointRole::Control;
    if (t == QLatin1String("check") || t == QLatin1String("checkpoint") ||
        t == QLatin1String("comprobacion") || t == QStringLiteral("comprobación"))
        return LocalCalibrationPointRole::Check;
    if (t == QLatin1String("excluded") || t == QLatin1String("exclude") ||
        t == QLatin1String("excluir") || t == QLatin1String("omitido"))
        return LocalCalibrationPointRole::Excluded;
    return fallback;
}

QString localCalibrationVerticalModelId(LocalCalibrationVerticalModel model)
{
    switch (model) {
    case LocalCalibrationVerticalModel::None:
        return QStringLiteral("none");
    case LocalCalibrationVerticalModel::Automatic:
        return QStringLiteral("automatic");
    case LocalCalibrationVerticalModel::InclinedPlane:
        return QStringLiteral("inclined_plane");
    case LocalCalibrationVerticalModel::Offset:
        break;
    }
    return QStringLiteral("offset");
}

LocalCalibrationVerticalModel
localCalibrationVerticalModelFromId(const QString& text, LocalCalibrationVerticalModel fallback)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("none") || t == QLatin1String("ninguno") ||
        t == QLatin1String("sin_ajuste"))
        return LocalCalibrationVerticalModel::None;
    if (t == QLatin1String("automatic") || t == QLatin1String("auto") ||
        t == QLatin1String("automatico") || t == QStringLiteral("automático"))
        return LocalCalibrationVerticalModel::Automatic;
    if (t == QLatin1String("offset") || t == QLatin1String("desplazamiento"))
        return LocalCalibrationVerticalModel::Offset;
    if (t == QLatin1String("inclined_plane") || t == QLatin1String("plane") ||
        t == QLatin1String("plano_inclinado"))
        return LocalCalibrationVerticalModel::InclinedPlane;
    return fallback;
}

} // namespace Corva
