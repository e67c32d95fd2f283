// The SDL drawing of one frame: a frame whose quads land on the pixels of the
// last drawn one needs no drawing, and whatever an opaque picture covering the
// whole design area hides is left out.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/backends/sdl/sdl_render_context.h"
#include "engine/backends/sdl/sdl_texture.h"
#include "engine/core/sprite.h"

namespace {

using eng::Quad;
using eng::Rect;

// Runs an SdlRenderContext through whole frames on a 100 × 100 software-rendered surface and
// checks two answers: whether sameAsLastIssued() finds the new quads equal to those of the frame
// before, and how many quads quadCount() gives. A frame goes through begin(), the drawing function
// and finish(); the comparison is asked before finish(), the count after it. One context_ serves
// all the frames of a test, so what one frame issued is what the next is compared with.
class SdlRenderContextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // No subsystem is needed: a software renderer draws into a plain surface, without a window
        // or a video driver.
        ASSERT_EQ(SDL_Init(0), 0);
        target_ = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_RGB888);
        ASSERT_NE(target_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        ASSERT_NE(renderer_, nullptr);
        translucent_ = picture(SDL_PIXELFORMAT_RGBA32, 32);
        other_ = picture(SDL_PIXELFORMAT_RGBA32, 32);
        opaque_ = picture(SDL_PIXELFORMAT_RGB24, 24);
    }
    void TearDown() override {
        // Release runs against the order of creation: the textures belong to the renderer, and the
        // renderer draws into target_.
        translucent_.reset();
        other_.reset();
        opaque_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(target_);
        SDL_Quit();
    }
    std::shared_ptr<eng::SdlTexture> picture(Uint32 format, int depth) {
        // The surface is just the source of an 8 × 8 texture and is freed here. The tests tell
        // pictures apart by format and identity, so the pixels are left blank.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, depth, format);
        auto t = eng::textureFromSurface(renderer_, s, "pic", false, alive_);
        SDL_FreeSurface(s);
        return t;
    }
    static Quad square(float x, float y, float side) {
        // Corners run from the top left to the right and around: square(10, 10, 20) gives (10,
        // 10), (30, 10), (30, 30), (10, 30).
        return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
    }
    /// One frame: `draw` adds its quads; the area is the whole 100 × 100 target.
    void frame(const std::function<void(eng::SdlRenderContext&)>& draw) {
        // finish() is left to the caller, which may want to compare the frame before ending it.
        context_.begin(renderer_, eng::Affine{}, SDL_Rect{0, 0, 100, 100});
        draw(context_);
    }

    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::shared_ptr<eng::SdlTexture> translucent_, other_, opaque_;
    eng::SdlRenderContext context_;
};

TEST_F(SdlRenderContextTest, AFrameOnTheLastOnesPixelsNeedsNoDrawing) {
    const Rect src{0, 0, 8, 8};
    // The reference frame: two separate quads of one picture. The cases below vary one property of
    // it each, so a failure names the property that was missed.
    const auto base = [&](eng::SdlRenderContext& c) {
        c.drawTexture(*translucent_, src, square(10, 10, 20), {255, 255, 255, 255}, eng::Blend::Normal);
        c.drawTexture(*translucent_, src, square(40, 40, 20), {255, 255, 255, 255}, eng::Blend::Normal);
    };
    struct Case {
        const char* what;
        std::function<void(eng::SdlRenderContext&)> draw;
        bool same;
    };
    const Case cases[] = {
        {"the same quads", base, true},
        {"moved by a third of a pixel",
         [&](eng::SdlRenderContext& c) {
             // The corners at 10.3 and 30.3 round to 10 and 30, and those at 40.3 and 60.3 to 40
             // and 60, so both quads cover the same pixels as in base.
             c.drawTexture(*translucent_, src, square(10.3f, 10, 20), {255, 255, 255, 255},
                           eng::Blend::Normal);
             c.drawTexture(*translucent_, src, square(40, 40.3f, 20), {255, 255, 255, 255},
                           eng::Blend::Normal);
         },
         true},
        {"moved onto the next pixel",
         [&](eng::SdlRenderContext& c) {
             // 10.8 rounds to 11. Cutting off the fraction instead would give 10 and wrongly call
             // the frame the same.
             c.drawTexture(*translucent_, src, square(10.8f, 10, 20), {255, 255, 255, 255},
                           eng::Blend::Normal);
             c.drawTexture(*translucent_, src, square(40, 40, 20), {255, 255, 255, 255}, eng::Blend::Normal);
         },
         false},
        {"a little more transparent",
         [&](eng::SdlRenderContext& c) {
             c.drawTexture(*translucent_, src, square(10, 10, 20), {255, 255, 255, 254}, eng::Blend::Normal);
             c.drawTexture(*translucent_, src, square(40, 40, 20), {255, 255, 255, 255}, eng::Blend::Normal);
         },
         false},
        {"another picture of the same size (a label's new text)",
         [&](eng::SdlRenderContext& c) {
             // Size, place and colour all match base, so the comparison has to look at which
             // texture is drawn.
             c.drawTexture(*other_, src, square(10, 10, 20), {255, 255, 255, 255}, eng::Blend::Normal);
             c.drawTexture(*translucent_, src, square(40, 40, 20), {255, 255, 255, 255}, eng::Blend::Normal);
         },
         false},
        {"another frame of the sheet",
         [&](eng::SdlRenderContext& c) {
             // The quad on the target stays put; just the part of the picture read for it shrinks
             // to half the width.
             c.drawTexture(*translucent_, {0, 0, 4, 8}, square(10, 10, 20), {255, 255, 255, 255},
                           eng::Blend::Normal);
             c.drawTexture(*translucent_, src, square(40, 40, 20), {255, 255, 255, 255}, eng::Blend::Normal);
         },
         false},
        {"glowing",
         [&](eng::SdlRenderContext& c) {
             c.drawTexture(*translucent_, src, square(10, 10, 20), {255, 255, 255, 255},
                           eng::Blend::Additive);
             c.drawTexture(*translucent_, src, square(40, 40, 20), {255, 255, 255, 255}, eng::Blend::Normal);
         },
         false},
        {"clipped",
         [&](eng::SdlRenderContext& c) {
             // The quads are those of base, but the clip cuts the second one, which spans 40 to
             // 60, at 50. The clip therefore has to be part of the comparison.
             c.pushClip({0, 0, 50, 50});
             base(c);
             c.popClip();
         },
         false},
        {"one quad more",
         [&](eng::SdlRenderContext& c) {
             // The first two quads match the last frame, so a comparison that stopped at the old
             // length would miss the third.
             base(c);
             c.drawSolid(square(0, 0, 5), {0, 0, 0, 255});
         },
         false},
    };
    for (const Case& c : cases) {
        // base is issued anew for each case, because the case before left its own quads as the
        // last ones.
        frame(base);
        context_.finish();
        frame(c.draw);
        EXPECT_EQ(context_.sameAsLastIssued(), c.same) << c.what;
        context_.finish();
    }
}

TEST_F(SdlRenderContextTest, WhatAnOpaqueFullCoverHidesIsLeftOut) {
    const Rect src{0, 0, 8, 8};
    frame([&](eng::SdlRenderContext& c) {
        c.drawTexture(*translucent_, src, square(10, 10, 20), {255, 255, 255, 255}, eng::Blend::Normal);
        // No alpha channel, full alpha, normal blending and the whole area from 0 to 100: this
        // hides the quad before it but not the one after, so 2 of 3 remain.
        c.drawTexture(*opaque_, src, square(0, 0, 100), {255, 255, 255, 255}, eng::Blend::Normal);
        c.drawTexture(*translucent_, src, square(40, 40, 20), {255, 255, 255, 255}, eng::Blend::Normal);
    });
    context_.finish();
    EXPECT_EQ(context_.quadCount(), 2) << "the quad under the cover is not drawn";

    // Not a cover: see-through, faded, glowing, short of the area, or clipped.
    struct NotCover {
        const char* what;
        std::function<void(eng::SdlRenderContext&)> draw;
    };
    const NotCover notCovers[] = {
        {"a picture with an alpha channel",
         [&](eng::SdlRenderContext& c) {
             c.drawTexture(*translucent_, src, square(0, 0, 100), {255, 255, 255, 255}, eng::Blend::Normal);
         }},
        {"faded",
         [&](eng::SdlRenderContext& c) {
             // An alpha of 200 out of 255 lets about a fifth of what lies beneath show through.
             c.drawTexture(*opaque_, src, square(0, 0, 100), {255, 255, 255, 200}, eng::Blend::Normal);
         }},
        {"glowing",
         [&](eng::SdlRenderContext& c) {
             // Additive blending adds to the pixels already there, so the quad beneath still
             // counts.
             c.drawTexture(*opaque_, src, square(0, 0, 100), {255, 255, 255, 255}, eng::Blend::Additive);
         }},
        {"short of the area",
         [&](eng::SdlRenderContext& c) {
             // This spans 2 to 100 across and 0 to 98 down. It does hide the quad at 10 to 30, yet
             // a cover is judged against the whole area, not against single quads.
             c.drawTexture(*opaque_, src, square(2, 0, 98), {255, 255, 255, 255}, eng::Blend::Normal);
         }},
        {"clipped",
         [&](eng::SdlRenderContext& c) {
             // The quad beneath lies inside the clip as well, but the cover no longer reaches the
             // whole area.
             c.pushClip({0, 0, 60, 100});
             c.drawTexture(*opaque_, src, square(0, 0, 100), {255, 255, 255, 255}, eng::Blend::Normal);
             c.popClip();
         }},
    };
    for (const NotCover& n : notCovers) {
        // One small quad, then the candidate: 2 if both are drawn, 1 if the candidate were taken
        // for a cover.
        frame([&](eng::SdlRenderContext& c) {
            c.drawTexture(*translucent_, src, square(10, 10, 20), {255, 255, 255, 255}, eng::Blend::Normal);
            n.draw(c);
        });
        context_.finish();
        EXPECT_EQ(context_.quadCount(), 2) << n.what << ": the quad under it is drawn";
    }
}

}  // namespace
