#pragma once

#include "dxf/dwg/dwgbitreader.h"
#include "dxf/dwg/dwgrecords.h"

#include <cstddef>
#include <cstdint>

namespace Corva {

// Whole-object scans for LINE, CIRCLE, TEXT and MTEXT objects whose field-by-field decoding gave
// an implausible record: every bit offset of the object's data (up to a fixed cap) is tried and
// the most plausible record wins, penalised by its distance outside the drawing's extent so far.
// The records are written only on success; their common fields keep their defaults (the caller
// copies layer, colour and handles from its own attempt). A readable text missing at an offset
// is salvaged from the object's bytes once per object, never once per offset.

bool isReasonableLineGeometry(const LineEntity& line);
bool isReasonableTextEntity(const TextEntity& text);
bool isReasonableMTextEntity(const MTextEntity& mtext);

bool extractLineFromBuffer(const uint8_t* data, size_t size, LineEntity& out, uint64_t& bitOffset,
                           const Bounds2D& bounds);
bool extractCircleFromBuffer(const uint8_t* data, size_t size, CircleEntity& out, uint64_t& bitOffset,
                             const Bounds2D& bounds);
bool extractTextFromBuffer(const uint8_t* data, size_t size, bool utf16, TextEntity& out, const Bounds2D& bounds);
bool extractMTextFromBuffer(const uint8_t* data, size_t size, bool utf16, bool r2007Layout, MTextEntity& out,
                            const Bounds2D& bounds);

// The R2000-layout fields of a LINE (z-is-zero bit, then RD/DD pairs) and of a TEXT (data flags
// through the width factor; returns the flags), shared by the object walk and the scans.
void readDwgR2000LinePoints(BitReader& r, LineEntity& line);
uint8_t readDwgR2000TextHead(BitReader& r, TextEntity& text);

// Number of bit offsets a scan of `size` bytes tries, for work budgets.
uint64_t dwgEntityScanOffsets(int type, size_t size);

} // namespace Corva
