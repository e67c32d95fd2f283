// The horizontal scroll view: dragging within its content, momentum after a
// throw, animated offsets, and what it clips.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/backends/headless/headless_backend.h"
#include "engine/core/director.h"
#include "engine/core/scroll_view.h"
#include "engine/core/sprite.h"

namespace {

using eng::Touch;
using eng::Vec2;

// Sends touches to a scroll view four pages wide and reads back the offset of its container. The
// content is 1280 points wide in a view of 320, so the offset runs from 0 at the first page to 320
// - 1280 = -960 at the last, negative because the container moves left. The drag helper runs a
// frame before each move, which gives a throw its speed, and further frames let momentum or an
// animated offset play out.
Touch touchAt(Vec2 p) {
    return {0, p, p, p};
}

class CountingDelegate : public eng::ScrollViewDelegate {
  public:
    void scrollViewDidScroll(eng::ScrollView*) override { ++scrolls; }
    int scrolls = 0;
};

class EngineScrollView : public ::testing::Test {
  protected:
    void SetUp() override {
        director().reset();
        director().setBackend(std::make_unique<eng::HeadlessBackend>());
        director().setFrameSize({320, 480});
        scene_ = eng::Scene::create();
        director().runWithScene(scene_);
        auto container = eng::Node::create();
        view_ = scene_->addChild(eng::ScrollView::create({320, 480}, container));
        view_->setContentSize({4 * 320, 480});
        view_->setDelegate(&delegate_);
    }
    void TearDown() override { director().reset(); }
    static eng::Director& director() { return eng::Director::get(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) director().mainLoop(1.0f / 60.0f);
    }
    /// A finger dragged from x0 to x1 in `steps` moves, one frame apart.
    void drag(float x0, float x1, int steps) {
        director().touches().touchBegan(touchAt({x0, 240}));
        for (int i = 1; i <= steps; ++i) {
            frames(1);
            director().touches().touchMoved(touchAt({x0 + (x1 - x0) * static_cast<float>(i) / steps, 240}));
        }
        // No frame passes between the last move and the lift, so the finger leaves at full speed
        // and the throw can start.
        director().touches().touchEnded(touchAt({x1, 240}));
    }
    std::shared_ptr<eng::Scene> scene_;
    eng::ScrollView* view_ = nullptr;
    CountingDelegate delegate_;
};

TEST_F(EngineScrollView, DragMovesTheContainerWithinItsContent) {
    director().touches().touchBegan(touchAt({300, 240}));
    director().touches().touchMoved(touchAt({200, 240}));
    EXPECT_EQ(view_->contentOffset(), Vec2(-100, 0));
    director().touches().touchMoved(touchAt({200, 400}));  // vertical moves do nothing
    EXPECT_EQ(view_->contentOffset(), Vec2(-100, 0));
    // Moving 300 points right from -100 would give 200, so the offset is held at 0.
    director().touches().touchMoved(touchAt({500, 400}));  // cannot go before the first page
    EXPECT_EQ(view_->contentOffset(), Vec2(0, 0));
    // Three moves give three notices, although the vertical one left the offset alone.
    EXPECT_EQ(delegate_.scrolls, 3);
    frames(30);  // a finger held still throws nothing
    director().touches().touchEnded(touchAt({500, 400}));
    frames(10);
    EXPECT_EQ(view_->contentOffset(), Vec2(0, 0));

    view_->setContentOffset({-960, 0}, false);
    // Each of the two drags covers 290 points in one frame. The first pulls the view back to -670,
    // the second returns it to -960 with a fast throw to the left, which must not carry it past
    // the end.
    drag(10, 300, 1);
    drag(300, 10, 1);
    frames(120);
    EXPECT_EQ(view_->contentOffset().x, -960.0f);  // nor after the last
}

TEST_F(EngineScrollView, ThrowKeepsMovingThenSlowsToAStop) {
    view_->setContentOffset({-640, 0}, false);
    drag(300, 240, 3);  // 20 points a frame
    const float released = view_->contentOffset().x;
    EXPECT_FLOAT_EQ(released, -700.0f);
    frames(1);
    const float firstStep = released - view_->contentOffset().x;
    EXPECT_GT(firstStep, 10.0f);
    frames(5);
    float before = view_->contentOffset().x;
    frames(1);
    EXPECT_LT(before - view_->contentOffset().x, firstStep);  // decaying
    frames(300);
    before = view_->contentOffset().x;
    // The comparison below is exact, so the momentum has to end altogether and not just become too
    // slow to notice.
    frames(10);
    EXPECT_EQ(view_->contentOffset().x, before);  // stopped
    EXPECT_LT(before, released);
}

TEST_F(EngineScrollView, StopMomentumEndsAThrowAtOnce) {
    view_->setContentOffset({-640, 0}, false);
    drag(300, 240, 3);
    view_->stopMomentum();
    const Vec2 at = view_->contentOffset();
    frames(30);
    EXPECT_EQ(view_->contentOffset(), at);
}

TEST_F(EngineScrollView, AnimatedOffsetTakesAFewFramesAndLandsExactly) {
    const int before = delegate_.scrolls;
    view_->setContentOffset({-320, 0}, true);
    frames(4);
    const float midway = view_->contentOffset().x;
    EXPECT_LT(midway, 0.0f);
    EXPECT_GT(midway, -320.0f);
    // A newer request takes over from wherever the view is.
    view_->setContentOffset({-640, 0}, true);
    frames(9);
    EXPECT_EQ(view_->contentOffset(), Vec2(-640, 0));
    // By now 13 frames have passed since the count was taken, 4 and then 9, so this asks for about
    // one notice a frame.
    EXPECT_GE(delegate_.scrolls - before, 12);
    view_->setContentOffset({-960, 0}, true);
    // Stopping the momentum also ends an animated offset. No frame has run since the request, so
    // the view stays where it was.
    view_->stopMomentum();
    frames(20);
    EXPECT_EQ(view_->contentOffset(), Vec2(-640, 0));
}

TEST_F(EngineScrollView, TouchesOutsideTheViewOrWhileDisabledAreNotClaimed) {
    view_->setViewSize({320, 200});
    // The view is now only 200 points high, so a touch at y 300 is above it and the move that
    // follows has no effect.
    director().touches().touchBegan(touchAt({100, 300}));
    director().touches().touchMoved(touchAt({0, 300}));
    EXPECT_EQ(view_->contentOffset(), Vec2(0, 0));
    director().touches().touchEnded(touchAt({0, 300}));
    view_->setTouchEnabled(false);
    drag(300, 100, 2);
    EXPECT_EQ(view_->contentOffset(), Vec2(0, 0));
}

TEST_F(EngineScrollView, ClipsPagesOutsideTheView) {
    auto& backend = dynamic_cast<eng::HeadlessBackend&>(*director().backend());
    auto texture = backend.placeholderTexture("card", {300, 400});
    for (int page = 0; page < 4; ++page) {
        auto card = std::make_shared<eng::Sprite>();
        (void)card->initWithFrame(
            std::make_shared<eng::SpriteFrame>(eng::SpriteFrame{texture, {0, 0, 300, 400}, "card"}));
        // Cards 300 wide are centred 320 apart: page 0 covers 10 to 310, and page 1 starts at 330,
        // outside the view. Moved left by 160 they cover -150 to 150 and 170 to 470, so both show,
        // while page 2 starts at 490 and does not.
        card->setPosition(160.0f + 320.0f * static_cast<float>(page), 240);
        view_->container()->addChild(card);
    }
    frames(1);
    EXPECT_EQ(backend.lastDrawCount(), 1);
    view_->setContentOffset({-160, 0}, false);
    frames(1);
    EXPECT_EQ(backend.lastDrawCount(), 2);
}

}  // namespace
