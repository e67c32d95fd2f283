// A frame is drawn only when the picture changed: every visible property of a
// node on the screen asks for one, a property set to what it already was asks
// for none, and a screen at rest draws nothing. The window loop learns from
// the director how long it may sleep.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/backends/headless/headless_backend.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/label.h"
#include "engine/core/layer.h"
#include "engine/core/sprite.h"
#include "engine/core/wake.h"
#include "play/zq_game.h"
#include "support/game_test.h"

namespace {

eng::Director& director() {
    return eng::Director::get();
}

// The cast to a reference throws if the director has another kind of backend, so a wrong set-up
// fails at once rather than counting nothing.
std::uint64_t framesDrawn() {
    return dynamic_cast<eng::HeadlessBackend&>(*director().backend()).framesDrawn();
}

// A scene with one sprite and one number label, whose picture files do not exist: the tests count
// frames and need no artwork. The two frames in SetUp() get the first drawing out of the way
// before a test takes its starting count.
class FrugalEngine : public ::testing::Test {
  protected:
    void SetUp() override {
        director().reset();
        director().setBackend(std::make_unique<eng::HeadlessBackend>());
        scene_ = eng::Scene::create();
        sprite_ = scene_->addChild(eng::Sprite::withFile("missing-on-purpose.png"));
        label_ = scene_->addChild(eng::NumberLabel::create("12", "missing-digits.png", 10, 20));
        director().runWithScene(scene_);
        frames(2);
    }
    void TearDown() override { director().reset(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) director().mainLoop(1.0f / 60.0f);
    }

    std::shared_ptr<eng::Scene> scene_;
    eng::Sprite* sprite_ = nullptr;
    eng::NumberLabel* label_ = nullptr;
};

// The changes pile up on one sprite and are not undone, so an entry must set something its
// forerunners have not. Order matters too: removing the children is a change because the entry
// before added one. From the visibility entry on the sprite is hidden, and the later ones still
// expect their frame.
TEST_F(FrugalEngine, EachVisibleChangeDrawsOneFrameAndARepeatedValueNone) {
    struct Change {
        const char* what;
        std::function<void(eng::Sprite&)> apply;
        // False where a second call is not a plain repeat, as adding a child adds another one; the
        // second half of the check is then skipped.
        bool sameAgain = true;  ///< applying it twice sets the same value
    };
    const eng::SpriteFramePtr other = eng::Sprite::withFile("other-missing.png")->displayFrame();
    const Change changes[] = {
        {"position", [](eng::Sprite& s) { s.setPosition(3, 4); }},
        {"scale", [](eng::Sprite& s) { s.setScale(2.0f); }},
        {"scale x", [](eng::Sprite& s) { s.setScaleX(0.5f); }},
        {"rotation", [](eng::Sprite& s) { s.setRotation(30.0f); }},
        {"opacity", [](eng::Sprite& s) { s.setOpacity(128); }},
        {"colour",
         [](eng::Sprite& s) {
             s.setColor({255, 0, 0});
         }},
        {"visibility", [](eng::Sprite& s) { s.setVisible(false); }},
        {"anchor",
         [](eng::Sprite& s) {
             s.setAnchorPoint({0, 0});
         }},
        {"mirroring", [](eng::Sprite& s) { s.setFlipX(true); }},
        {"blend", [](eng::Sprite& s) { s.setBlend(eng::Blend::Additive); }},
        {"frame", [&other](eng::Sprite& s) { s.setDisplayFrame(other); }},
        {"a child added", [](eng::Sprite& s) { s.addChild(eng::Node::create()); }, false},
        {"the children", [](eng::Sprite& s) { s.removeAllChildren(); }},
        {"z-order", [](eng::Sprite& s) { s.parent()->reorderChild(&s, 5); }, false},
    };
    for (const Change& c : changes) {
        const std::uint64_t before = framesDrawn();
        c.apply(*sprite_);
        // Three frames for one expected drawing: the change has to show, and must not keep asking
        // afterwards.
        frames(3);
        EXPECT_EQ(framesDrawn(), before + 1) << c.what << " changed: one frame";
        if (!c.sameAgain) continue;
        c.apply(*sprite_);
        frames(3);
        EXPECT_EQ(framesDrawn(), before + 1) << c.what << " set again to the same value: no frame";
    }
    const std::uint64_t before = framesDrawn();
    label_->setString("12");
    frames(1);
    EXPECT_EQ(framesDrawn(), before) << "a number label given its own text";
    label_->setString("13");  // same length, so the same size: the text alone must ask
    frames(1);
    EXPECT_EQ(framesDrawn(), before + 1) << "a number label given new digits";
}

// Changes made while the sprite is in no running scene cost nothing, and adding it costs one frame
// however many there were.
TEST_F(FrugalEngine, NodesOffTheScreenAskForNoFrame) {
    auto loose = eng::Sprite::withFile("missing-on-purpose.png");
    const std::uint64_t before = framesDrawn();
    loose->setPosition(10, 10);
    loose->setOpacity(3);
    loose->addChild(eng::Node::create());
    frames(2);
    EXPECT_EQ(framesDrawn(), before);
    scene_->addChild(loose);
    frames(2);
    EXPECT_EQ(framesDrawn(), before + 1) << "it shows once it is added";
}

TEST_F(FrugalEngine, TheNextDueStepTellsTheLoopHowLongItMaySleep) {
    EXPECT_GT(director().secondsUntilDue(), 1000.0) << "nothing scheduled, nothing moving";
    int steps = 0;
    sprite_->schedule(
        "tick", [&steps] { ++steps; }, 0.03f);
    EXPECT_NEAR(director().secondsUntilDue(), 0.03, 1e-4);
    director().mainLoop(0.01f);
    EXPECT_NEAR(director().secondsUntilDue(), 0.02, 1e-4);
    // Waking exactly when it is due runs the step.
    director().mainLoop(static_cast<float>(director().secondsUntilDue()));
    EXPECT_EQ(steps, 1);
    EXPECT_NEAR(director().secondsUntilDue(), 0.03, 1e-4);

    // A move is due when its place next steps by a pixel: every frame for a fast one, later for a slow one.
    sprite_->runAction(eng::act::moveBy(1.0f, {1000, 0}));
    EXPECT_EQ(director().secondsUntilDue(), 0.0) << "a fast move steps a pixel every millisecond";
    sprite_->stopAllActions();
    sprite_->runAction(eng::act::moveBy(1.0f, {10, 0}));
    EXPECT_NEAR(director().secondsUntilDue(), 0.03, 1e-4) << "a slow move's first step comes after the tick";
    frames(70);
    EXPECT_NEAR(director().secondsUntilDue(), 0.03, 0.031) << "the move is over";
    sprite_->setPosition(0, 0);
    EXPECT_EQ(director().secondsUntilDue(), 0.0) << "a frame is owed";
}

TEST_F(FrugalEngine, AWakeFromAnotherThreadIsDueAndItsHandlerRunsOnceInTheNextUnpausedFrame) {
    int wakes = 0;
    director().setWakeHandler([&wakes] { ++wakes; });
    frames(1);
    EXPECT_EQ(wakes, 0) << "no one asked";
    EXPECT_GT(director().secondsUntilDue(), 1000.0) << "a handler alone is never due";

    // The join makes sure the request has been made before the next line looks for it.
    std::thread([] { eng::wake::request(); }).join();
    EXPECT_EQ(director().secondsUntilDue(), 0.0) << "the sleeping loop must come round";
    // One request is used up by one run of the handler; the other two frames find nothing to do.
    frames(3);
    EXPECT_EQ(wakes, 1);
    EXPECT_GT(director().secondsUntilDue(), 1000.0);

    // A paused director keeps the wake until it runs again.
    director().pause();
    // Asked for during the pause: two paused frames leave the count at 1, and the first frame
    // after resume() delivers it.
    eng::wake::request();
    frames(2);
    EXPECT_EQ(wakes, 1);
    director().resume();
    frames(1);
    EXPECT_EQ(wakes, 2);
}

TEST_F(FrugalEngine, AScreenAtRestDrawsNoFrameForASecondThoughItsStepsRun) {
    // A heads-up display refreshed every step with what it already shows.
    int steps = 0;
    scene_->schedule(
        "hud",
        [this, &steps] {
            ++steps;
            label_->setString("12");
            sprite_->setPosition(40, 50);
            sprite_->setVisible(true);
        },
        0.03f);
    // The first run of the step really moves the sprite to (40, 50), so its frame must be drawn
    // before counting starts. Two frames are 0.033 s, just past the 0.03 s interval.
    frames(2);
    const std::uint64_t before = framesDrawn();
    frames(60);
    // A second holds about 33 intervals of 0.03 s; a step run on every second frame would still
    // reach 30. This shows the quiet came from unchanged values and not from steps that never ran.
    EXPECT_GE(steps, 30);
    EXPECT_EQ(framesDrawn(), before) << "a second at rest";
    label_->setString("11");
    frames(60);
    EXPECT_EQ(framesDrawn(), before + 1) << "the count-down's next second";
}

class FrugalScreens : public GameTest {};

// Once the board is at rest, two seconds are 120 frames. The lower bound shows the small
// animations still get drawn, the upper one that they do not drag the whole frame rate along.
TEST_F(FrugalScreens, ThePlayAtRestDrawsOnlyTheFramesOfItsShineAndClock) {
    session().startLevel(5);
    session().advanceSeconds(3.0);
    ASSERT_TRUE(session().game()->isAtRest());
    std::uint64_t before = framesDrawn();
    session().advanceSeconds(2.0);
    // Gold pieces shine through a few pictures and the count-down changes its
    // digits; the rest of the board lies still.
    EXPECT_GE(framesDrawn(), before + 2);
    EXPECT_LT(framesDrawn(), before + 60) << "far fewer than the 120 frames of two seconds";
    before = framesDrawn();
    for (int c = 0; c < ZQ_Game::kCells; ++c) {
        // Looks for the first cell whose linkNum is at least 3 and taps just that one, since the
        // board is different after the tap.
        if (session().game()->groupAt(c).linkNum < 3) continue;
        session().tapCell(c);
        break;
    }
    // 20 frames are a third of a second, or about 11 steps of 0.03 s, so asking for 5 drawn frames
    // leaves room for steps that change nothing visible.
    session().advanceFrames(20);
    // The pieces change with the play's 0.03 s steps, not every frame.
    EXPECT_GE(framesDrawn(), before + 5) << "a clear animates";
}

}  // namespace
