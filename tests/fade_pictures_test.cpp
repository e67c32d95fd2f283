// A screen change whose pictures are still decoding on other threads: the
// cross-fade keeps showing the outgoing screen until they can be drawn
// without a wait, never waits for them itself, and ends on time regardless.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_backend.h"
#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/picture_readiness.h"
#include "engine/core/render_context.h"
#include "engine/core/sprite.h"

namespace {

using eng::TextureReadiness;

/// A picture as the window's backend has it: decoding, then decoded, then
/// handed to the renderer by finishLoading().
class DecodingPicture final : public eng::Texture {
  public:
    explicit DecodingPicture(std::string name) : Texture(std::move(name), {8, 8}, false) {}
    [[nodiscard]] TextureReadiness readiness() const override { return state; }
    void finishLoading() const override {
        if (state == TextureReadiness::Decoding) ++waits;  // the frame would have stalled here
        if (state != TextureReadiness::Drawable) ++handOvers;
        state = TextureReadiness::Drawable;
    }
    mutable TextureReadiness state = TextureReadiness::Decoding;
    mutable int waits = 0;
    mutable int handOvers = 0;
};

std::shared_ptr<eng::Sprite> spriteOf(const std::shared_ptr<DecodingPicture>& picture) {
    auto sprite = std::make_shared<eng::Sprite>();
    EXPECT_TRUE(sprite->initWithFrame(
        std::make_shared<eng::SpriteFrame>(eng::SpriteFrame{picture, {0, 0, 8, 8}, picture->path()})));
    return sprite;
}

class FadePictures : public ::testing::Test {
  protected:
    void SetUp() override {
        director().reset();
        auto headless = std::make_unique<eng::HeadlessBackend>();
        backend = headless.get();
        director().setBackend(std::move(headless));
        auto outgoing = eng::Scene::create();
        outgoing->addChild(eng::ColorLayer::create({255, 0, 0, 255}));
        director().runWithScene(outgoing);
        frames(1);
    }
    void TearDown() override { director().reset(); }
    static eng::Director& director() { return eng::Director::get(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) director().mainLoop(1.0f / 60.0f);
    }

    eng::HeadlessBackend* backend = nullptr;
    std::shared_ptr<DecodingPicture> shown = std::make_shared<DecodingPicture>("shown.png");
    std::shared_ptr<DecodingPicture> fadingIn = std::make_shared<DecodingPicture>("fading-in.png");

    /// The incoming screen: one picture in view, one still fully transparent.
    std::shared_ptr<eng::Scene> incoming() const {
        auto scene = eng::Scene::create();
        scene->addChild(spriteOf(shown));
        auto later = spriteOf(fadingIn);
        later->setOpacity(0);
        scene->addChild(later);
        return scene;
    }
};

}  // namespace

TEST_F(FadePictures, TheOutgoingScreenStaysUntilTheIncomingPicturesAreDrawable) {
    fadingIn->state = TextureReadiness::Decoded;
    director().replaceScene(incoming());
    frames(3);
    // Only the outgoing colour layer is drawn; the decoded picture was handed
    // over meanwhile, the one still decoding was left alone.
    EXPECT_EQ(backend->lastSolidCount(), 1);
    EXPECT_EQ(backend->lastDrawCount(), 0);
    EXPECT_EQ(fadingIn->state, TextureReadiness::Drawable);
    EXPECT_EQ(shown->state, TextureReadiness::Decoding);

    shown->state = TextureReadiness::Decoded;
    frames(1);
    EXPECT_EQ(shown->state, TextureReadiness::Drawable);
    EXPECT_EQ(backend->lastDrawCount(), 0);  // the frame that handed it over draws no more than before
    frames(1);
    EXPECT_EQ(backend->lastSolidCount(), 1);
    EXPECT_EQ(backend->lastDrawCount(), 2);  // both screens now, the incoming under the outgoing
    EXPECT_EQ(shown->waits + fadingIn->waits, 0);
    EXPECT_EQ(shown->handOvers + fadingIn->handOvers, 2);
}

TEST_F(FadePictures, PicturesThatNeverDecodeDoNotStretchTheFade) {
    director().replaceScene(incoming());
    frames(29);
    EXPECT_TRUE(director().isInTransition());
    EXPECT_EQ(backend->lastDrawCount(), 0);
    frames(1);  // the 0.5 s are over, as for any fade
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(backend->lastSolidCount(), 0);
    EXPECT_EQ(backend->lastDrawCount(), 2);
    EXPECT_EQ(shown->waits, 0);
}

TEST(PreparePictures, HandsOverAtLeastOneDecodedPictureACallEvenWithoutTime) {
    auto first = std::make_shared<DecodingPicture>("first.png");
    auto second = std::make_shared<DecodingPicture>("second.png");
    first->state = second->state = TextureReadiness::Decoded;
    auto scene = eng::Scene::create();
    scene->addChild(spriteOf(first));
    scene->addChild(spriteOf(second));
    // No time to spare: one picture a call; ready once a call finds nothing left to do.
    EXPECT_FALSE(eng::preparePictures(*scene, 0.0));
    EXPECT_EQ(first->handOvers + second->handOvers, 1);
    EXPECT_FALSE(eng::preparePictures(*scene, 0.0));
    EXPECT_EQ(first->handOvers + second->handOvers, 2);
    EXPECT_TRUE(eng::preparePictures(*scene, 0.0));
    EXPECT_EQ(first->handOvers + second->handOvers, 2);
}

namespace {

/// A target that may keep its last frame: it notes what each frame draws and
/// the held frame's opacity it is asked for.
class HoldingContext final : public eng::RenderContext {
  public:
    explicit HoldingContext(bool canHold) : canHold_(canHold) {}
    void drawTexture(const eng::Texture&, const eng::Rect&, const eng::Quad&, eng::Color4,
                     eng::Blend) override {}
    void drawSolid(const eng::Quad&, eng::Color4 color) override { solids.push_back(color); }
    void pushClip(const eng::Rect&) override {}
    void popClip() override {}
    bool holdShownFrame() override {
        ++holds;
        return canHold_;
    }
    bool fadeHeldFrame(float opacity) override {
        if (!canHold_) return false;
        fades.push_back(opacity);
        return true;
    }
    std::vector<eng::Color4> solids;
    std::vector<float> fades;
    int holds = 0;

  private:
    bool canHold_;
};

class HoldingBackend final : public eng::HeadlessBackend {
  public:
    explicit HoldingBackend(bool canHold) : context(canHold) {}
    void render(eng::Node* scene) override {
        context.solids.clear();
        if (scene) scene->visit(context, eng::Affine{}, 1.0f);
    }
    HoldingContext context;
};

}  // namespace

// A target that keeps its last frame holds the outgoing screen once and fades it out over the
// incoming one, which alone is drawn; one that cannot has the outgoing screen drawn each frame at the
// fade's opacity, as before.
TEST(CrossFade, TheOutgoingScreenIsHeldOnceWhereTheTargetCanAndDrawnEachFrameWhereNot) {
    const eng::Color4 red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    for (const bool canHold : {true, false}) {
        SCOPED_TRACE(canHold ? "held" : "drawn again");
        eng::Director& director = eng::Director::get();
        director.reset();
        auto owned = std::make_unique<HoldingBackend>(canHold);
        HoldingBackend* backend = owned.get();
        director.setBackend(std::move(owned));
        auto outgoing = eng::Scene::create();
        outgoing->addChild(eng::ColorLayer::create(red));
        director.runWithScene(outgoing);
        director.mainLoop(1.0f / 60.0f);
        auto incoming = eng::Scene::create();
        incoming->addChild(eng::ColorLayer::create(blue));
        director.replaceScene(incoming, 0.5f);
        int outgoingDrawn = 0, frames = 0;
        float lastOpacity = 2;
        while (director.isInTransition() && frames < 60) {
            director.mainLoop(1.0f / 60.0f);
            ++frames;
            ASSERT_FALSE(backend->context.solids.empty());
            EXPECT_EQ(backend->context.solids.front().b, 255) << "the incoming screen lies under";
            for (const eng::Color4& c : backend->context.solids) {
                if (c.r == 255) {
                    ++outgoingDrawn;
                    EXPECT_LT(c.a, 255) << "drawn at the fade's opacity";
                }
            }
            if (canHold && director.isInTransition()) {  // the last frame shows the incoming screen alone
                ASSERT_FALSE(backend->context.fades.empty());
                EXPECT_LT(backend->context.fades.back(), lastOpacity) << "the held frame fades out";
                lastOpacity = backend->context.fades.back();
            }
        }
        EXPECT_GE(frames, 29);
        EXPECT_EQ(backend->context.holds, 1);
        EXPECT_EQ(outgoingDrawn, canHold ? 0 : frames - 1);
        EXPECT_EQ(static_cast<int>(backend->context.fades.size()), canHold ? frames - 1 : 0);
        director.reset();
    }
}

// While the incoming screen's pictures decode, a target that holds frames keeps showing the held one
// whole: the outgoing screen is not drawn again, and the frame that first draws the incoming screen has
// no copy of the shown one left to make.
TEST(CrossFade, WhileTheIncomingPicturesDecodeTheHeldFrameIsShownWhole) {
    eng::Director& director = eng::Director::get();
    director.reset();
    auto owned = std::make_unique<HoldingBackend>(true);
    HoldingBackend* backend = owned.get();
    director.setBackend(std::move(owned));
    auto outgoing = eng::Scene::create();
    outgoing->addChild(eng::ColorLayer::create({255, 0, 0, 255}));
    director.runWithScene(outgoing);
    director.mainLoop(1.0f / 60.0f);
    auto picture = std::make_shared<DecodingPicture>("late.png");
    auto incoming = eng::Scene::create();
    incoming->addChild(spriteOf(picture));
    director.replaceScene(incoming, 0.5f);
    for (int i = 0; i < 3; ++i) director.mainLoop(1.0f / 60.0f);
    EXPECT_EQ(backend->context.holds, 1);
    EXPECT_TRUE(backend->context.solids.empty()) << "the outgoing screen was drawn again";
    ASSERT_EQ(backend->context.fades.size(), 3u);
    for (const float opacity : backend->context.fades) EXPECT_EQ(opacity, 1.0f);
    picture->state = TextureReadiness::Decoded;
    for (int i = 0; i < 3; ++i) director.mainLoop(1.0f / 60.0f);
    EXPECT_EQ(backend->context.holds, 1);
    EXPECT_EQ(picture->waits, 0);
    EXPECT_LT(backend->context.fades.back(), 1.0f) << "fading once the incoming screen is drawn";
    director.reset();
}
