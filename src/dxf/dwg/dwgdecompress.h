#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Corva {

// The 2004 compression of DWG pages (literal runs and back-references, end opcode 0x11).
// Bounded by both buffers: it never reads past the input nor writes past the output, length
// extensions are summed in 64 bits and every run is clipped to what is left, so a forged stream
// can at worst stop early. Work is linear in input plus output.
struct DwgDecompressor
{
    // Exactly outSize bytes, zero where the stream produced nothing.
    static std::vector<uint8_t> decompress(const uint8_t* in, size_t inSize, size_t outSize);
    // Decodes into out[0, outSize); returns the furthest byte produced.
    static size_t decompressInto(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize);
};

// The 2007 compression (literal runs in the format's byte orders, back-references). Bytes
// missing from the source read as zero; nothing is written past the destination.
struct DwgR21Codec
{
    static bool decompress21(const uint8_t* src, uint8_t* dst, size_t srcSize, size_t dstSize);
};

} // namespace Corva
