// Overlapping effects share the mixer's scale, so a chain of explosions never clips.
#include <gtest/gtest.h>

#include "engine/backends/sdl/effect_headroom.h"

TEST(EffectHeadroom, OverlappingEffectsNeverAddUpPastFullScale) {
    constexpr int kFull = 128;
    struct Case {
        int playing;
        int volume;
    };
    for (const Case c : {Case{0, 128}, Case{1, 128}, Case{2, 64}, Case{3, 42}, Case{16, 8}})
        EXPECT_EQ(eng::effectVolume(c.playing, kFull), c.volume) << c.playing << " playing";
    // Each of n effects at most at full scale: their sum stays within it, and none is silenced.
    for (int n = 1; n <= 16; ++n) {
        EXPECT_LE(n * eng::effectVolume(n, kFull), kFull) << n;
        EXPECT_GT(eng::effectVolume(n, kFull), 0) << n;
    }
}
