#pragma once

#include "cad/text/cadfont.h"
#include "cad/text/shxfont.h"
#include "model/measure/cadfontfamily.h" // cadFontToken

#include <QString>
#include <QStringList>

namespace Corva {

// True when a text style's font file names (or may name) an SHX stroke font: empty, ending in
// ".shx" in any case, or without any extension.
bool cadFontFileIsStrokeFont(const QString& name);


namespace Shx {

// The marks a CadFont carries for its SHX files: registry ids of the main and big font.
inline constexpr CadFont::Tag MainFontTag("CVsx");
inline constexpr CadFont::Tag BigFontTag("CVsb");

// Absolute path of a usable SHX file for a style's font file name, or empty. Searched in
// CORVANTIS_SHX_DIRS (folders separated by ":", without subfolders), the font manager's
// inventory, then the SHX folders of other CAD programs (with subfolders). Results, negative
// ones too, are memorised until the font manager's generation changes.
QString resolveFontFile(const QString& name);

// Folders of other CAD programs holding SHX fonts (a setting plus CORVANTIS_AUTOCAD_FONT_DIRS).
QStringList autocadFontDirectories();

quint32 registryId(const QString& path);
QString registryPath(quint32 id);

void tagFont(CadFont& font, const QString& mainPath, const QString& bigPath);
FontPtr taggedFont(const CadFont& font);
FontPtr taggedBigFont(const CadFont& font);

// Resolves both files and marks the font; true when the main SHX file was found. A style whose
// file cannot be found leaves the font unmarked and is drawn with its outline family.
bool applyStyleFontFile(CadFont& font, const QString& fontFile, const QString& bigFontFile);

namespace detail {
QString findInDirectories(const QStringList& folders, const QString& fileName, bool recursive);
} // namespace detail

} // namespace Shx
} // namespace Corva
