#pragma once

#include <QString>

namespace Corva {

// Letter case of neighbour (colindante) texts. Stored as an int; values other than these
// keep the letters as written.
enum class ColindantesTextCaseMode : int {
    AsWritten = 0,
    Upper = 1,
    Lower = 2,
    Title = 3,
};

// Collapses runs of white space to one blank, trims the ends and applies the letter case.
// Title case upper-cases a letter that follows a character without case (blank, digit,
// punctuation) and lower-cases the others: "de LA cruz" becomes "De La Cruz".
QString applyColindantesTextCase(const QString& text, ColindantesTextCaseMode mode);

} // namespace Corva
