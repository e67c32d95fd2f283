// A screen change whose pictures are still decoding on other threads: the
// cross-fade keeps showing the outgoing screen until they can be drawn
// without a wait, never waits for them itself, and ends on time regardless.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backends/headless/headless_backend.h"
#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/picture_readiness.h"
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
