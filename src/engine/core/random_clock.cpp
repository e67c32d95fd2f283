/*
 * Supplies two independent random generators and a clock that can be frozen. Both generators and
 * the fixed time live in globals shared by the callers, so the numbers one caller gets depend on
 * how many others have drawn. Seeding one generator leaves the other untouched.
 */
#include "engine/core/random_clock.h"

#include <random>

namespace eng::rnd {
namespace {

// The POSIX drand48 family: X(n+1) = (a * X(n) + c) mod 2^48.
constexpr std::uint64_t kLcgMultiplier = 0x5DEECE66DULL;
constexpr std::uint64_t kLcgIncrement = 0xBULL;
// The generator works modulo 2^48; unsigned overflow beyond 64 bits does no harm, since the low 48
// bits stay exact.
constexpr std::uint64_t kLcgMask = (1ULL << 48) - 1;

// Unseeded C library state: as if srand48 had never been called (seed 0x1234ABCD330E).
std::uint64_t lcgState = 0x1234ABCD330EULL;

// arc4random stand-in: xoshiro256**, seeded by splitmix64.
struct Xoshiro256 {
    std::uint64_t s[4];

    // Advances x by reference, so successive calls yield different words from one seed.
    static std::uint64_t splitmix(std::uint64_t& x) {
        std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    void seed(std::uint64_t value) {
        for (auto& word : s) word = splitmix(value);
    }
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t next() {
        const std::uint64_t result = rotl(s[1] * 5, 7) * 9;
        const std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 45);
        return result;
    }
};

std::uint64_t systemEntropy() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

// Seeded from the system on first use, then kept for the life of the program.
Xoshiro256& arc4State() {
    static Xoshiro256 state = [] {
        Xoshiro256 s{};
        s.seed(systemEntropy());
        return s;
    }();
    return state;
}

}  // namespace

// Only the low 32 bits of the seed count: 1 gives the state 0x1330E.
void srand48(long seed) {
    const auto high = static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed));
    lcgState = (high << 16) | 0x330EULL;
}

// Keeps the top 31 of the 48 bits, so results run from 0 to 2^31 - 1.
long lrand48() {
    lcgState = (kLcgMultiplier * lcgState + kLcgIncrement) & kLcgMask;
    return static_cast<long>(lcgState >> 17);
}

std::uint32_t arc4random() {
    return static_cast<std::uint32_t>(arc4State().next() >> 32);
}

void seedArc4(std::optional<std::uint64_t> seed) {
    arc4State().seed(seed ? *seed : systemEntropy());
}

}  // namespace eng::rnd

namespace eng::clock {
namespace {
std::optional<std::time_t> fixedNow;
}

std::time_t now() {
    return fixedNow ? *fixedNow : std::time(nullptr);
}

// Goes through now(), so a fixed time also fixes the calendar date, read in the local time zone.
std::tm localNow() {
    const std::time_t t = now();
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

void fix(std::optional<std::time_t> t) {
    fixedNow = t;
}

}  // namespace eng::clock
