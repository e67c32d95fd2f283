#pragma once
// Randomness and time, with the C library's semantics, in one place so tests
// can fix the seed and the date:
//  - srand48 / lrand48: the 48-bit linear congruential generator of POSIX
//    (same numbers as the C library for the same seed);
//  - arc4random: an independent, unseeded 32-bit generator;
//  - now(): seconds since the epoch; localNow(): local calendar time.

#include <cstdint>
#include <ctime>
#include <optional>

namespace eng::rnd {

void srand48(long seed);
long lrand48();
std::uint32_t arc4random();

/// Fixes arc4random's sequence (tests, scenarios, replays); nothing = system entropy.
void seedArc4(std::optional<std::uint64_t> seed);

}  // namespace eng::rnd

namespace eng::clock {

std::time_t now();
std::tm localNow();
/// Freezes now() at `t` (tests, replays); nothing = the real clock.
void fix(std::optional<std::time_t> t);

}  // namespace eng::clock
