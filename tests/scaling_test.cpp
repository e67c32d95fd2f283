#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "engine/core/director.h"
#include "engine/core/sprite.h"
#include "shell/scaling.h"
#include "support/game_test.h"

namespace {

struct ResolutionCase {
    eng::Size surface;
    bool highDensity;
    std::string resourceSet;
    eng::Size window;  ///< the logical window after start-up
};

harness::SessionOptions onSurface(eng::Size surface, bool highDensity) {
    harness::SessionOptions options;
    options.surface = surface;
    options.highDensity = highDensity;
    return options;
}

eng::Size swapped(eng::Size s) {
    return {s.height, s.width};
}

}  // namespace

class ScalingTest : public GameTest {};

TEST_F(ScalingTest, ResolutionTableInBothDensitiesAndOrientations) {
    const float r480x800 = 800.0f / 480.0f;
    const float r720x1280 = 1280.0f / 720.0f;
    // Density off: the design resolution below. Density on: the view keeps the surface.
    const std::vector<ResolutionCase> portrait = {
        {{320, 480}, false, "normal", {320, 480}},
        {{320, 480}, true, "hd", {320, 480}},
        // The "normal" pictures need the small frame, whatever the surface.
        {{640, 960}, false, "normal", {320, 480}},
        {{640, 960}, true, "hd", {640, 960}},
        {{640, 1136}, false, "hd", {640, 1136}},
        {{640, 1136}, true, "hd", {640, 1136}},
        {{480, 800}, false, "hd", {640, 640 * r480x800}},
        {{480, 800}, true, "hd", {480, 800}},
        {{720, 1280}, false, "hd", {640, 640 * r720x1280}},
        {{720, 1280}, true, "hd", {720, 1280}},
        {{240, 320}, false, "normal", {320, 480}},
        {{240, 320}, true, "normal", {240, 320}},
        // A short side of exactly 320 is not above 320.
        {{320, 400}, false, "normal", {320, 480}},
        // 568 / 320 is the tall shape: "hd" by the ratio, yet the small design frame.
        {{320, 568}, false, "hd", {320, 480}},
    };
    for (const ResolutionCase& c : portrait) {
        for (bool landscape : {false, true}) {
            const eng::Size surface = landscape ? swapped(c.surface) : c.surface;
            // Off, the design resolution stays portrait-shaped; on, the window is the surface.
            const eng::Size window = landscape && c.highDensity ? swapped(c.window) : c.window;
            SCOPED_TRACE(std::to_string(int(surface.width)) + "x" + std::to_string(int(surface.height)) +
                         (c.highDensity ? " high density" : ""));
            restart(onSurface(surface, c.highDensity));
            eng::Director& director = eng::Director::get();
            EXPECT_EQ(director.resources().resourceDirectory(), c.resourceSet);
            // The web page fetches the set this names before the game starts.
            EXPECT_EQ(AppDelegate::resourceSetFor(surface, c.highDensity), c.resourceSet);
            EXPECT_EQ(director.winSize(), window);
            EXPECT_TRUE(session().logged("111111111111111111111111111111"));
            EXPECT_EQ(session().logged("!!!!!!!!!!!! IS_NOT_RETINA"), !c.highDensity);
        }
    }
}

TEST(StandInPictures, TheSmallerSetStandsInWhenTheWindowShowsTheSurfaceAtHalfSizeOrLess) {
    struct Case {
        eng::Size shownIn;
        int divisor;
    };
    const eng::Size surface{640, 1136};
    const Case cases[] = {
        {{}, 1},           // shown at its own size
        {{640, 1136}, 1},  // one pixel for one
        {{321, 570}, 1},   // a little over half: the larger pictures still show
        {{320, 568}, 2},   // exactly half
        {{200, 400}, 2},   // smaller still
        {{1280, 568}, 2},  // a wide window: the height sets the scale
        {{320, 2000}, 2},  // a tall one: the width does
        {{0, 568}, 1},     // no size known
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppDelegate::standInDivisorFor(surface, c.shownIn), c.divisor)
            << c.shownIn.width << "x" << c.shownIn.height;
    }
}

TEST_F(ScalingTest, ThreeByTwoSurfacesLogWhichSetTheDensityChose) {
    restart(onSurface({640, 960}, false));
    EXPECT_TRUE(session().logged("222"));
    EXPECT_FALSE(session().logged("111"));
    restart(onSurface({640, 960}, true));
    EXPECT_TRUE(session().logged("111"));
    EXPECT_FALSE(session().logged("222"));
    // Other shapes log neither.
    restart(onSurface({720, 1280}, false));
    EXPECT_FALSE(session().logged("111"));
    EXPECT_FALSE(session().logged("222"));
}

TEST_F(ScalingTest, TheTallShapeIsExactOnlyFor640x1136) {
    EXPECT_EQ(aspectRatio({640, 1136}), kRatioTall);
    EXPECT_EQ(aspectRatio({1136, 640}), kRatioTall);
    EXPECT_NE(aspectRatio({720, 1280}), kRatioTall);
    EXPECT_EQ(aspectRatio({640, 960}), kRatio3x2);
    EXPECT_EQ(windowAspectRatio(), kRatioTall);  // the default 640 × 1136 session
}

TEST_F(ScalingTest, DesignCentreIsTheWindowCentreInPortrait) {
    for (eng::Size surface : {eng::Size{640, 1136}, eng::Size{480, 800}, eng::Size{320, 480}}) {
        restart(onSurface(surface, false));
        const eng::Size win = eng::Director::get().winSize();
        const eng::Vec2 centre = designPoint(160, 240);
        EXPECT_FLOAT_EQ(centre.x, win.width / 2);
        EXPECT_FLOAT_EQ(centre.y, win.height / 2);
        // The 320 × 480 frame is stretched onto the whole window, each axis on its own.
        const eng::Vec2 corner = designPoint(320, 480);
        EXPECT_FLOAT_EQ(corner.x, win.width);
        EXPECT_FLOAT_EQ(corner.y, win.height);
        EXPECT_EQ(designPoint(0, 0), eng::Vec2(0, 0));
    }
}

TEST_F(ScalingTest, LandscapeWindowReadsTheFrameAs480x320) {
    restart(onSurface({1136, 640}, true));
    const eng::Size win = eng::Director::get().winSize();
    ASSERT_GT(win.width, win.height);
    const eng::Vec2 centre = designPoint(240, 160);
    EXPECT_FLOAT_EQ(centre.x, win.width / 2);
    EXPECT_FLOAT_EQ(centre.y, win.height / 2);
    const eng::Vec2 corner = designPoint(480, 320);
    EXPECT_FLOAT_EQ(corner.x, win.width);
    EXPECT_FLOAT_EQ(corner.y, win.height);
}

TEST_F(ScalingTest, PercentPoints) {
    EXPECT_EQ(percentPoint({200, 50}, 25, 10), eng::Vec2(50, 5));
    EXPECT_EQ(percentPoint({640, 1136}, 0, 100), eng::Vec2(0, 1136));
    EXPECT_EQ(percentPoint({640, 1136}, -10, 150), eng::Vec2(-64, 1704));
    // Single precision, width × a first, then / 100.
    EXPECT_EQ(percentPoint({640, 1136}, 34 / 3.2f, 106 / 4.8f).y, 1136.0f * (106 / 4.8f) / 100.0f);
    const eng::Size win = eng::Director::get().winSize();
    EXPECT_EQ(winPercentPoint(50, 50), eng::Vec2(win.width / 2, win.height / 2));
}

TEST_F(ScalingTest, FullScreenBackgroundCoversTheWindow) {
    struct Case {
        eng::Size surface;
        bool highDensity;
        eng::Size picture;
    };
    const std::vector<Case> cases = {
        {{640, 1136}, false, {320, 480}},  // wider than the window: fits the height
        {{640, 1136}, false, {320, 600}},  // taller: fits the width
        {{640, 960}, false, {640, 960}},   // the same shape: exactly the window
        {{1136, 640}, true, {640, 960}},   // a portrait picture in a landscape window
    };
    for (const Case& c : cases) {
        restart(onSurface(c.surface, c.highDensity));
        const eng::Size win = eng::Director::get().winSize();
        auto background = std::make_shared<eng::Sprite>();
        background->setContentSize(c.picture);
        fitBackground(background.get());
        const float w = c.picture.width * background->scaleX();
        const float h = c.picture.height * background->scaleY();
        SCOPED_TRACE(std::to_string(int(c.picture.width)) + "x" + std::to_string(int(c.picture.height)));
        EXPECT_EQ(background->scaleX(), background->scaleY());
        EXPECT_EQ(background->position(), eng::Vec2(win.width / 2, win.height / 2));
        EXPECT_EQ(background->anchorPoint(), eng::Vec2(0.5f, 0.5f));
        EXPECT_GE(w, win.width - 0.01f);
        EXPECT_GE(h, win.height - 0.01f);
        // One side fits exactly; only the other overflows.
        EXPECT_TRUE(std::abs(w - win.width) < 0.01f || std::abs(h - win.height) < 0.01f);
    }
}
