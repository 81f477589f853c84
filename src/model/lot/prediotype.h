#pragma once

#include <QString>

namespace Corva {

// Agricultural or rural property: the trimmed type starts, ignoring case, with "A", "Rús",
// "Rus" or "Rur". Every other type, and an empty one, is urban.
bool isRuralPredioType(const QString& tipoPredio);

// A block (manzana) trimmed and upper-cased; "S/M" (sin manzana) when blank.
QString normalizedManzanaToken(const QString& manzana);

// Two blocks are the same when their tokens are equal ignoring case; two blank blocks are both
// "S/M".
bool manzanaTokensEqual(const QString& a, const QString& b);

} // namespace Corva
