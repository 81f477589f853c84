#pragma once

namespace Corva {

// The built-in datum kinds of a coordinate system. A datum label may name others.
enum class Datum : int {
    WGS84 = 0,
    PSAD56 = 1,
};

} // namespace Corva
