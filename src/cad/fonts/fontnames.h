#pragma once

#include <QString>

namespace Corva {

// Font names and font file names are compared in this folded form: surrounding white space
// removed, then Unicode case folding ("Arial ", "ARIAL" and "arial" are one name).
QString foldFontName(const QString& name);

} // namespace Corva
