#pragma once

#include <QString>
#include <QStringList>

namespace Corva::CadFontServices {

// The few things the CAD text engine asks of the font manager, in one place, so the engine
// does not depend on how the manager keeps its inventory.

// The font manager's generation: caches of faces, layouts and resolved SHX files empty
// themselves when it differs from the value they were filled under. Never 0.
quint64 generation();
// Raises the generation (fonts registered, sources or substitutions changed).
void fontsChanged();

// Font files of the font manager's inventory, ordered by path.
QStringList inventoryFiles();

// Folders of other CAD programs whose SHX fonts are searched (with their subfolders): the
// "SHX folders of other programs" setting followed by the folders in CORVANTIS_AUTOCAD_FONT_DIRS
// (separated by ":"), existing folders only, each once.
QStringList cadProgramFontFolders();
void setCadProgramFontFolders(const QStringList& folders);

// The family the font manager draws a requested family with.
QString resolvedFamily(const QString& family);

} // namespace Corva::CadFontServices
