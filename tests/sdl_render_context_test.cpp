// The SDL drawing of one frame: a frame whose quads land on the pixels of the
// last drawn one needs no drawing, and whatever an opaque picture covering the
// whole design area hides is left out.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/sdl/sdl_render_context.h"
#include "engine/backends/sdl/sdl_texture.h"
#include "engine/core/sprite.h"

namespace {

using eng::Quad;
using eng::Rect;

// Fixture that draws in memory: a software renderer writes into a 100 × 100 surface, so the tests
// can read back the resulting pixels. One context_ serves all frames of a test, and a frame goes
// through begin, the draw calls and finish, in that order. What the context remembers of the last
// finished frame is what the next one is compared with. GoogleTest builds a new fixture for each
// test, so no remembered frame passes from one test to another.
class SdlRenderContextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // No SDL subsystem is started: the software renderer needs only a surface, so the tests
        // run without a window or a display.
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
        // Order matters: the pictures go before the renderer they were made with, since
        // SDL_DestroyRenderer also destroys the textures still attached to it, and the renderer
        // goes before the surface it draws into.
        translucent_.reset();
        other_.reset();
        opaque_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(target_);
        SDL_Quit();
    }
    // Makes an 8 × 8 picture whose pixels stay as SDL creates them, all zero. In RGBA32 that means
    // alpha 0, while RGB24 has no alpha at all, so the format alone decides whether the picture
    // can cover anything. The surface remains the caller's after textureFromSurface, hence the
    // free here.
    std::shared_ptr<eng::SdlTexture> picture(Uint32 format, int depth) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, depth, format);
        auto t = eng::textureFromSurface(renderer_, s, "pic", false, alive_);
        SDL_FreeSurface(s);
        return t;
    }
    // Corners run from (x, y) along x first, then along y. Fractions are kept, so a test can move
    // a quad by less than a pixel.
    static Quad square(float x, float y, float side) {
        return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
    }
    /// One frame: `draw` adds its quads; the area is the whole 100 × 100 target.
    void frame(const std::function<void(eng::SdlRenderContext&)>& draw) {
        // With the default transform one design unit is one target pixel, so the coordinates in
        // the tests can be read as pixels. Finishing is left to the caller, because some checks
        // must come between the drawing and finish().
        context_.begin(renderer_, eng::Affine{}, SDL_Rect{0, 0, 100, 100});
        draw(context_);
    }

    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // Handed to every texture made here. Being declared before the pictures and the context, it is
    // destroyed after them.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::shared_ptr<eng::SdlTexture> translucent_, other_, opaque_;
    eng::SdlRenderContext context_;
};

TEST_F(SdlRenderContextTest, AFrameOnTheLastOnesPixelsNeedsNoDrawing) {
    const Rect src{0, 0, 8, 8};
    // The reference frame: two quads at 10 to 30 and 40 to 60 on both axes. They do not overlap,
    // so each case below can alter one and leave the other as it was.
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
             // The edges at 10.3 and 30.3 still round to 10 and 30, so the quad lands on the same
             // pixels. The second quad moves along y instead, which tries both axes.
             c.drawTexture(*translucent_, src, square(10.3f, 10, 20), {255, 255, 255, 255},
                           eng::Blend::Normal);
             c.drawTexture(*translucent_, src, square(40, 40.3f, 20), {255, 255, 255, 255},
                           eng::Blend::Normal);
         },
         true},
        {"moved onto the next pixel",
         [&](eng::SdlRenderContext& c) {
             // Here 10.8 rounds to 11 and 30.8 to 31. One quad moved is enough to make the frame
             // differ.
             c.drawTexture(*translucent_, src, square(10.8f, 10, 20), {255, 255, 255, 255},
                           eng::Blend::Normal);
             c.drawTexture(*translucent_, src, square(40, 40, 20), {255, 255, 255, 255}, eng::Blend::Normal);
         },
         false},
        {"a little more transparent",
         [&](eng::SdlRenderContext& c) {
             // A single step of alpha, 254 against 255, must already count as a change.
             c.drawTexture(*translucent_, src, square(10, 10, 20), {255, 255, 255, 254}, eng::Blend::Normal);
             c.drawTexture(*translucent_, src, square(40, 40, 20), {255, 255, 255, 255}, eng::Blend::Normal);
         },
         false},
        {"another picture of the same size (a label's new text)",
         [&](eng::SdlRenderContext& c) {
             // Both pictures have the same size, format and blank pixels, so the difference has to
             // be told by which texture is drawn, not by what it looks like.
             c.drawTexture(*other_, src, square(10, 10, 20), {255, 255, 255, 255}, eng::Blend::Normal);
             c.drawTexture(*translucent_, src, square(40, 40, 20), {255, 255, 255, 255}, eng::Blend::Normal);
         },
         false},
        {"another frame of the sheet",
         [&](eng::SdlRenderContext& c) {
             // The target square is unchanged; only the part of the picture stretched over it is
             // narrower.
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
             // The clip ends at 50 and so cuts through the second quad, while the first lies
             // wholly inside it. The quads themselves are those of the reference frame.
             c.pushClip({0, 0, 50, 50});
             base(c);
             c.popClip();
         },
         false},
        {"one quad more",
         [&](eng::SdlRenderContext& c) {
             // The extra quad comes after two identical ones, so a comparison that stopped at the
             // end of the shorter frame would wrongly report a match.
             base(c);
             c.drawSolid(square(0, 0, 5), {0, 0, 0, 255});
         },
         false},
    };
    for (const Case& c : cases) {
        // The reference is issued again for each case, because finishing the previous case's frame
        // made that one the last.
        frame(base);
        context_.finish();
        frame(c.draw);
        // Asked before finish(), while the new frame is still being compared with the reference.
        EXPECT_EQ(context_.sameAsLastIssued(), c.same) << c.what;
        context_.finish();
    }
}

TEST_F(SdlRenderContextTest, WhatAnOpaqueFullCoverHidesIsLeftOut) {
    const Rect src{0, 0, 8, 8};
    frame([&](eng::SdlRenderContext& c) {
        // The cover is the second of three quads: the first is hidden beneath it, while the third
        // is drawn on top and must stay. That leaves two.
        c.drawTexture(*translucent_, src, square(10, 10, 20), {255, 255, 255, 255}, eng::Blend::Normal);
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
    // Each entry adds one quad above a small one. A count of 2 shows both were drawn; 1 would mean
    // the upper quad had been taken for a cover.
    const NotCover notCovers[] = {
        {"a picture with an alpha channel",
         [&](eng::SdlRenderContext& c) {
             c.drawTexture(*translucent_, src, square(0, 0, 100), {255, 255, 255, 255}, eng::Blend::Normal);
         }},
        {"faded",
         [&](eng::SdlRenderContext& c) {
             c.drawTexture(*opaque_, src, square(0, 0, 100), {255, 255, 255, 200}, eng::Blend::Normal);
         }},
        {"glowing",
         [&](eng::SdlRenderContext& c) {
             c.drawTexture(*opaque_, src, square(0, 0, 100), {255, 255, 255, 255}, eng::Blend::Additive);
         }},
        {"short of the area",
         [&](eng::SdlRenderContext& c) {
             // This square spans 2 to 100 across and 0 to 98 down, leaving two columns and two
             // rows of the area bare.
             c.drawTexture(*opaque_, src, square(2, 0, 98), {255, 255, 255, 255}, eng::Blend::Normal);
         }},
        {"clipped",
         [&](eng::SdlRenderContext& c) {
             // The quad itself spans the whole area, so only the clip keeps it from being a cover.
             c.pushClip({0, 0, 60, 100});
             c.drawTexture(*opaque_, src, square(0, 0, 100), {255, 255, 255, 255}, eng::Blend::Normal);
             c.popClip();
         }},
    };
    for (const NotCover& n : notCovers) {
        frame([&](eng::SdlRenderContext& c) {
            c.drawTexture(*translucent_, src, square(10, 10, 20), {255, 255, 255, 255}, eng::Blend::Normal);
            n.draw(c);
        });
        context_.finish();
        EXPECT_EQ(context_.quadCount(), 2) << n.what << ": the quad under it is drawn";
    }
}

}  // namespace

// Solid quads in software: an upright one on whole pixels is filled as a rectangle, the rest are
// drawn as triangles. A rectangle filled covers the pixels its triangles would, blended alike, inside
// its clip: each case is drawn as given and nudged by a twentieth of a pixel (drawn as triangles).
TEST_F(SdlRenderContextTest, ASolidRectangleFilledCoversThePixelsItsTrianglesWould) {
    struct Case {
        const char* what;
        float x, y, w, h;
        eng::Color4 color;
        Rect clip;
    };
    const Rect everywhere{0, 0, 100, 100};
    const Case cases[] = {
        {"a dim over everything", 0, 0, 100, 100, {0, 0, 0, 100}, everywhere},
        {"a darker dim", 0, 0, 100, 100, {0, 0, 0, 150}, everywhere},
        {"a brown strip", 0, 40, 100, 21, {58, 34, 20, 225}, everywhere},
        {"an opaque block", 12, 30, 41, 17, {250, 250, 0, 255}, everywhere},
        {"clipped", 10, 10, 60, 60, {20, 40, 200, 160}, {25, 5, 30, 50}},
        {"faint", 3, 70, 90, 20, {255, 255, 255, 1}, everywhere},
    };
    // What lies under: noise, so that any other blend or rounding shows.
    SDL_Surface* noise = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 24, SDL_PIXELFORMAT_RGB24);
    for (int y = 0; y < 100; ++y) {
        auto* row = static_cast<Uint8*>(noise->pixels) + y * noise->pitch;
        // Runs over bytes, not pixels: 100 pixels of three bytes make 300. The unsigned arithmetic
        // wraps around by definition, so the noise is the same on every run.
        for (int x = 0; x < 300; ++x)
            row[x] = static_cast<Uint8>((x * 7919u + y * 104729u) * 2654435761u >> 13);
    }
    const auto backdrop = eng::textureFromSurface(renderer_, noise, "noise", false, alive_);
    SDL_FreeSurface(noise);
    ASSERT_NE(backdrop, nullptr);
    std::vector<Uint32> filled, asTriangles;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Pixel centres lie at .5, so the nudge changes no coverage: a block from 12 to 53 becomes
        // 12.05 to 53.05 and still holds the centres 12.5 to 52.5. Its edges are merely no longer
        // on whole pixels.
        for (const float nudge : {0.0f, 0.05f}) {
            context_.begin(renderer_, eng::Affine{}, SDL_Rect{0, 0, 100, 100}, target_);
            // Repaints the whole area first, so both passes blend the solid colour over identical
            // pixels.
            context_.drawTexture(*backdrop, {0, 0, 100, 100}, square(0, 0, 100), {255, 255, 255, 255},
                                 eng::Blend::Normal);
            context_.pushClip(c.clip);
            context_.drawSolid({{c.x + nudge, c.y},
                                {c.x + c.w + nudge, c.y},
                                {c.x + c.w + nudge, c.y + c.h},
                                {c.x + nudge, c.y + c.h}},
                               c.color);
            context_.popClip();
            context_.finish();
            // SDL may queue render commands; they must be carried out before the surface is read
            // directly.
            SDL_RenderFlush(renderer_);
            std::vector<Uint32>& out = nudge == 0.0f ? filled : asTriangles;
            out.clear();
            for (int y = 0; y < 100; ++y) {
                const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(target_->pixels) +
                                                                  y * target_->pitch);
                // The top byte of an RGB888 pixel carries no colour, so it is masked off before
                // comparing.
                for (int x = 0; x < 100; ++x) out.push_back(row[x] & 0xffffffu);
            }
        }
        int differing = 0;
        for (std::size_t i = 0; i < filled.size(); ++i) differing += filled[i] != asTriangles[i];
        EXPECT_EQ(differing, 0);
    }
}

// A picture drawn scaled in the frame that uploads it is scaled on another
// thread from its decoded pixels, beside the frame's other uploads: the frame
// is the same, pixel for pixel, as when the renderer scales the picture.
TEST_F(SdlRenderContextTest, APictureScaledAsItIsUploadedLooksAsTheRendererScalesIt) {
    struct Case {
        const char* what;
        Uint32 format;  ///< as decoded
        Rect source;
        Quad quad;
    };
    // Upright on the output as the window's flip of the design's y makes them (else they would be turned).
    const auto upright = [](float x, float y, float w, float h) {
        // The corners start at the larger y, the reverse of square(): upright(7, 11, 63, 41)
        // begins at (7, 52) and ends at (7, 11).
        return Quad{{x, y + h}, {x + w, y + h}, {x + w, y}, {x, y}};
    };
    const Case cases[] = {
        {"an opaque background stretched over the area",
         SDL_PIXELFORMAT_RGB888,
         {0, 0, 40, 30},
         upright(0, 0, 100, 100)},
        {"a cut-out enlarged", SDL_PIXELFORMAT_RGBA32, {0, 0, 40, 30}, upright(7, 11, 63, 41)},
        {"a part of a sheet", SDL_PIXELFORMAT_RGBA32, {9, 4, 17, 19}, upright(20, 5, 71, 88)},
        {"made smaller", SDL_PIXELFORMAT_RGB888, {0, 0, 40, 30}, upright(30, 30, 23, 17)},
        {"on half pixels", SDL_PIXELFORMAT_RGBA32, {0, 0, 40, 30}, upright(10.5f, 20.5f, 50.25f, 33)},
    };
    const auto decodedPicture = [](Uint32 format) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, format);
        for (int y = 0; y < s->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            // Fills all 32 bits, so in RGBA32 the alpha varies from pixel to pixel as well.
            for (int x = 0; x < s->w; ++x) row[x] = (x * 7919u + y * 104729u) * 2654435761u;
        }
        if (format == SDL_PIXELFORMAT_RGB888) SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        return s;
    };
    const auto framePixels = [&](const eng::SdlTexture& picture, const Case& c) {
        context_.begin(renderer_, eng::Affine{}, SDL_Rect{0, 0, 100, 100}, target_);
        context_.drawTexture(picture, c.source, c.quad, {255, 255, 255, 255}, eng::Blend::Normal);
        context_.finish();
        SDL_RenderFlush(renderer_);
        std::vector<Uint32> out;
        for (int y = 0; y < 100; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(target_->pixels) +
                                                              y * target_->pitch);
            // Takes exactly 100 pixels a row, leaving out any padding the pitch adds.
            out.insert(out.end(), row, row + 100);
        }
        return out;
    };
    // Each picture scales as the hint said when it was uploaded (the window asks for "linear").
    for (const char* quality : {"nearest", "linear"})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + quality);
            SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, quality);
            SDL_Surface* decoded = decodedPicture(c.format);
            // The decoded surface is not freed after this upload: the same pixels feed the second
            // path below, so any difference comes from the scaling.
            const auto uploaded = eng::textureFromSurface(renderer_, decoded, "uploaded", false, alive_);
            ASSERT_NE(uploaded, nullptr);
            const std::vector<Uint32> byTheRenderer = framePixels(*uploaded, c);
            // Still decoding when the frame asks for it: uploaded by that frame.
            std::promise<SDL_Surface*> decoding;
            // The result is set before the texture exists, so the future is ready at once and the
            // test depends on no decoding thread's timing.
            decoding.set_value(decoded);
            // The size is stated up front, as the pixels come only through the future; it has to
            // match the 40 × 30 surface made above.
            const eng::SdlTexture arriving("arriving", {40, 30}, decoding.get_future(), renderer_, alive_);
            const std::vector<Uint32> asUploaded = framePixels(arriving, c);
            int differing = 0;
            for (std::size_t i = 0; i < byTheRenderer.size(); ++i)
                differing += byTheRenderer[i] != asUploaded[i];
            EXPECT_EQ(differing, 0);
            // Equal pixels alone would also result if the renderer had scaled the picture both
            // times.
            EXPECT_GT(context_.keptPictures(), 0u) << "a scaled copy is kept for the frames after";
        }
    // Hints are global to the process, so the override is removed once the loops are done.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, nullptr);
}
