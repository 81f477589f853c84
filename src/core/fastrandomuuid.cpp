#include "core/fastrandomuuid.h"

#include <QRandomGenerator64>

#include <array>

namespace Corva {

namespace detail {

namespace {

constexpr std::uint64_t rotl(std::uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

} // namespace

FastUuidState::FastUuidState()
{
    std::array<quint32, 8> w{};
    QRandomGenerator64::system()->fillRange(w.data(), w.size());
    s0 = (std::uint64_t(w[0]) << 32) | w[1];
    s1 = (std::uint64_t(w[2]) << 32) | w[3];
    s2 = (std::uint64_t(w[4]) << 32) | w[5];
    s3 = (std::uint64_t(w[6]) << 32) | w[7];
    // xoshiro's only bad state is all zeros.
    if (s0 == 0 && s1 == 0 && s2 == 0 && s3 == 0)
        s0 = 0x9e3779b97f4a7c15ULL;
}

std::uint64_t FastUuidState::next()
{
    const std::uint64_t result = rotl(s1 * 5, 7) * 9;
    const std::uint64_t t = s1 << 17;
    s2 ^= s0;
    s3 ^= s1;
    s1 ^= s2;
    s0 ^= s3;
    s2 ^= t;
    s3 = rotl(s3, 45);
    return result;
}

QUuid uuidFromRandomBits(std::uint64_t r1, std::uint64_t r2)
{
    const uint data1 = uint(r1 >> 32);
    const ushort data2 = ushort((r1 >> 16) & 0xffff);
    const ushort data3 = ushort(0x4000 | (r1 & 0x0fff));
    const uchar b0 = uchar(0x80 | ((r2 >> 56) & 0x3f));
    return QUuid(data1, data2, data3, b0, uchar(r2 >> 48), uchar(r2 >> 40), uchar(r2 >> 32),
                 uchar(r2 >> 24), uchar(r2 >> 16), uchar(r2 >> 8), uchar(r2));
}

} // namespace detail

QUuid fastRandomUuid()
{
    thread_local detail::FastUuidState state;
    const std::uint64_t r1 = state.next();
    const std::uint64_t r2 = state.next();
    return detail::uuidFromRandomBits(r1, r2);
}

} // namespace Corva
