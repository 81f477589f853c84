#pragma once

#include <QString>

namespace Corva {

// The readable text of an MTEXT string: paragraph breaks become line breaks, escaped characters
// are kept, \U+XXXX escapes and %%c/%%d/%%p become their characters, stacked fractions read
// "a/b", and formatting codes and grouping braces are removed.
QString dwgMTextPlainText(const QString& raw);

} // namespace Corva
