/*
 * Runs two separate streams from one seed: a 48-bit linear congruential state behind lrand48 and
 * four 64-bit words behind arc4random. Drawing from one leaves the other where it was; seed48
 * restarts both.
 */
#include "rules/random.h"

namespace rules {

namespace {

constexpr std::uint64_t kLcgMultiplier = 0x5DEECE66DULL;
constexpr std::uint64_t kLcgIncrement = 0xBULL;
constexpr std::uint64_t kLcgMask = (1ULL << 48) - 1;

std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

void Rand48::seed48(std::uint64_t seed) {
    const auto high = static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed));
    // Only the seed's low 32 bits get here, so seeds that differ above them give the same lrand48
    // sequence.
    lcg_ = (high << 16) | 0x330EULL;
    std::uint64_t x = seed;
    for (auto& word : s_) word = splitmix(x);
}

long Rand48::lrand48() {
    lcg_ = (kLcgMultiplier * lcg_ + kLcgIncrement) & kLcgMask;
    // Keeps the top 31 of the 48 bits: 0 to 2147483647.
    return static_cast<long>(lcg_ >> 17);
}

std::uint32_t Rand48::arc4random() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return static_cast<std::uint32_t>(result >> 32);
}

}  // namespace rules
