// The scheduler's per-entry accumulator: a pace tied to steps does not depend
// on the frame rate.
#include <gtest/gtest.h>

#include <memory>

#include "engine/backends/headless/headless_backend.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/layer.h"

namespace {

// Feeds the director's main loop frames of chosen lengths and counts how often scheduled steps
// run. An entry with an interval saves up frame time, runs once for each full interval in it and
// carries the rest into the next frame. The node under test belongs to the running scene, so its
// steps and actions are live from the start.
class EngineScheduler : public ::testing::Test {
  protected:
    void SetUp() override {
        director().reset();
        director().setBackend(std::make_unique<eng::HeadlessBackend>());
        scene_ = eng::Scene::create();
        director().runWithScene(scene_);
        node_ = scene_->addChild(eng::Node::create());
    }
    void TearDown() override { director().reset(); }
    static eng::Director& director() { return eng::Director::get(); }
    int countSteps(float interval, const std::vector<float>& frames) {
        int steps = 0;
        node_->schedule(
            "count", [&] { ++steps; }, interval);
        for (float dt : frames) director().mainLoop(dt);
        // The step refers to a local counter, so the entry must go before this returns. The
        // saved-up rest goes with it, and the next case starts from zero.
        node_->unschedule("count");
        return steps;
    }
    std::shared_ptr<eng::Scene> scene_;
    eng::Node* node_ = nullptr;
};

TEST_F(EngineScheduler, StepsFollowEngineTimeNotFrames) {
    struct Case {
        const char* name;
        std::vector<float> frames;
        int expected;
    };
    // The expected count is the total time divided by 0.03, rounded down: 100 / 60 = 1.667 s gives
    // 55.6, so 55. Where the result is a whole number, as with 0.01 three times, a float sum that
    // falls slightly short must not cost a step.
    const std::vector<Case> cases = {
        {"100 frames of 1/60 s", std::vector<float>(100, 1.0f / 60.0f), 55},
        {"one frame of 0.1 s", {0.1f}, 3},
        {"the loop's longest sleep, 0.5 s, then a frame", {0.5f, 1.0f / 60.0f}, 17},
        {"a frame shorter than the interval", {0.02f}, 0},
        {"exactly 0.03 s cut in three", {0.01f, 0.01f, 0.01f}, 1},
        {"600 frames of 1/60 s (10 s)", std::vector<float>(600, 1.0f / 60.0f), 333},
        {"1000 frames of 0.03 s", std::vector<float>(1000, 0.03f), 1000},
        {"300 frames of 1/30 s", std::vector<float>(300, 1.0f / 30.0f), 333},
    };
    for (const Case& c : cases) EXPECT_EQ(countSteps(0.03f, c.frames), c.expected) << c.name;
}

TEST_F(EngineScheduler, IntervalZeroRunsOncePerFrame) {
    // The 0.5 s frame counts once like the others, as there is no interval to divide it by.
    EXPECT_EQ(countSteps(0.0f, {0.5f, 0.001f, 1.0f / 60.0f}), 3);
}

TEST_F(EngineScheduler, SchedulingTheSameKeyReplacesTheEntry) {
    int first = 0;
    int second = 0;
    node_->schedule(
        "k", [&] { ++first; }, 0.0f);
    node_->schedule(
        "k", [&] { ++second; }, 0.0f);
    director().mainLoop(0.01f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(director().scheduler().isScheduled(node_, "k"));
    node_->unscheduleAll();
    EXPECT_FALSE(director().scheduler().isScheduled(node_, "k"));
}

TEST_F(EngineScheduler, AStepReschedulingItselfTakesEffectNextFrame) {
    int fast = 0;
    int slow = 0;
    node_->schedule(
        "k",
        [&] {
            ++fast;
            // This replaces the running entry from inside its own call. The other two steps due in
            // this frame (0.1 / 0.03 = 3.3) are dropped, and the new entry starts saving time with
            // the next frame.
            node_->schedule(
                "k", [&] { ++slow; }, 0.1f);
        },
        0.03f);
    director().mainLoop(0.1f);  // would run "fast" three times if the entry were kept
    EXPECT_EQ(fast, 1);
    director().mainLoop(0.1f);
    EXPECT_EQ(slow, 1);
}

TEST_F(EngineScheduler, PausedDirectorStopsStepsAndActionsButStillRenders) {
    int steps = 0;
    node_->schedule(
        "k", [&] { ++steps; }, 0.03f);
    node_->runAction(eng::act::moveBy(1.0f, {100, 0}));
    director().pause();
    const auto framesBefore = director().frameCount();
    for (int i = 0; i < 30; ++i) director().mainLoop(1.0f / 60.0f);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(node_->position().x, 0.0f);
    EXPECT_EQ(director().frameCount(), framesBefore + 30);
    director().resume();
    for (int i = 0; i < 30; ++i) director().mainLoop(1.0f / 60.0f);
    // Only the 0.5 s after the resume count: 0.5 / 0.03 = 16.7 gives 16 steps, and the move is
    // half done. Paused time is not made up.
    EXPECT_EQ(steps, 16);
    EXPECT_NEAR(node_->position().x, 50.0f, 1e-3f);
}

}  // namespace
