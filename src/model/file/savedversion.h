#pragma once

#include <QString>

#include <optional>

namespace Corva {

// The format version of the project file and the rule that orders version texts.
//
// A version text is major[.minor[.anything]]: parts separated by full stops, major and minor
// decimal 32-bit integers, a missing minor counting as 0 and further parts ignored. A text that
// does not parse is neither newer nor older than anything.
struct SavedVersion
{
    int major = 0;
    int minor = 0;

    static std::optional<SavedVersion> parse(const QString& text);
};

// The version every save writes: "1.10".
QString currentProjectFileVersion();

// True when version text a is newer than version text b; false when either does not parse.
bool savedVersionTextIsNewer(const QString& a, const QString& b);

} // namespace Corva
