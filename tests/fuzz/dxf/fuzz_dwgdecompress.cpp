// Both DWG decompressors over arbitrary input; the first three bytes give the output size.
#include "dxf/dwg/dwgdecompress.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const size_t outSize = (static_cast<size_t>(data[0]) | (static_cast<size_t>(data[1]) << 8)
                            | (static_cast<size_t>(data[2] & 0x0F) << 16));
    const uint8_t* in = data + 3;
    const size_t inSize = size - 3;
    const std::vector<uint8_t> a = Corva::DwgDecompressor::decompress(in, inSize, outSize);
    if (a.size() != outSize)
        __builtin_trap();
    std::vector<uint8_t> b(outSize + 1, 0xEE);
    Corva::DwgR21Codec::decompress21(in, b.data(), inSize, outSize);
    if (b[outSize] != 0xEE) // never a byte past the destination
        __builtin_trap();
    return 0;
}
