#include "dxf/dwg/dwgdecompress.h"

#include <algorithm>

namespace Corva {

namespace {

struct Input
{
    const uint8_t* data;
    size_t size;
    size_t pos = 0;

    bool left() const { return pos < size; }
    // Next byte, or -1 at the end.
    int next() { return pos < size ? data[pos++] : -1; }
};

// A run of zero bytes worth 255 each, ended by one non-zero byte n. Stops at the end of the
// input; the sum cannot overflow 64 bits since each byte adds at most 255.
uint64_t lengthExtension(Input& in)
{
    uint64_t total = 0;
    while (in.left()) {
        const int b = in.next();
        if (b != 0)
            return total + static_cast<uint64_t>(b);
        total += 0xFF;
    }
    return total;
}

} // namespace

std::vector<uint8_t> DwgDecompressor::decompress(const uint8_t* in, size_t inSize, size_t outSize)
{
    std::vector<uint8_t> out(outSize, 0);
    if (outSize > 0)
        decompressInto(in, inSize, out.data(), outSize);
    return out;
}

size_t DwgDecompressor::decompressInto(const uint8_t* src, size_t inSize, uint8_t* out, size_t outSize)
{
    if (!src || inSize == 0 || !out || outSize == 0)
        return 0;
    Input in{src, inSize};
    size_t op = 0;

    auto copyLiterals = [&](uint64_t count) -> bool {
        const uint64_t n = std::min<uint64_t>({count, in.size - in.pos, outSize - op});
        std::copy(in.data + in.pos, in.data + in.pos + n, out + op);
        in.pos += n;
        op += n;
        return n == count;
    };

    int opcode = in.next();
    if (opcode <= 0x0F) {
        uint64_t run;
        if (opcode == 0)
            run = 0x0F + 3 + lengthExtension(in);
        else
            run = static_cast<uint64_t>(opcode) + 3;
        copyLiterals(run);
        opcode = in.next();
    }

    while (opcode >= 0 && op < outSize && opcode != 0x11) {
        int64_t length;
        uint64_t offset;
        int litBits;
        if (opcode >= 0x40 || opcode < 0x10) {
            const int b1 = in.next();
            if (b1 < 0)
                break;
            length = static_cast<int64_t>(opcode >> 4) - 1;
            offset = ((static_cast<uint64_t>(b1) << 2) | ((opcode >> 2) & 3)) + 1;
            litBits = opcode & 3;
        } else if (opcode >= 0x20) {
            if (opcode == 0x20)
                length = 33 + static_cast<int64_t>(lengthExtension(in));
            else
                length = (opcode & 0x1F) + 2;
            const int b1 = in.next();
            const int b2 = in.next();
            if (b1 < 0 || b2 < 0)
                break;
            offset = ((static_cast<uint64_t>(b1) >> 2) | (static_cast<uint64_t>(b2) << 6)) + 1;
            litBits = b1 & 3;
        } else {
            if ((opcode & 7) == 0)
                length = 9 + static_cast<int64_t>(lengthExtension(in));
            else
                length = (opcode & 7) + 2;
            const int b1 = in.next();
            const int b2 = in.next();
            if (b1 < 0 || b2 < 0)
                break;
            offset = (static_cast<uint64_t>(opcode & 8) << 11) + (static_cast<uint64_t>(b1) >> 2)
                + (static_cast<uint64_t>(b2) << 6) + 0x4000;
            litBits = b1 & 3;
        }
        if (offset > op)
            break;
        if (length > 0) {
            const uint64_t n = std::min<uint64_t>(static_cast<uint64_t>(length), outSize - op);
            const uint8_t* from = out + (op - offset);
            uint8_t* to = out + op;
            for (uint64_t i = 0; i < n; ++i)
                to[i] = from[i];
            op += n;
        }
        uint64_t literals = static_cast<uint64_t>(litBits);
        if (literals == 0) {
            const int x = in.next();
            if (x < 0)
                break;
            if (x > 0x0F) {
                opcode = x;
                continue;
            }
            literals = x == 0 ? 18 + lengthExtension(in) : static_cast<uint64_t>(x) + 3;
        }
        if (!in.left())
            break;
        copyLiterals(literals);
        if (op >= outSize)
            break;
        opcode = in.next();
    }
    return op;
}

namespace {

// Output order of a literal run of n (1..31) bytes, as source indexes within the run.
void appendOrder(std::vector<int>& order, int from, int to) // inclusive range
{
    for (int i = from; i <= to; ++i)
        order.push_back(i);
}

const std::vector<int>& literalOrder(int n)
{
    static const std::vector<std::vector<int>> table = [] {
        std::vector<std::vector<int>> t(32);
        auto set = [&t](int n, std::initializer_list<std::pair<int, int>> ranges) {
            for (const auto& r : ranges)
                appendOrder(t[n], r.first, r.second);
        };
        set(1, {{0, 0}});
        set(2, {{1, 1}, {0, 0}});
        set(3, {{2, 2}, {1, 1}, {0, 0}});
        set(4, {{0, 3}});
        set(5, {{4, 4}, {0, 3}});
        set(6, {{5, 5}, {1, 4}, {0, 0}});
        set(7, {{6, 6}, {5, 5}, {1, 4}, {0, 0}});
        set(8, {{0, 7}});
        set(9, {{8, 8}, {0, 7}});
        set(10, {{9, 9}, {1, 8}, {0, 0}});
        set(11, {{10, 10}, {9, 9}, {1, 8}, {0, 0}});
        set(12, {{8, 11}, {0, 7}});
        set(13, {{12, 12}, {8, 11}, {0, 7}});
        set(14, {{13, 13}, {9, 12}, {1, 8}, {0, 0}});
        set(15, {{14, 14}, {13, 13}, {9, 12}, {1, 8}, {0, 0}});
        set(16, {{8, 15}, {0, 7}});
        set(17, {{9, 16}, {8, 8}, {0, 7}});
        set(18, {{17, 17}, {9, 16}, {1, 8}, {0, 0}});
        set(19, {{18, 18}, {17, 17}, {16, 16}, {8, 15}, {0, 7}});
        set(20, {{16, 19}, {8, 15}, {0, 7}});
        set(21, {{20, 20}, {16, 19}, {8, 15}, {0, 7}});
        set(22, {{21, 21}, {20, 20}, {16, 19}, {8, 15}, {0, 7}});
        set(23, {{22, 22}, {21, 21}, {20, 20}, {16, 19}, {8, 15}, {0, 7}});
        set(24, {{16, 23}, {8, 15}, {0, 7}});
        set(25, {{17, 24}, {16, 16}, {8, 15}, {0, 7}});
        set(26, {{25, 25}, {17, 24}, {16, 16}, {8, 15}, {0, 7}});
        set(27, {{26, 26}, {25, 25}, {17, 24}, {16, 16}, {8, 15}, {0, 7}});
        set(28, {{24, 27}, {16, 23}, {8, 15}, {0, 7}});
        set(29, {{28, 28}, {24, 27}, {16, 23}, {8, 15}, {0, 7}});
        set(30, {{29, 29}, {28, 28}, {24, 27}, {16, 23}, {8, 15}, {0, 7}});
        set(31, {{30, 30}, {26, 29}, {18, 25}, {10, 17}, {2, 9}, {1, 1}, {0, 0}});
        return t;
    }();
    return table[static_cast<size_t>(n)];
}

struct Src21
{
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    bool exhausted = false;

    uint8_t next()
    {
        if (pos >= size) {
            exhausted = true;
            ++pos;
            return 0;
        }
        return data[pos++];
    }
    uint8_t at(size_t i)
    {
        if (i >= size) {
            exhausted = true;
            return 0;
        }
        return data[i];
    }
};

} // namespace

bool DwgR21Codec::decompress21(const uint8_t* src, uint8_t* dst, size_t srcSize, size_t dstSize)
{
    if (!src || !dst || srcSize == 0 || dstSize == 0)
        return false;
    Src21 in{src, srcSize};
    size_t op = 0;

    // Copies a literal run of `count` bytes in the format's byte order; bytes beyond the
    // input read as zero, nothing is written beyond the output.
    auto copyLiterals = [&](uint64_t count) {
        const uint64_t maxUseful = std::min<uint64_t>(count, (in.size > in.pos ? in.size - in.pos : 0) + 32);
        uint64_t done = 0;
        while (done + 32 <= count && op < dstSize) {
            if (done >= maxUseful) {
                in.exhausted = true;
                return;
            }
            static const int blockOrder[4] = {24, 16, 8, 0};
            for (int g : blockOrder)
                for (int i = 0; i < 8; ++i) {
                    const uint8_t b = in.at(in.pos + static_cast<size_t>(g + i));
                    if (op < dstSize)
                        dst[op++] = b;
                }
            in.pos += 32;
            done += 32;
        }
        const uint64_t rest = count - done;
        if (rest > 0 && rest < 32 && op < dstSize) {
            for (int idx : literalOrder(static_cast<int>(rest))) {
                const uint8_t b = in.at(in.pos + static_cast<size_t>(idx));
                if (op < dstSize)
                    dst[op++] = b;
            }
            in.pos += rest;
        } else if (rest >= 32) {
            in.pos += rest;
        }
        if (in.pos > in.size)
            in.exhausted = true;
    };

    auto literalLength = [&](int opcode) -> uint64_t {
        uint64_t n = static_cast<uint64_t>(opcode) + 8;
        if (opcode == 0x0F) {
            const uint8_t b = in.next();
            n = 23 + b;
            if (b == 0xFF) {
                while (!in.exhausted) {
                    const uint16_t w = static_cast<uint16_t>(in.next() | (in.next() << 8));
                    n += w;
                    if (w != 0xFFFF)
                        break;
                }
            }
        }
        return n;
    };

    int opcode = in.next();
    uint64_t pending = 0;
    if ((opcode >> 4) == 2) {
        if (srcSize < 4)
            return true;
        pending = in.at(3) & 7;
        in.pos = 4;
    }
    bool needLiteral = true;
    int instruction = -1;
    while (!in.exhausted && op < dstSize) {
        if (needLiteral) {
            const uint64_t run = pending ? pending : literalLength(opcode);
            pending = 0;
            copyLiterals(run);
            if (op >= dstSize || in.exhausted)
                break;
            instruction = in.next();
        }
        needLiteral = false;
        int I = instruction;
        int m = I >> 4;
        if (m == 15 && I >= 0xF0) {
            I &= 0x0F;
            m = 0;
        }
        uint64_t offset = 0;
        uint64_t length = 0;
        uint8_t trailing = 0;
        if (m == 0) {
            const uint8_t b1 = in.next();
            const uint8_t b2 = in.next();
            offset = b1 + 1u + (static_cast<uint64_t>(b2 & 0x78) << 5);
            length = static_cast<uint64_t>(I & 0x0F) + 0x13 + ((b2 >> 3) & 0x10);
            trailing = b2;
        } else if (m == 1) {
            const uint8_t b1 = in.next();
            const uint8_t b2 = in.next();
            offset = b1 + 1u + (static_cast<uint64_t>(b2 & 0xF8) << 5);
            length = static_cast<uint64_t>(I & 0x0F) + 3;
            trailing = b2;
        } else if (m == 2) {
            const uint8_t o1 = in.next();
            const uint8_t o2 = in.next();
            const uint8_t b3 = in.next();
            if (I & 8) {
                const uint8_t b4 = in.next();
                offset = o1 + (static_cast<uint64_t>(o2) << 8) + 1;
                length = static_cast<uint64_t>(I & 7) + (static_cast<uint64_t>(b3) << 3)
                    + (static_cast<uint64_t>(b4 & 0xF8) << 8) + 0x100;
                trailing = b4;
            } else {
                offset = o1 + (static_cast<uint64_t>(o2) << 8);
                length = static_cast<uint64_t>(I & 7) | (b3 & 0xF8);
                trailing = b3;
            }
        } else {
            const uint8_t b1 = in.next();
            offset = static_cast<uint64_t>(I & 0x0F) + (static_cast<uint64_t>(b1 & 0xF8) << 1) + 1;
            length = static_cast<uint64_t>(m);
            trailing = b1;
        }
        const uint64_t n = std::min<uint64_t>(length, dstSize - op);
        const uint64_t start = offset > op ? 0 : op - offset;
        for (uint64_t i = 0; i < n; ++i) {
            const uint64_t s = start + i;
            dst[op + i] = s < dstSize ? dst[s] : 0;
        }
        op += n;
        if (n < length || op >= dstSize)
            break;
        if (trailing & 7) {
            pending = trailing & 7;
            needLiteral = true;
            continue;
        }
        const int next = in.next();
        if (in.exhausted)
            break;
        if (next <= 0x0F) {
            opcode = next;
            needLiteral = true;
        } else {
            instruction = next;
        }
    }
    return true;
}

} // namespace Corva
