#pragma once

#include <QRgb>

#include <array>

namespace Corva {

// The program's 256-entry ACI palette (index -> 0xRRGGBB), shared by the CAD readers, the DXF
// writers and the painters so that file, screen and sheet agree.
extern const std::array<QRgb, 256> kAciColorTable;

} // namespace Corva
