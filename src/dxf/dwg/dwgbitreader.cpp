#include "dxf/dwg/dwgbitreader.h"

#include <cstring>

namespace Corva {

bool& dwgLegacyR14Flag()
{
    thread_local bool legacy = false;
    return legacy;
}

uint64_t BitReader::readBitsSlow(int width)
{
    uint64_t v = 0;
    for (int i = 0; i < width; ++i)
        v = (v << 1) | static_cast<uint64_t>(readB());
    return v;
}

int BitReader::read3B()
{
    int v = 0;
    for (int i = 0; i < 3; ++i) {
        const int b = readB();
        v = (v << 1) | b;
        if (!b)
            break;
    }
    return v;
}

uint8_t BitReader::readRC()
{
    if (bitPos + 8 <= size * 8) {
        const uint64_t byte = bitPos >> 3;
        const int shift = static_cast<int>(bitPos & 7);
        uint8_t v;
        if (shift == 0) {
            v = data[byte];
        } else {
            const unsigned hi = static_cast<unsigned>(data[byte]) << shift;
            const unsigned lo = static_cast<unsigned>(data[byte + 1]) >> (8 - shift);
            v = static_cast<uint8_t>((hi | lo) & 0xFF);
        }
        bitPos += 8;
        return v;
    }
    return static_cast<uint8_t>(readBitsSlow(8));
}

uint16_t BitReader::readRS()
{
    const uint16_t lo = readRC();
    const uint16_t hi = readRC();
    return static_cast<uint16_t>(lo | (hi << 8));
}

uint32_t BitReader::readRL()
{
    const uint32_t lo = readRS();
    const uint32_t hi = readRS();
    return lo | (hi << 16);
}

uint64_t BitReader::readRLL()
{
    const uint64_t lo = readRL();
    const uint64_t hi = readRL();
    return lo | (hi << 32);
}

double BitReader::readRD()
{
    const uint64_t bits = readRLL();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

int16_t BitReader::readBS()
{
    switch (readBB()) {
    case 0: return static_cast<int16_t>(readRS());
    case 1: return static_cast<int16_t>(readRC());
    case 2: return 0;
    default: return 256;
    }
}

uint32_t BitReader::readBL()
{
    switch (readBB()) {
    case 0: return readRL();
    case 1: return readRC();
    default: return 0;
    }
}

uint64_t BitReader::readBLL()
{
    const int n = read3B();
    uint64_t v = 0;
    for (int i = 0; i < n; ++i)
        v |= static_cast<uint64_t>(readRC()) << (8 * i);
    return v;
}

double BitReader::readBD()
{
    switch (readBB()) {
    case 0: return readRD();
    case 1: return 1.0;
    default: return 0.0;
    }
}

double BitReader::readDD(double defaultValue)
{
    const int code = readBB();
    if (code == 0)
        return defaultValue;
    if (code == 3)
        return readRD();
    uint64_t bits;
    std::memcpy(&bits, &defaultValue, sizeof bits);
    if (code == 1) {
        const uint64_t low = readRL();
        bits = (bits & 0xFFFFFFFF00000000ULL) | low;
    } else {
        const uint64_t b4 = readRC();
        const uint64_t b5 = readRC();
        const uint64_t low = readRL();
        bits = (bits & 0xFFFF000000000000ULL) | (b5 << 40) | (b4 << 32) | low;
    }
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

double BitReader::readBT()
{
    if (dwgLegacyR14Flag())
        return readBD();
    return readB() ? 0.0 : readBD();
}

void BitReader::readBE(double& x, double& y, double& z)
{
    if (dwgLegacyR14Flag()) {
        x = readBD();
        y = readBD();
        z = readBD();
        return;
    }
    if (readB()) {
        x = 0.0;
        y = 0.0;
        z = 1.0;
        return;
    }
    x = readBD();
    y = readBD();
    z = readBD();
    if (x == 0.0 && y == 0.0)
        z = (z <= 0.0) ? -1.0 : 1.0;
}

int16_t BitReader::readBOT()
{
    switch (readBB()) {
    case 0: return readRC();
    case 1: return static_cast<int16_t>(readRC() + 0x1F0);
    default: return static_cast<int16_t>(readRS());
    }
}

int32_t BitReader::readMC()
{
    uint32_t value = 0;
    for (int i = 0; i < 5; ++i) {
        const uint8_t b = readRC();
        const int shift = 7 * i;
        if (i == 4) {
            if (b & 0x80)
                return static_cast<int32_t>(value);
            value |= static_cast<uint32_t>(b & 0x0F) << 28;
            return (b & 0x40) ? -static_cast<int32_t>(value & 0x7FFFFFFF) : static_cast<int32_t>(value);
        }
        if (b & 0x80) {
            value |= static_cast<uint32_t>(b & 0x7F) << shift;
            continue;
        }
        value |= static_cast<uint32_t>(b & 0x3F) << shift;
        const int32_t v = static_cast<int32_t>(value & 0x7FFFFFFF);
        return (b & 0x40) ? -v : v;
    }
    return static_cast<int32_t>(value);
}

uint32_t BitReader::readUMC()
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const uint8_t b = readRC();
        value |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
        if (!(b & 0x80))
            return value;
    }
    const uint8_t fifth = readRC();
    if (!(fifth & 0x80))
        return value | (static_cast<uint32_t>(fifth & 0x0F) << 28);
    for (int i = 0; i < 3; ++i) {
        if (!(readRC() & 0x80))
            break;
    }
    return value;
}

uint32_t BitReader::readMS()
{
    uint32_t value = 0;
    for (int i = 0; i < 3; ++i) {
        const uint16_t w = readRS();
        if (i == 2)
            return value | (static_cast<uint32_t>(w & 0x3) << 30);
        value |= static_cast<uint32_t>(w & 0x7FFF) << (15 * i);
        if (!(w & 0x8000))
            return value;
    }
    return value;
}

std::string BitReader::readTV()
{
    const int n = readBS();
    std::string s;
    if (n <= 0)
        return s;
    // A forged length never reads more than what is left.
    const uint64_t avail = bitsLeft() / 8;
    const uint64_t count = static_cast<uint64_t>(n) < avail ? static_cast<uint64_t>(n) : avail;
    s.reserve(count);
    for (uint64_t i = 0; i < count; ++i)
        s.push_back(static_cast<char>(readRC()));
    if (count < static_cast<uint64_t>(n))
        bitPos = size * 8;
    while (!s.empty() && s.back() == '\0')
        s.pop_back();
    return s;
}

void appendUtf16UnitAsUtf8(std::string& out, uint16_t u)
{
    if (u < 0x80) {
        out.push_back(static_cast<char>(u));
    } else if (u < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (u >> 6)));
        out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (u >> 12)));
        out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
}

std::string BitReader::readTU()
{
    const int n = readBS();
    std::string s;
    if (n <= 0)
        return s;
    const uint64_t avail = bitsLeft() / 16;
    const uint64_t count = static_cast<uint64_t>(n) < avail ? static_cast<uint64_t>(n) : avail;
    s.reserve(count);
    for (uint64_t i = 0; i < count; ++i) {
        const uint16_t u = readRS();
        if (u != 0)
            appendUtf16UnitAsUtf8(s, u);
    }
    if (count < static_cast<uint64_t>(n))
        bitPos = size * 8;
    return s;
}

BitReader::Handle BitReader::readHandle()
{
    Handle h;
    const uint8_t first = readRC();
    h.code = static_cast<uint8_t>(first >> 4);
    h.counter = static_cast<uint8_t>(first & 0x0F);
    for (int i = 0; i < h.counter; ++i)
        h.value = (h.value << 8) | readRC();
    return h;
}

uint64_t resolveHandleAbsolute(const BitReader::Handle& h, uint64_t base)
{
    switch (h.code) {
    case 6: return base + 1;
    case 8: return base == 0 ? 0 : base - 1;
    case 10: return base + h.value;
    case 12: return base < h.value ? 0 : base - h.value;
    case 14: return base;
    default: return h.value;
    }
}

} // namespace Corva
