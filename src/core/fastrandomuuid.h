#pragma once

#include <QUuid>

#include <cstdint>

namespace Corva {

namespace detail {

// xoshiro256** state of one thread, seeded once from the operating system's generator.
struct FastUuidState
{
    FastUuidState();
    std::uint64_t s0 = 0;
    std::uint64_t s1 = 0;
    std::uint64_t s2 = 0;
    std::uint64_t s3 = 0;

    std::uint64_t next();
};

// Builds a version-4, variant-10 UUID from 128 random bits (r1 high, r2 low).
QUuid uuidFromRandomBits(std::uint64_t r1, std::uint64_t r2);

} // namespace detail

// A random version-4 UUID from a per-thread generator: no lock, allocation or system call
// after the first call in a thread. Every vertex draws one, so it must be cheap; these
// identifiers are not secrets.
QUuid fastRandomUuid();

} // namespace Corva
