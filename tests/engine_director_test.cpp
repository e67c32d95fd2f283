// The director: show-all fit of the design area into the frame, and the
// order of lifecycle hooks around scene changes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_backend.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/label.h"
#include "engine/core/layer.h"
#include "engine/core/music.h"
#include "engine/core/sprite.h"

namespace {

using eng::Size;
using eng::Vec2;

// Drives the director singleton through a headless backend, checking how it maps frame pixels to
// window points and how it changes scenes. Scenes hold HookLayer children that append to a shared
// journal, so the order of lifecycle hooks can be compared as text. In the fixture tests time
// passes when frames runs the main loop in steps of 1/60 s; thirty of them cover the default 0.5 s
// fade. The director is reset around each test, since scenes and settings would otherwise carry
// over. The last test needs a director with no backend, so it works outside the fixture.
class EngineDirector : public ::testing::Test {
  protected:
    void SetUp() override {
        director().reset();
        director().setBackend(std::make_unique<eng::HeadlessBackend>());
    }
    void TearDown() override { director().reset(); }
    static eng::Director& director() { return eng::Director::get(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) director().mainLoop(1.0f / 60.0f);
    }
    std::vector<std::string> journal;  // outlives the scenes: the tear-down still runs their exit hooks
};

// The smaller of the two axis ratios sets the scale, and the leftover is split evenly. A 640 by
// 1120 frame and a 320 by 480 design have ratios 2 and 2.33; scale 2 fills 960 pixels of height
// and leaves 80 above and below. Pixel (640, 1040) becomes x 640 / 2 = 320 and y 480 - (1040 - 80)
// / 2 = 0, since pixels count down from the top and points up from the bottom.
TEST_F(EngineDirector, ShowAllFitMapsFramePixelsToWindowPoints) {
    struct Case {
        Size frame, design;
        Vec2 pixel, point;
    };
    const std::vector<Case> cases = {
        // Same shape, half size: corners map to corners, y flips.
        {{320, 480}, {640, 960}, {0, 0}, {0, 960}},
        {{320, 480}, {640, 960}, {320, 480}, {640, 0}},
        // A wider frame: borders left and right (scale 1, 80 px each side).
        {{480, 480}, {320, 480}, {80, 480}, {0, 0}},
        {{480, 480}, {320, 480}, {240, 240}, {160, 240}},
        // A taller frame: borders above and below (scale 2, 80 px each).
        {{640, 1120}, {320, 480}, {0, 80}, {0, 480}},
        {{640, 1120}, {320, 480}, {640, 1040}, {320, 0}},
        // No design resolution: the window is the frame.
        {{200, 100}, {0, 0}, {50, 25}, {50, 75}},
    };
    for (const Case& c : cases) {
        director().setFrameSize(c.frame);
        director().setDesignResolution(c.design);
        const Vec2 p = director().frameToWindow(c.pixel);
        EXPECT_NEAR(p.x, c.point.x, 1e-3f) << c.frame.width << "x" << c.frame.height;
        EXPECT_NEAR(p.y, c.point.y, 1e-3f) << c.frame.width << "x" << c.frame.height;
        const Vec2 back = director().windowToFrame(p);
        EXPECT_NEAR(back.x, c.pixel.x, 1e-3f);
        EXPECT_NEAR(back.y, c.pixel.y, 1e-3f);
    }
    director().setFrameSize({640, 1120});
    director().setDesignResolution({320, 480});
    EXPECT_EQ(director().winSize(), Size(320, 480));
    EXPECT_EQ(director().viewport(), eng::Rect(0, 80, 640, 960));
    director().setDesignResolution({0, 0});
    EXPECT_EQ(director().winSize(), Size(640, 1120));
}

/// A screen that writes its lifecycle hooks into a journal.
class HookLayer : public eng::Layer {
  public:
    HookLayer(std::string name, std::vector<std::string>& journal)
        : name_(std::move(name)), journal_(journal) {}
    // The note is written after the base hook has returned, so it stands for a completed enter;
    // onExit writes its note first, before the base class takes the layer down.
    void onEnter() override {
        eng::Layer::onEnter();
        journal_.push_back(name_ + " enter");
    }
    void onEnterTransitionDidFinish() override {
        eng::Layer::onEnterTransitionDidFinish();
        journal_.push_back(name_ + " entered");
    }
    void onExit() override {
        journal_.push_back(name_ + " exit");
        eng::Layer::onExit();
    }

  private:
    std::string name_;
    std::vector<std::string>& journal_;
};

std::shared_ptr<eng::Scene> sceneWith(const std::string& name, std::vector<std::string>& journal) {
    auto scene = eng::Scene::create();
    scene->addChild(std::make_shared<HookLayer>(name, journal));
    return scene;
}

// With nothing running, runWithScene enters A and finishes at once, without a fade. replaceScene
// makes B the running scene straight away, while A stays alive until the fade ends; then A exits
// before B hears that its transition is finished.
TEST_F(EngineDirector, ReplaceSceneCrossFadesThenSwapsHooksInOrder) {
    director().runWithScene(sceneWith("A", journal));
    EXPECT_EQ(journal, (std::vector<std::string>{"A enter", "A entered"}));

    auto b = sceneWith("B", journal);
    eng::Scene* bRaw = b.get();
    int oldSceneSteps = 0;
    director().runningScene()->schedule(
        "tick", [&] { ++oldSceneSteps; }, 0.0f);
    director().replaceScene(b);
    EXPECT_EQ(journal.back(), "B enter");
    EXPECT_TRUE(director().isInTransition());
    EXPECT_EQ(director().runningScene(), bRaw);
    frames(29);
    EXPECT_EQ(journal.size(), 3u);  // nothing more until the 0.5 s are over
    EXPECT_EQ(oldSceneSteps, 29);   // the old screen runs on under the fade
    // Frame 30 completes 30 / 60 = 0.5 s. The old scene still gets its step in this frame before
    // it is cleaned up, which is why the count ends at 30 and not 29.
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"A enter", "A entered", "B enter", "A exit", "B entered"}));
    EXPECT_FALSE(director().isInTransition());
    frames(5);
    EXPECT_EQ(oldSceneSteps, 30);  // dropped with the old scene's cleanup
}

// A back press during a fade is dropped, not saved for later: one press in the fade and one after
// it leave the counter at 1, not 2.
TEST_F(EngineDirector, KeysReachNoScreenDuringAFade) {
    struct BackCounter : eng::KeyHandler {
        int presses = 0;
        void keyBackClicked() override { ++presses; }
    } counter;
    director().keys().add(&counter);
    director().runWithScene(sceneWith("A", journal));
    director().replaceScene(sceneWith("B", journal));
    director().keys().back();
    EXPECT_EQ(counter.presses, 0);
    frames(30);
    director().keys().back();
    EXPECT_EQ(counter.presses, 1);
    // The handler is a local registered by address in a singleton that outlives it, so it has to
    // leave before the test returns.
    director().keys().remove(&counter);
}

// C is asked for at frame 10 of B's fade, waits until frame 30, and then gets a full fade of its
// own, hence 20 frames and 30 more. B is therefore fully entered before C enters and B exits.
TEST_F(EngineDirector, ReplaceAskedDuringAFadeTakesOverAtItsEnd) {
    director().runWithScene(sceneWith("A", journal));
    director().replaceScene(sceneWith("B", journal));
    frames(10);
    director().replaceScene(sceneWith("C", journal));
    frames(20);
    frames(30);
    EXPECT_EQ(journal, (std::vector<std::string>{"A enter", "A entered", "B enter", "A exit", "B entered",
                                                 "C enter", "B exit", "C entered"}));
    EXPECT_FALSE(director().isInTransition());
}

// A ColorLayer gives one solid, so the counts show which scenes were drawn: 1 for A, 1 + 2 = 3
// while the fade draws both, and 2 once B is alone.
TEST_F(EngineDirector, RenderDrawsTheRunningSceneAndBothScenesDuringAFade) {
    auto& backend = dynamic_cast<eng::HeadlessBackend&>(*director().backend());
    auto a = eng::Scene::create();
    a->addChild(eng::ColorLayer::create({255, 0, 0, 255}));
    director().runWithScene(a);
    frames(1);
    EXPECT_EQ(backend.lastSolidCount(), 1);
    auto b = eng::Scene::create();
    b->addChild(eng::ColorLayer::create({0, 0, 255, 255}));
    b->addChild(eng::ColorLayer::create({0, 0, 255, 128}));
    director().replaceScene(b);
    frames(1);
    EXPECT_EQ(backend.lastSolidCount(), 3);
    frames(30);
    EXPECT_EQ(backend.lastSolidCount(), 2);
}

TEST_F(EngineDirector, EndRunsTheExitHooks) {
    director().runWithScene(sceneWith("A", journal));
    director().end();
    EXPECT_EQ(journal.back(), "A exit");
    EXPECT_EQ(director().runningScene(), nullptr);
    frames(1);  // rendering nothing is fine
}

}  // namespace

TEST(EngineWithoutBackend, TheCorePicksNoBackendYetTheClockAndTheNodesRun) {
    // The program picks the backend; until it does the core loads, plays and draws nothing.
    eng::Director& director = eng::Director::get();
    director.reset();
    director.setBackend(nullptr);

    auto scene = eng::Scene::create();
    auto mover = eng::Layer::create();
    scene->addChild(mover);
    scene->addChild(eng::TextLabel::create("score", "Courier-Bold", 20));
    scene->addChild(eng::Sprite::withFile("missing.png"));
    // No scene is running yet, so replaceScene has to start this one by itself; the 0.5 s move
    // below can then complete within the 60 frames.
    director.replaceScene(scene);
    mover->runAction(eng::act::moveTo(0.5f, {100, 0}));
    eng::music::play("bgm.mp3");
    for (int i = 0; i < 60; ++i) director.mainLoop(1.0f / 60.0f);

    EXPECT_FALSE(director.hasBackend());
    // A picture asked for before then is a blank stand-in, never kept.
    const eng::TexturePtr blank = director.textures().load("missing.png");
    ASSERT_NE(blank, nullptr);
    EXPECT_TRUE(blank->isPlaceholder());
    // The first picture is still held by blank, so a new one cannot get the same address, and the
    // comparison proves that nothing was cached.
    EXPECT_NE(director.textures().load("missing.png"), blank);
    EXPECT_FALSE(eng::music::isPlaying());
    EXPECT_NEAR(director.engineTime(), 1.0, 1e-4);
    EXPECT_FLOAT_EQ(mover->position().x, 100.0f);
    director.reset();
}
