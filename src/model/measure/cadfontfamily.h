#pragma once

#include <QString>

namespace Corva {

// The token a CAD font name reduces to: trimmed, backslashes read as slashes, the last path
// component without its last extension (a leading dot is kept), trimmed, lower case
// ("C:\Fonts\MyFont.SHX" -> "myfont"). `isShx`, when given, receives whether that last
// component ends with ".shx", any case.
QString cadFontToken(const QString& name, bool* isShx = nullptr);

// The family a CAD font name or font file name ("romans.shx", "arialbd.ttf", "Arial") is drawn
// with: known CAD shape fonts and Windows font files map to their families; any other name
// gives its own base name (case kept), or "Arial" when `assumeShx` is set, the name is an SHX
// file or nothing is left. Never empty, no state; the font manager calls it with its lock held,
// so it never calls back into the manager. On Linux the Windows families resolve further
// through fontconfig's metric-compatible aliases.
QString cadResolvedFontFamily(const QString& family, bool assumeShx);

} // namespace Corva
