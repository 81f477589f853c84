#pragma once

#include <QString>

namespace Corva {

class Lot;

// True when `ref` (trimmed, compared ignoring case) is one of the lot's references: "H:" with
// its handle, "ID:" with its lot id, "UUID:" with its uuid (each when set), or "OBJ:", "IDX:",
// "INDEX:" with `index`. Every alias is tried, so a reference made with "UUID:" still finds a
// lot that has since received a handle.
bool lotMatchesStableRefAliases(const Lot& lot, int index, const QString& ref);

} // namespace Corva
