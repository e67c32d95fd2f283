// A picture whose decode waits until it is first shown: it holds no pixels
// before, its first draws skip it instead of waiting, and it draws from the
// first frame after its pixels are there.
#include <SDL.h>
#include <gtest/gtest.h>

#include <future>
#include <memory>

#include "engine/backends/sdl/sdl_texture.h"
#include "engine/core/redraw.h"

namespace {

// Checks a texture that is built from a function returning a future instead of from pixels. The
// fixture's function counts its calls in starts_ and hands out the future of decoded_, which
// decode() fulfils, so each test decides when the pixels arrive. One test goes through
// drawingHandle(), the other through readiness() and handle().
class PutOffPicture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(0), 0);
        target_ = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGB888);
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        ASSERT_NE(renderer_, nullptr);
        texture_ = std::make_shared<eng::SdlTexture>(
            "panel.png", eng::Size{8, 8},
            [this] {
                ++starts_;
                // A promise gives out its future once; a second start would throw here.
                return decoded_.get_future();
            },
            renderer_, alive_);
        // The flag is shared by the whole program, so a request left by an earlier test would be
        // taken for one of this test's.
        eng::redraw::pending = false;
    }
    void TearDown() override {
        texture_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(target_);
        SDL_Quit();
    }
    void decode() {
        decoded_.set_value(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888));
    }

    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::promise<SDL_Surface*> decoded_;
    int starts_ = 0;
    std::shared_ptr<eng::SdlTexture> texture_;
};

TEST_F(PutOffPicture, TheFirstDrawStartsTheDecodeAndFramesSkipItUntilItIsDecoded) {
    EXPECT_EQ(starts_, 0) << "nothing is decoded before the picture is shown";
    EXPECT_TRUE(texture_->isDecoding());
    EXPECT_EQ(texture_->pixelSize(), eng::Size(8, 8));

    EXPECT_EQ(texture_->drawingHandle(), nullptr);
    EXPECT_EQ(starts_, 1);
    EXPECT_TRUE(eng::redraw::take()) << "the next frame is drawn, to show it once it is there";
    EXPECT_EQ(texture_->drawingHandle(), nullptr) << "a frame does not wait for the decode";
    // take() cleared the request, so this one comes from the second skipped draw.
    EXPECT_TRUE(eng::redraw::take());
    EXPECT_EQ(starts_, 1);

    decode();
    EXPECT_NE(texture_->drawingHandle(), nullptr);
    EXPECT_FALSE(texture_->isDecoding());
    EXPECT_FALSE(eng::redraw::take());
}

TEST_F(PutOffPicture, GettingItReadyStartsTheDecodeAndAskingForItsHandleWaitsForIt) {
    EXPECT_EQ(texture_->readiness(), eng::TextureReadiness::Decoding);
    EXPECT_EQ(starts_, 1);
    // This has to come before handle(): with one thread, waiting for an unfulfilled promise would
    // never end.
    decode();
    EXPECT_EQ(texture_->readiness(), eng::TextureReadiness::Decoded);
    EXPECT_NE(texture_->handle(), nullptr);
    // readiness() got no further than Decoded; handle() made it Drawable.
    EXPECT_EQ(texture_->readiness(), eng::TextureReadiness::Drawable);
    EXPECT_EQ(starts_, 1);
}

}  // namespace
