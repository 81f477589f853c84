#pragma once

#include <QString>
#include <QStringList>

namespace Corva {

// The one spelling of a font source path: the canonical path (links resolved) when it exists,
// else the nearest existing ancestor's canonical path followed by the missing components, so
// two spellings of one folder compare equal and a folder not created yet keeps a stable name.
QString normalizedFontSourcePath(const QString& path);

// AutoCAD font folders under the given roots: "AutoCAD*" bundles ("*.app") directly in a root,
// or "AutoCAD*.app" inside an "AutoCAD*" folder, each contributing
// "<bundle>/Contents/Resources/Fonts" when that is a folder. May hold one folder twice.
QStringList autocadFontFolders(const QStringList& roots);

// The roots the program looks in: "/Applications", "/Applications/Autodesk", "~/Applications".
QStringList autocadApplicationRoots();

} // namespace Corva
