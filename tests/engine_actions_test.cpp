// Timed actions: linear changes with exact end values, leftover time handed
// on so results do not depend on frame slicing, and the compound actions.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/actions.h"
#include "engine/core/animation.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/sprite.h"

namespace {

using eng::Vec2;
namespace act = eng::act;

/// Steps `action` on `node` through frames whose lengths cycle through `slices`
/// until `total` seconds have passed, calling `probe(elapsed)` after each frame.
void runSliced(eng::Action& action, eng::Node& node, const std::vector<float>& slices, double total,
               const std::function<void(double)>& probe = {}) {
    // The action is started once here, so callers pass one that is not yet running. The node is
    // handed over as a plain pointer and has to outlive the run.
    action.start(&node);
    double elapsed = 0.0;
    // The small tolerance ends the loop when rounding leaves elapsed a hair under the total; a
    // larger gap gets one more tiny frame.
    for (std::size_t i = 0; elapsed < total - 1e-9; ++i) {
        // The last frame is cut to the time left, so a run ends at the total. A 5.0 slice with a
        // total of 1.5 becomes a single step of 1.5.
        const float dt = static_cast<float>(std::min<double>(slices[i % slices.size()], total - elapsed));
        action.step(dt);
        elapsed += dt;
        if (probe) probe(elapsed);
    }
}

// The pair 0.299 and 0.002 stops just before 0.3 s and then steps across it, where the sequence
// test changes from one move to the next. The 5.0 entry puts a whole run into one frame.
const std::vector<std::vector<float>> kSlicings = {
    {1.0f / 60.0f}, {1.0f / 7.0f}, {0.1f}, {0.05f, 0.013f, 0.2f}, {0.299f, 0.002f}, {5.0f},
};

// Timeline: right until 0.3 s, up until 0.5 s, the callback at 0.5 s, a pause until 0.75 s, then
// back to the origin at 1.0 s. The run goes on to 1.5 s to show that nothing moves afterwards.
TEST(EngineActions, SequenceHandsLeftoverOnWhateverTheSlicing) {
    for (const auto& slices : kSlicings) {
        auto node = eng::Node::create();
        int calls = 0;
        Vec2 seenByCallback;
        auto action = act::seq(act::moveBy(0.3f, {30, 0}), act::moveBy(0.2f, {0, 20}), act::callFunc([&] {
                                   ++calls;
                                   seenByCallback = node->position();
                               }),
                               act::delay(0.25f), act::moveTo(0.25f, {0, 0}));
        runSliced(*action, *node, slices, 1.5, [&](double elapsed) {
            // Where the node must be after `elapsed` seconds, however the time was cut up.
            double x = 100.0 * std::min(elapsed, 0.3);
            // Both moves run at 100 units a second, 30 in 0.3 s and 20 in 0.2 s, so one factor
            // serves both axes.
            double y = 100.0 * std::clamp(elapsed - 0.3, 0.0, 0.2);
            if (elapsed > 0.75) {
                // The share of the way back: at 0.875 s it is 0.5, which puts the node at (15,
                // 10), halfway between (30, 20) and the origin.
                const double back = std::min(1.0, (elapsed - 0.75) / 0.25);
                x *= 1.0 - back;
                y *= 1.0 - back;
            }
            ASSERT_NEAR(node->position().x, x, 1e-3) << "at " << elapsed << " with first slice " << slices[0];
            ASSERT_NEAR(node->position().y, y, 1e-3) << "at " << elapsed << " with first slice " << slices[0];
        });
        EXPECT_TRUE(action->isDone());
        EXPECT_EQ(calls, 1);
        // The callback must run after both moves have landed and before the way back begins, even
        // when a single step covers the entire sequence.
        EXPECT_EQ(seenByCallback, Vec2(30, 20));
        EXPECT_EQ(node->position(), Vec2(0, 0));
    }
}

TEST(EngineActions, EndValuesAreExact) {
    // make builds the action when its turn comes, and ended compares with == on purpose: a value
    // merely close to the target fails.
    struct Case {
        const char* name;
        std::function<eng::ActionPtr()> make;
        std::function<bool(const eng::Node&)> ended;
    };
    const std::vector<Case> cases = {
        {"moveBy",
         [] {
             return act::moveBy(0.7f, {0.1f, -33.3f});
         },
         [](const eng::Node& n) { return n.position() == Vec2(10.0f + 0.1f, 20.0f - 33.3f); }},
        {"moveTo",
         [] {
             return act::moveTo(0.7f, {123.4f, -5.6f});
         },
         [](const eng::Node& n) { return n.position() == Vec2(123.4f, -5.6f); }},
        {"scaleTo", [] { return act::scaleTo(0.7f, 1.3f, 0.7f); },
         [](const eng::Node& n) { return n.scaleX() == 1.3f && n.scaleY() == 0.7f; }},
        {"scaleBy", [] { return act::scaleBy(0.7f, 3.0f); },
         [](const eng::Node& n) { return n.scale() == 6.0f; }},
        {"fadeTo", [] { return act::fadeTo(0.7f, 77); },
         [](const eng::Node& n) { return n.opacity() == 77; }},
        {"fadeOut", [] { return act::fadeOut(0.7f); }, [](const eng::Node& n) { return n.opacity() == 0; }},
        {"tintTo",
         [] {
             return act::tintTo(0.7f, {150, 150, 150});
         },
         [](const eng::Node& n) {
             return n.color() == eng::Color3{150, 150, 150};
         }},
        {"tintBy clamps", [] { return act::tintBy(0.7f, -300, 10, 0); },
         [](const eng::Node& n) {
             // Starting from white, red would fall to 255 - 300 and green rise to 265; both stop
             // at the ends of the 0 to 255 range instead of wrapping round.
             return n.color() == eng::Color3{0, 255, 255};
         }},
        {"rotateBy", [] { return act::rotateBy(0.7f, 720.0f); },
         [](const eng::Node& n) { return n.rotation() == 30.0f + 720.0f; }},
        {"rotateTo takes the short way", [] { return act::rotateTo(0.7f, 350.0f); },
         [](const eng::Node& n) { return n.rotation() == -10.0f; }},
    };
    for (const Case& c : cases) {
        auto node = eng::Node::create();
        node->setPosition(10, 20);
        // A start other than 1 tells scaling by a factor from scaling to a value: scaleBy(3) must
        // end at 2 * 3 = 6.
        node->setScale(2.0f);
        // From 30 degrees a turn to 350 is either +320 or -40. The short way is expected, so the
        // node ends at -10 and not at 350, whereas rotateBy adds its full 720.
        node->setRotation(30.0f);
        auto action = c.make();
        // 0.7 s takes about 42 frames, enough for summed rounding errors to break the == checks if
        // the last step did not land on the end value itself.
        runSliced(*action, *node, {1.0f / 60.0f}, 0.7);
        EXPECT_TRUE(action->isDone()) << c.name;
        EXPECT_TRUE(c.ended(*node)) << c.name;
    }
}

TEST(EngineActions, MovesAreLinearInTime) {
    auto node = eng::Node::create();
    auto action = act::moveTo(1.0f, {100, 0});
    action->start(node.get());
    action->step(0.25f);
    EXPECT_FLOAT_EQ(node->position().x, 25.0f);
    action->step(0.5f);
    EXPECT_FLOAT_EQ(node->position().x, 75.0f);
}

TEST(EngineActions, InstantActionsTakeNoTime) {
    auto node = eng::Node::create();
    int calls = 0;
    eng::Node* seen = nullptr;
    // step returns the time it did not use, so an instant action hands back the full 0.02 and a
    // sequence can pass it to its next part.
    const auto stepOnce = [&](eng::ActionPtr action) {
        action->start(node.get());
        EXPECT_FLOAT_EQ(action->duration(), 0.0f);
        EXPECT_FLOAT_EQ(action->step(0.02f), 0.02f);
        EXPECT_TRUE(action->isDone());
        EXPECT_FLOAT_EQ(action->step(0.02f), 0.02f);  // a second step changes nothing
    };
    stepOnce(act::hide());
    EXPECT_FALSE(node->isVisible());
    stepOnce(act::show());
    EXPECT_TRUE(node->isVisible());
    stepOnce(act::callFunc([&] { ++calls; }));
    stepOnce(act::callFuncN([&](eng::Node* n) { seen = n; }));
    // One call although stepOnce steps twice: a finished action must not fire again.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, node.get());
}

TEST(EngineActions, SpawnEndsWithItsLongestPartAndKeepsTheSmallestLeftover) {
    auto node = eng::Node::create();
    auto spawn = act::together(act::delay(0.2f), act::moveBy(0.5f, {50, 0}), act::hide());
    spawn->start(node.get());
    EXPECT_FLOAT_EQ(spawn->duration(), 0.5f);
    // After 0.3 s the delay has 0.1 s to spare and hide all 0.3 s, but the move still needs 0.2 s
    // and leaves nothing. The smallest leftover, 0, is the result.
    EXPECT_FLOAT_EQ(spawn->step(0.3f), 0.0f);
    EXPECT_FALSE(spawn->isDone());
    // The parts run side by side, so hide has taken effect in the first step while the move is
    // still going.
    EXPECT_FALSE(node->isVisible());
    // The move uses 0.2 s of this step and returns 0.1 s, which is now the smallest leftover.
    EXPECT_NEAR(spawn->step(0.3f), 0.1f, 1e-6);
    EXPECT_TRUE(spawn->isDone());
    EXPECT_EQ(node->position(), Vec2(50, 0));
}

TEST(EngineActions, RepeatRunsItsInnerActionTheGivenNumberOfTimesWithinOneFrame) {
    auto node = eng::Node::create();
    int calls = 0;
    auto repeat = act::repeat(act::seq(act::moveBy(0.1f, {10, 0}), act::callFunc([&] { ++calls; })), 3);
    repeat->start(node.get());
    EXPECT_FLOAT_EQ(repeat->duration(), 0.3f);
    // Three rounds of 0.1 s fit into one step of 0.35 s and 0.05 s is handed back. Each round's
    // moveBy starts where the last one ended, which adds up to 30.
    EXPECT_NEAR(repeat->step(0.35f), 0.05f, 1e-6);
    EXPECT_TRUE(repeat->isDone());
    EXPECT_EQ(calls, 3);
    EXPECT_FLOAT_EQ(node->position().x, 30.0f);
}

TEST(EngineActions, RepeatForeverCountsTheSameForEverySlicing) {
    for (const auto& slices : kSlicings) {
        auto node = eng::Node::create();
        int calls = 0;
        auto forever = act::repeatForever(act::seq(act::delay(0.1f), act::callFunc([&] { ++calls; })));
        runSliced(*forever, *node, slices, 1.0);
        // The tenth call falls exactly on 1.0 s, so a leftover lost between rounds would show as
        // nine calls. With the 5.0 slice, all ten happen in one step.
        EXPECT_EQ(calls, 10) << "first slice " << slices[0];
        EXPECT_FALSE(forever->isDone());
    }
}

TEST(EngineActions, RepeatForeverOfAZeroLengthActionIsRefused) {
    // The log is shared by the whole process, so lines from earlier tests have to go before any
    // are counted.
    eng::LogCapture::shared().clear();
    auto node = eng::Node::create();
    int calls = 0;
    auto forever = act::repeatForever(act::seq(act::callFunc([&] { ++calls; }), act::delay(0.0f)));
    // The refusal is logged when the action is built, before it is started or stepped.
    EXPECT_EQ(eng::LogCapture::shared().lines().size(), 1u);
    forever->start(node.get());
    // Each step has to return: repeating rounds that use no time would never get to the end of a
    // frame. The refused action reports no leftover, does not run its callback and never counts as
    // done.
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(forever->step(1.0f / 60.0f), 0.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(forever->isDone());
    EXPECT_EQ(eng::LogCapture::shared().lines().size(), 1u);
}

TEST(EngineActions, AnimateShowsEachFrameForItsDelay) {
    std::vector<eng::SpriteFramePtr> frames;
    for (int i = 0; i < 4; ++i) {
        // The frames need no texture here. Their widths run from 10 to 13, so the sprite's size
        // also tells which one is shown.
        frames.push_back(std::make_shared<eng::SpriteFrame>(
            eng::SpriteFrame{nullptr, {0, 0, 10.0f + static_cast<float>(i), 10}, "f" + std::to_string(i)}));
    }
    auto sprite = std::make_shared<eng::Sprite>();
    auto animate = act::animate(std::make_shared<eng::Animation>(frames, 0.1f));
    EXPECT_FLOAT_EQ(animate->duration(), 0.4f);
    animate->start(sprite.get());
    // Pairs of step length and the frame shown after it. The steps end at 0.05, 0.1, 0.2, 0.35 and
    // 0.4 s: at 0.1 s exactly the next frame is already up, and at the end the last frame stays.
    const std::vector<std::pair<float, const char*>> expected = {
        {0.05f, "f0"}, {0.05f, "f1"}, {0.1f, "f2"}, {0.15f, "f3"}, {0.05f, "f3"}};
    for (const auto& [dt, name] : expected) {
        animate->step(dt);
        ASSERT_TRUE(sprite->displayFrame());
        EXPECT_EQ(sprite->displayFrame()->name, name);
    }
    EXPECT_TRUE(animate->isDone());
    EXPECT_EQ(sprite->contentSize(), eng::Size(13, 10));
}

TEST(EngineActions, ClonesStartFresh) {
    auto node = eng::Node::create();
    auto original = act::seq(act::moveBy(0.2f, {10, 0}), act::delay(0.1f));
    original->start(node.get());
    original->step(1.0f);
    ASSERT_TRUE(original->isDone());
    // Cloned from a finished action, so any progress copied along would make the clone done from
    // the start.
    auto copy = original->clone();
    copy->start(node.get());
    EXPECT_FALSE(copy->isDone());
    copy->step(0.1f);
    // The original left the node at 10. Half of the clone's 0.2 s move adds 5, counted from where
    // the node stands when the clone starts.
    EXPECT_FLOAT_EQ(node->position().x, 15.0f);
}

}  // namespace
