#pragma once

#include <cstdint>
#include <string>

namespace Corva {

// True while the drawing being decoded on this thread is older than R2000 (R13 and R14):
// thickness and extrusion then have their long forms. The R13-R2000 parser sets it for the
// time of its parse and restores the value it found (DwgLegacyFlagScope).
bool& dwgLegacyR14Flag();

class DwgLegacyFlagScope
{
public:
    explicit DwgLegacyFlagScope(bool legacy) : m_previous(dwgLegacyR14Flag())
    {
        dwgLegacyR14Flag() = legacy;
    }
    ~DwgLegacyFlagScope() { dwgLegacyR14Flag() = m_previous; }
    DwgLegacyFlagScope(const DwgLegacyFlagScope&) = delete;
    DwgLegacyFlagScope& operator=(const DwgLegacyFlagScope&) = delete;

private:
    bool m_previous;
};

// Cursor over DWG bit-coded data the caller owns. Bits come most significant first. Reading
// past the end yields zero bits and never moves the position beyond the end, so truncated or
// forged data decodes to zeros and the callers judge what they got.
struct BitReader
{
    struct Handle
    {
        uint8_t code = 0;
        uint8_t counter = 0;
        uint64_t value = 0;
    };

    const uint8_t* data = nullptr;
    uint64_t size = 0;   // bytes
    uint64_t bitPos = 0; // next bit to read; callers may seek

    BitReader() = default;
    BitReader(const uint8_t* d, uint64_t n, uint64_t startBit = 0) : data(d), size(n), bitPos(startBit) {}

    uint64_t bitSize() const { return size * 8; }
    uint64_t bitsLeft() const { return bitPos < size * 8 ? size * 8 - bitPos : 0; }
    bool atEnd() const { return bitPos >= size * 8; }

    inline int readB()
    {
        if (bitPos >= size * 8)
            return 0;
        const int bit = (data[bitPos >> 3] >> (7 - (bitPos & 7))) & 1;
        ++bitPos;
        return bit;
    }
    inline int readBB()
    {
        const int hi = readB();
        return (hi << 1) | readB();
    }
    // R2007+ "3B": up to three bits, stopping at the first zero.
    int read3B();

    uint8_t readRC();
    uint16_t readRS();
    uint32_t readRL();
    uint64_t readRLL();
    double readRD();
    int16_t readBS();
    uint32_t readBL();
    uint64_t readBLL();
    double readBD();
    double readDD(double defaultValue);
    double readBT();
    void readBE(double& x, double& y, double& z);
    int16_t readBOT();
    int32_t readMC();
    uint32_t readUMC();
    uint32_t readMS();
    std::string readTV();
    std::string readTU();
    Handle readHandle();

private:
    uint64_t readBitsSlow(int width);
};

// Absolute handle of a handle reference read from the stream of the object whose handle is `base`.
uint64_t resolveHandleAbsolute(const BitReader::Handle& handle, uint64_t base);

// Appends one UTF-16 unit as UTF-8 (surrogates each on their own, as the DWG string stream
// holds them unpaired in damaged files).
void appendUtf16UnitAsUtf8(std::string& out, uint16_t unit);

} // namespace Corva
