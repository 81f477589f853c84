#include "model/entities/surveylabeltype.h"

namespace Corva {

namespace {
const QLatin1String kPartsPrefix("parts:");
}

bool isCompositeSurveyLabelType(const QString& labelType)
{
    return labelType.trimmed().startsWith(kPartsPrefix, Qt::CaseInsensitive);
}

QStringList compositeSurveyLabelAtoms(const QString& labelType)
{
    QStringList atoms;
    if (!isCompositeSurveyLabelType(labelType))
        return atoms;
    for (const QString& piece : labelType.trimmed().mid(kPartsPrefix.size()).split(QLatin1Char('|'))) {
        const QString atom = piece.trimmed();
        if (!atom.isEmpty())
            atoms.append(atom);
    }
    return atoms;
}

} // namespace Corva
