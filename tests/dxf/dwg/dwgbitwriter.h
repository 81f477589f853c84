#pragma once

// Test-side writer of DWG bit-coded values (most significant bit first), used to build small
// objects and streams byte by byte.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace DwgTest {

struct BitWriter
{
    std::vector<uint8_t> bytes;
    uint64_t bitPos = 0;

    void B(int bit)
    {
        if (bitPos % 8 == 0)
            bytes.push_back(0);
        if (bit)
            bytes.back() |= static_cast<uint8_t>(0x80 >> (bitPos % 8));
        ++bitPos;
    }
    void bits(uint64_t v, int n)
    {
        for (int i = n - 1; i >= 0; --i)
            B(static_cast<int>((v >> i) & 1));
    }
    void BB(int v) { bits(static_cast<uint64_t>(v), 2); }
    void RC(uint8_t v) { bits(v, 8); }
    void RS(uint16_t v) { RC(v & 0xFF); RC(v >> 8); }
    void RL(uint32_t v) { RS(v & 0xFFFF); RS(v >> 16); }
    void RD(double d)
    {
        uint64_t b;
        std::memcpy(&b, &d, 8);
        RL(static_cast<uint32_t>(b));
        RL(static_cast<uint32_t>(b >> 32));
    }
    void BS(int v)
    {
        if (v == 0) { BB(2); return; }
        if (v == 256) { BB(3); return; }
        if (v > 0 && v < 256) { BB(1); RC(static_cast<uint8_t>(v)); return; }
        BB(0);
        RS(static_cast<uint16_t>(v));
    }
    void BL(uint32_t v)
    {
        if (v == 0) { BB(2); return; }
        if (v < 256) { BB(1); RC(static_cast<uint8_t>(v)); return; }
        BB(0);
        RL(v);
    }
    void BD(double d)
    {
        if (d == 0.0) { BB(2); return; }
        if (d == 1.0) { BB(1); return; }
        BB(0);
        RD(d);
    }
    void DDfull(double d) { BB(3); RD(d); }
    void H(int code, uint64_t value)
    {
        int n = 0;
        for (uint64_t v = value; v; v >>= 8)
            ++n;
        RC(static_cast<uint8_t>((code << 4) | n));
        for (int i = n - 1; i >= 0; --i)
            RC(static_cast<uint8_t>(value >> (8 * i)));
    }
    void TV(const std::string& s)
    {
        BS(static_cast<int>(s.size()));
        for (char c : s)
            RC(static_cast<uint8_t>(c));
    }
    void alignToByte()
    {
        while (bitPos % 8)
            B(0);
    }
};

// Modular short of a size, as the object framing writes it.
inline std::vector<uint8_t> msBytes(uint32_t v)
{
    std::vector<uint8_t> out;
    do {
        uint16_t w = v & 0x7FFF;
        v >>= 15;
        if (v)
            w |= 0x8000;
        out.push_back(static_cast<uint8_t>(w & 0xFF));
        out.push_back(static_cast<uint8_t>(w >> 8));
    } while (v);
    return out;
}

// An object whose data states its own bit size: `build(objBits, &dataBits)` runs twice, the
// second time with the size the first found; the bytes are then framed by their size.
template <typename Build>
std::vector<uint8_t> framedObject(Build build)
{
    uint64_t bits = 0;
    build(0, &bits);
    const std::vector<uint8_t> body = build(static_cast<uint32_t>(bits), &bits);
    std::vector<uint8_t> object = msBytes(static_cast<uint32_t>(body.size()));
    object.insert(object.end(), body.begin(), body.end());
    return object;
}

// One R2000 entity object: size prefix, type, common data, `body` (written by the caller into
// a writer that continues the data stream), then the handle stream.
struct R2000Entity
{
    int type = 19;
    uint64_t handle = 0x100;
    int entmode = 2;        // 0 block-owned, 1 paper space, 2 model space
    uint64_t owner = 0;     // written when entmode is 0
    uint64_t layer = 0x10;
    int color = 256;
};

template <typename Body, typename Handles>
std::vector<uint8_t> buildR2000Entity(const R2000Entity& e, Body body, Handles extraHandles)
{
    // The data stream's bit size is written before it is known: build twice.
    auto build = [&](uint32_t objBits) {
        BitWriter w;
        w.BS(e.type);
        w.RL(objBits);
        w.H(0, e.handle);
        w.BS(0);       // no extended data
        w.B(0);        // no graphics
        w.BB(e.entmode);
        w.BL(0);       // reactors
        w.B(1);        // no links
        w.BS(e.color);
        w.BD(1.0);     // linetype scale
        w.BB(0);       // linetype by layer
        w.BB(0);       // plot style by layer
        w.BS(0);       // invisibility
        w.RC(29);      // lineweight by layer
        body(w);
        const uint64_t dataBits = w.bitPos;
        if (e.entmode == 0)
            w.H(4, e.owner);
        w.H(3, 0);     // extension dictionary
        w.H(5, e.layer);
        extraHandles(w);
        w.alignToByte();
        return std::make_pair(w, dataBits);
    };
    auto first = build(0);
    auto second = build(static_cast<uint32_t>(first.second));
    std::vector<uint8_t> out = msBytes(static_cast<uint32_t>(second.first.bytes.size()));
    out.insert(out.end(), second.first.bytes.begin(), second.first.bytes.end());
    out.push_back(0); // check value, not read
    out.push_back(0);
    return out;
}

} // namespace DwgTest
