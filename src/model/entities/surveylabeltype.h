#pragma once

#include <QString>
#include <QStringList>

namespace Corva {

// Survey point label types: "numero_punto", "descripcion", "ambos", "csv:<column>", or a
// composite "parts:<atom>|<atom>|..." of those.

// The trimmed type begins with "parts:", ignoring case.
bool isCompositeSurveyLabelType(const QString& labelType);
// The atoms of a composite type, trimmed, empty ones dropped; empty for any other type.
QStringList compositeSurveyLabelAtoms(const QString& labelType);

} // namespace Corva
