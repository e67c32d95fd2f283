// The engine's C-library-compatible randomness and the fixable clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/core/random_clock.h"

namespace {

// Checks the engine's random generators against the C library, fixed values and their own repeated
// runs, and checks that the clock can be frozen. The seeds and the fixed time are global state, so
// each test sets what it needs first and does not rely on what ran before.
TEST(EngineRandom, Lrand48MatchesTheCLibraryForTheSameSeed) {
    for (long seed : {0L, 1L, -7L, 20270101L, 0x7FFFFFFFL}) {
        eng::rnd::srand48(seed);
        ::srand48(seed);
        for (int i = 0; i < 1000; ++i) {
            ASSERT_EQ(eng::rnd::lrand48(), ::lrand48()) << "seed " << seed << ", value " << i;
        }
    }
}

TEST(EngineRandom, SeedZeroStartsWithTheKnownValues) {
    eng::rnd::srand48(0);
    EXPECT_EQ(eng::rnd::lrand48(), 366850414);
    EXPECT_EQ(eng::rnd::lrand48(), 1610402240);
    EXPECT_EQ(eng::rnd::lrand48(), 206956554);
}

TEST(EngineRandom, Arc4IsRepeatableWhenSeededAndIndependentOfLrand48) {
    eng::rnd::seedArc4(42);
    std::vector<std::uint32_t> first;
    for (int i = 0; i < 8; ++i) first.push_back(eng::rnd::arc4random());

    eng::rnd::seedArc4(42);
    eng::rnd::srand48(5);  // reseeding the other generator must not disturb this one
    (void)eng::rnd::lrand48();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(eng::rnd::arc4random(), first[static_cast<std::size_t>(i)]);

    eng::rnd::seedArc4(43);
    std::set<std::uint32_t> other;
    for (int i = 0; i < 8; ++i) other.insert(eng::rnd::arc4random());
    // Another seed may give one of the old values by chance, so the test fails only if both turn
    // up.
    EXPECT_FALSE(other.contains(first[0]) && other.contains(first[1]));
}

TEST(EngineClock, FixFreezesNowAndLocalTimeUntilReleased) {
    // The calendar fields depend on the local zone, so the zone is pinned and tzset makes the C
    // library read it; west of UTC the date would otherwise be the day before.
    setenv("TZ", "UTC", 1);
    tzset();
    eng::clock::fix(1798761600);  // 2027-01-01 00:00 UTC
    EXPECT_EQ(eng::clock::now(), 1798761600);
    const std::tm local = eng::clock::localNow();
    EXPECT_EQ(local.tm_year + 1900, 2027);
    EXPECT_EQ(local.tm_mon, 0);
    EXPECT_EQ(local.tm_mday, 1);

    // Without this release the clock would stay frozen for later tests in the same process.
    eng::clock::fix(std::nullopt);
    EXPECT_GT(eng::clock::now(), 1700000000);
}

}  // namespace
