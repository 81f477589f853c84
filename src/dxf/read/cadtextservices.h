#pragma once

#include <QString>

// The few CAD text services the DXF reader needs, in one place: they forward to the CAD text
// subsystem's shared implementations.
namespace Corva::NativeDxfReader::TextServices {

// Plain text of a string with CAD codes: "\P" a line feed, "\~" a space, stacked fractions
// as their text, formatting codes and toggles removed (MTEXT escapes too when `mtext`).
QString plainTextFromCadCodes(const QString& text, bool mtext);
// True when the trimmed file name is empty, ends with ".shx" (any case) or has no dot.
bool fontFileIsStrokeFont(const QString& fontFile);
// A CAD font token (style name, face or file name) as a system font family; never empty.
QString resolvedFontFamily(const QString& name, bool isShx);

} // namespace Corva::NativeDxfReader::TextServices
