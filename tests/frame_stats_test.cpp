// The window's frame figures a benchmark reads: long passes of the loop are
// counted whether or not they drew, and the longest is named by its index.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/frame_stats.h"
#include "json/json_parse.h"

namespace {

// One pass of the window loop: how long it took in milliseconds, and whether it drew.
struct Pass {
    double ms;
    bool drawn;
};

// worstFrame is a zero-based index over all passes, drawn or not, and is 0 when there were none.
struct Case {
    const char* what;
    std::vector<Pass> passes;
    long long longFrames;
    long long worstFrame;
    long long framesDrawn;
};

// A missing or non-integer figure becomes -1, which no case expects, so it fails the comparison
// instead of dereferencing nothing.
long long integer(const json::Value& line, const char* key) {
    const json::Value* v = line.find(key);
    return v != nullptr && v->asInteger() ? *v->asInteger() : -1;
}

}  // namespace

// In the fourth case 26 ms and 21 ms are over the 20 ms limit, giving two long passes. The worst
// is index 2 although that pass drew nothing, and two of the four drew.
TEST(FrameStats, CountsLongPassesAndNamesTheWorst) {
    const Case cases[] = {
        {"no frames at all", {}, 0, 0, 0},
        {"a slow first frame", {{31.0, true}, {4.0, true}, {5.0, true}}, 1, 0, 3},
        {"exactly the limit is not long", {{20.0, true}, {3.0, true}}, 0, 0, 2},
        {"a pass that drew nothing still stalls",
         {{2.0, true}, {2.0, false}, {26.0, false}, {21.0, true}},
         2,
         2,
         2},
        {"the worst comes late", {{1.0, true}, {19.0, true}, {45.0, true}}, 1, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::FrameStats stats;
        // The table is in milliseconds, addFrame() takes seconds.
        for (const Pass& p : c.passes) stats.addFrame(p.ms / 1000.0, p.drawn);
        const json::ParseResult parsed = json::parse(stats.json());
        ASSERT_TRUE(parsed.value) << parsed.error << "\n" << stats.json();
        const json::Value& line = *parsed.value;
        EXPECT_EQ(integer(line, "frames"), static_cast<long long>(c.passes.size()));
        EXPECT_EQ(integer(line, "frames_drawn"), c.framesDrawn);
        EXPECT_EQ(integer(line, "long_frames"), c.longFrames);
        EXPECT_EQ(integer(line, "worst_frame"), c.worstFrame);
        // Nothing presented yet: the first frame's time is not made up.
        ASSERT_NE(line.find("first_frame_ms"), nullptr);
        // A negative time stands for "not presented yet"; addFrame() alone must not set it, even
        // for a drawn pass.
        EXPECT_LT(*line.find("first_frame_ms")->asFloat(), 0.0f);
    }
}

TEST(FrameStats, TheFirstFrameAndTheStartUpPhasesAreTimedFromTheProgramsStart) {
    // A phase met twice (a second boot in one process) is named once, at its first time.
    eng::noteStartupPhase("test_phase");
    eng::noteStartupPhase("test_phase");
    eng::FrameStats stats;
    stats.addFrame(0.004, true);
    stats.firstFramePresented();
    const json::ParseResult parsed = json::parse(stats.json());
    const double now = eng::msSinceProgramStart();
    ASSERT_TRUE(parsed.value) << parsed.error;
    const float first = *parsed.value->find("first_frame_ms")->asFloat();
    EXPECT_GE(first, 0.0f);
    EXPECT_LE(first, now + 0.05);
    const json::Value* phases = parsed.value->find("startup_ms");
    ASSERT_NE(phases, nullptr);
    ASSERT_NE(phases->find("test_phase"), nullptr);
    EXPECT_LE(*phases->find("test_phase")->asFloat(), first + 0.1f);
}
