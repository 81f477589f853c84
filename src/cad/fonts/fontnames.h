#pragma once

#include <QString>

namespace Corva {

// Font names and font file names are compared in this folded form: surrounding white space
// removed, then Unicode case folding ("Arial ", "ARIAL" and "arial" are one name).
QString foldFontName(const QString& name);

// The token a CAD font name reduces to: trimmed, backslashes read as slashes, the last path
// component, without its last extension (a leading dot is kept), trimmed, lower case.
// `isShx` (when given) says whether that last component ends with ".shx", any case.
QString cadFontToken(const QString& name, bool* isShx = nullptr);

// The family a CAD font name or font file name ("romans.shx", "arialbd.ttf", "Arial") is drawn
// with. Known CAD and Windows file names map to their families; any other name gives its own
// base name, or "Arial" when `strict` is set or the name is an SHX file. Never empty, no state,
// never calls into the font manager (which calls it with its lock held).
QString cadResolvedFontFamily(const QString& name, bool strict);

} // namespace Corva
