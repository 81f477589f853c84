#pragma once

#include <QList>
#include <QString>

// Block (manzana) names and proportion lists as the urban-layout panel and engine show them.
namespace Corva {

// The values joined by ":", each in the shortest form with 6 significant digits.
QString lotizacionProportionsToText(const QList<double>& proportions);
// Splits at runs of ":", ";", ",", "/" and white space, drops "%" signs, reads each part with
// a decimal point and keeps finite values above 0; at most the first 500.
QList<double> lotizacionProportionsFromText(const QString& text);

// The name without a leading manzana word ("Manzana A" → "A", "MZ. 12" → "12", "mz.B" → "B");
// a lone "Mz" or a word that only begins so ("Manzanares") stays.
QString lotizacionBlockIdentifier(const QString& name);
// The user's block prefix, one space and the identifier ("Mz. B"); the identifier alone without
// a prefix; the trimmed name when the identifier is empty.
QString lotizacionBlockDisplayName(const QString& name, const QString& prefix);

} // namespace Corva
