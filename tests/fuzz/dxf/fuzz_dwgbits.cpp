// Every DWG bit-coded read over arbitrary bytes: the first bytes choose the reads, the rest is
// the stream. Nothing may read outside the buffer or loop.
#include "dxf/dwg/dwgbitreader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t ops = data[0] % 64;
    if (ops + 1 > size)
        return 0;
    const uint8_t* program = data + 1;
    Corva::BitReader r(data + 1 + ops, size - 1 - ops);
    Corva::DwgLegacyFlagScope legacy((data[0] & 0x40) != 0);
    double x, y, z;
    for (int round = 0; round < 4; ++round) {
        for (size_t i = 0; i < ops; ++i) {
            switch (program[i] % 20) {
            case 0: r.readB(); break;
            case 1: r.readBB(); break;
            case 2: r.readRC(); break;
            case 3: r.readRS(); break;
            case 4: r.readRL(); break;
            case 5: r.readRD(); break;
            case 6: r.readBS(); break;
            case 7: r.readBL(); break;
            case 8: r.readBD(); break;
            case 9: r.readDD(1.5); break;
            case 10: r.readBT(); break;
            case 11: r.readBE(x, y, z); break;
            case 12: r.readBOT(); break;
            case 13: r.readMC(); break;
            case 14: r.readUMC(); break;
            case 15: r.readMS(); break;
            case 16: r.readTV(); break;
            case 17: r.readTU(); break;
            case 18: Corva::resolveHandleAbsolute(r.readHandle(), 0x1234); break;
            default: r.readBLL(); break;
            }
            if (r.bitPos > r.bitSize())
                __builtin_trap();
        }
    }
    return 0;
}
