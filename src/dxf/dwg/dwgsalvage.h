#pragma once

#include "dxf/dwg/dwgrecords.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Corva {

// Salvage of damaged objects: plausibility of strings and the best readable text or table name
// in an object's raw bytes. Every scan is one linear pass over the bytes: each maximal run of
// printable bytes, and each maximal run of UTF-16 units with a zero high byte, is offered once.

bool isReasonableTextString(const std::string& s);
// Score of a text candidate; -1e9 when it is not plausible.
int64_t scoreTextCandidate(const std::string& candidate, bool r2007);
std::string findBestTextCandidateInBuffer(const uint8_t* data, size_t size, bool allowLineBreaks);

// Trims the candidate and keeps it as the best name when it scores strictly higher.
void scoreTableNameCandidate(std::string& candidate, int64_t& bestScore, std::string& bestName);
std::string findBestTableNameCandidateInBuffer(const uint8_t* data, size_t size);

// A layer's colour coded as a 24-bit little-endian value followed by a marker byte (0xC2 true
// colour, 0xC3 colour index up to 255), searched from start - 3 while the 7-byte window ends by
// start + 24. On a find, also the layer-off bits of the bytes before it and, when wanted and
// `lineweightAt` lies inside, the lineweight. Outputs are untouched when nothing is found.
struct DwgLayerColorScan
{
    int32_t colorIndex = 7;
    int32_t trueColor = 0;
    bool hasTrueColor = false;
    bool layerOff = false;
    int32_t lineweight = -3;
};
bool scanLayerColorMarker(const uint8_t* data, size_t size, int64_t start, size_t lineweightAt, bool wantLineweight,
                          DwgLayerColorScan& out);

// A LINE read at a given bit offset of raw data: start as three BD, end as three DD defaulting
// to the start (ddEnd) or three BD; true when plausible.
bool tryExtractLineAtBitOffset(const uint8_t* data, size_t size, uint64_t bitOffset, bool ddEnd, LineEntity& out);

// The first axis-aligned rectangle coded as RD x0, RD y0 and three DD corners, read from bit 0 of
// some byte of `data` (coordinates of magnitude 1 to 1e8, sides at least 1): a last resort for a
// drawing in which no polyline decoded. One pass over the byte offsets, eight reads each.
bool extract2DDPolylineFromByteAlignedBuffer(const uint8_t* data, size_t size, LWPolyline& out,
                                             size_t* offsetFound = nullptr);

} // namespace Corva
