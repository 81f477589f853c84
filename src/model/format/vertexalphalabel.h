#pragma once

#include <QString>

namespace Corva {

// "A" for n <= 0; otherwise letter (n - 1) mod 26 of A..Z, followed, for n above 26, by
// (n - 1) div 26 in decimal (27 gives "A1").
QString vertexAlphaLabel(int n);

} // namespace Corva
