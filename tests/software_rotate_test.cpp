/*
 * Draws a picture turned, stretched, mirrored and tinted onto noise-filled surfaces and checks the
 * pixels against a plain calculation in doubles, the same copy drawn without a clip, SDL's own
 * software renderer and the one-pixel-at-a-time path. A last test checks that the bands given for
 * a copy hold the pixels it changed. In each test, background makes identical surfaces from one
 * format and seed, copies are drawn on them, and the results are compared. The seeds are fixed, so
 * a failure repeats exactly.
 */
#include "engine/backends/sdl/software_rotate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

constexpr int kW = 96, kH = 96;

/// Straight-alpha ARGB pixels: noise (the hardest case for sampling) or a smooth ramp.
std::vector<std::uint32_t> picture(int w, int h, bool smooth, unsigned seed) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    std::mt19937 random(seed);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = random();
            if (smooth) {
                // Dividing by w - 1 makes the ramp reach 255 in the last column: with w = 40, x =
                // 1 gives 255 / 39 = 6 and x = 39 gives 255. A smooth picture therefore needs at
                // least two columns and two rows.
                const auto r = static_cast<std::uint32_t>(255 * x / (w - 1));
                const auto g = static_cast<std::uint32_t>(255 * y / (h - 1));
                p = 0xff000000u | r << 16 | g << 8 | 0x40u;
            }
            out[static_cast<std::size_t>(y * w + x)] = p;
        }
    }
    return out;
}

// The same format and seed give the same bytes, so a test can draw on one surface and keep a twin
// as the record of what lay under it. The caller frees the surface.
SDL_Surface* background(Uint32 format, unsigned seed) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format);
    std::mt19937 random(seed);
    for (int y = 0; y < kH; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < kW; ++x) row[x] = random();
    }
    return s;
}

// Channel values from 0 to 1. Inside reference the picture's colours are already multiplied by
// their alpha; what is read from a surface is taken as it stands.
struct Channels {
    double r, g, b, a;
};

/// The same copy worked out plainly in doubles: the target pixel's centre carried back through
/// the turn, a bilinear sample of the premultiplied picture (clear outside it), tinted and blended.
Channels reference(const std::vector<std::uint32_t>& pic, int w, int h, const eng::TurnedCopy& copy, int x,
                   int y, Channels under) {
    const double t = copy.degrees * M_PI / 180;
    const double cx = copy.dst.x + copy.dst.w / 2.0, cy = copy.dst.y + copy.dst.h / 2.0;
    // A pixel stands for its centre, half a pixel in, measured from the middle of the destination
    // because the turn is about that middle.
    const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
    // Turned clockwise on the screen (y down): undo it.
    double lx = dx * std::cos(t) + dy * std::sin(t), ly = -dx * std::sin(t) + dy * std::cos(t);
    // Flipped after the turn is undone, so along the picture's own vertical axis and not the
    // screen's. Done earlier, it would mirror a turned copy about the wrong line.
    if (copy.mirrored) ly = -ly;
    // From destination units to texels, with whole numbers falling on texel centres, hence the
    // half taken off. For a picture 24 wide drawn 24 wide, the first pixel centre has lx = -11.5,
    // so u = (-11.5 + 12) * 24 / 24 - 0.5 = 0, exactly the first texel.
    const double u = (lx + copy.dst.w / 2.0) * w / copy.dst.w - 0.5;
    const double v = (ly + copy.dst.h / 2.0) * h / copy.dst.h - 0.5;
    // Gives a premultiplied texel, so the colour of clear texels cannot bleed into the mix. Beyond
    // the border it is fully clear, which makes the copy's edge fade out instead of ending hard.
    const auto texel = [&](int i, int j) {
        if (i < 0 || j < 0 || i >= w || j >= h) return Channels{0, 0, 0, 0};
        const std::uint32_t p = pic[static_cast<std::size_t>(j * w + i)];
        const double a = (p >> 24) / 255.0;
        return Channels{((p >> 16) & 0xff) / 255.0 * a, ((p >> 8) & 0xff) / 255.0 * a, (p & 0xff) / 255.0 * a,
                        a};
    };
    // floor and not a plain cast, which rounds towards zero: u = -0.25 has to give i = -1 and fu =
    // 0.75, where a cast would give i = 0 and a negative weight.
    const int i = static_cast<int>(std::floor(u)), j = static_cast<int>(std::floor(v));
    const double fu = u - i, fv = v - j;
    Channels s{0, 0, 0, 0};
    const Channels c[4] = {texel(i, j), texel(i + 1, j), texel(i, j + 1), texel(i + 1, j + 1)};
    // The weights follow the order of c and add up to 1. With fu = 0.25 and fv = 0.5 they are
    // 0.375, 0.125, 0.375 and 0.125.
    const double k[4] = {(1 - fu) * (1 - fv), fu * (1 - fv), (1 - fu) * fv, fu * fv};
    for (int n = 0; n < 4; ++n) {
        s.r += c[n].r * k[n];
        s.g += c[n].g * k[n];
        s.b += c[n].b * k[n];
        s.a += c[n].a * k[n];
    }
    // The tint's alpha scales the colours as well as the alpha, which keeps the sample
    // premultiplied. With a tint of {255, 128, 64, 128}, green is multiplied by 128 / 255 twice,
    // about 0.25 in all.
    const double ta = copy.tint.a / 255.0;
    s = {s.r * copy.tint.r / 255.0 * ta, s.g * copy.tint.g / 255.0 * ta, s.b * copy.tint.b / 255.0 * ta,
         s.a * ta};
    if (copy.blend == SDL_BLENDMODE_ADD)
        return {std::min(1.0, under.r + s.r), std::min(1.0, under.g + s.g), std::min(1.0, under.b + s.b),
                under.a};
    // The sample is already multiplied by its alpha, so it is added as it is and only what lies
    // under is scaled down.
    return {s.r + under.r * (1 - s.a), s.g + under.g * (1 - s.a), s.b + under.b * (1 - s.a),
            s.a + under.a * (1 - s.a)};
}

Channels channelsOf(const SDL_Surface* s, int x, int y) {
    Uint32 p =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch)[x];
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(p, s->format, &r, &g, &b, &a);
    if (!s->format->Amask) a = 0;  // what lies in the unused byte is not compared
    return {r / 255.0, g / 255.0, b / 255.0, a / 255.0};
}

struct Case {
    std::string name;
    double degrees;
    bool mirrored;
    SDL_FRect dst;
    SDL_Color tint;
    SDL_BlendMode blend;
    Uint32 format;
};

// The largest difference allowed on any channel, in 255ths: the sample point is rounded to 1/256 of a
// pixel and each of the interpolations, the tint and the blend round once. On noise, whose neighbouring
// pixels differ by up to 255, a 1/256 pixel shift alone moves a channel by one.
constexpr double kTolerance = 3.0 / 255;

TEST(SoftwareRotateTest, TurnedCopiesMatchAPlainBilinearReference) {
    const int w = 24, h = 16;
    const std::vector<std::uint32_t> pic = picture(w, h, false, 7);
    const eng::TurnablePicture turnable(pic.data(), w, h, w * 4);
    const SDL_Color white{255, 255, 255, 255}, faded{255, 128, 64, 128}, glow{200, 255, 255, 230};
    const SDL_FRect same{30, 40, 24, 16}, stretched{20.25f, 31.5f, 40.5f, 27.25f};
    const Case cases[] = {
        {"half a degree", 0.5, false, same, white, SDL_BLENDMODE_BLEND, SDL_PIXELFORMAT_RGB888},
        {"30 degrees, stretched", 30, false, stretched, white, SDL_BLENDMODE_BLEND, SDL_PIXELFORMAT_RGB888},
        {"a quarter turn, tinted", 90, false, same, faded, SDL_BLENDMODE_BLEND, SDL_PIXELFORMAT_ARGB8888},
        {"137 degrees, added", 137, false, stretched, glow, SDL_BLENDMODE_ADD, SDL_PIXELFORMAT_RGB888},
        {"mirrored", 0, true, stretched, white, SDL_BLENDMODE_BLEND, SDL_PIXELFORMAT_ABGR8888},
        {"mirrored and turned, added", 200, true, same, faded, SDL_BLENDMODE_ADD, SDL_PIXELFORMAT_BGR888},
        {"mirrored at 30 degrees, tinted", 30, true, stretched, glow, SDL_BLENDMODE_BLEND,
         SDL_PIXELFORMAT_ARGB8888},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // under is not drawn on: it gives reference the colours to blend with and later tells
        // which pixels changed.
        SDL_Surface* under = background(c.format, 11);
        SDL_Surface* drawn = background(c.format, 11);
        const eng::TurnedCopy copy{c.dst, c.degrees, c.mirrored, c.tint, c.blend};
        ASSERT_TRUE(eng::drawTurned(turnable, copy, drawn, SDL_Rect{0, 0, kW, kH}));
        double worst = 0;
        int changed = 0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const Channels want = reference(pic, w, h, copy, x, y, channelsOf(under, x, y));
                const Channels got = channelsOf(drawn, x, y);
                // Alpha counts only where the format stores it; elsewhere channelsOf gives 0 while
                // reference may work out another value.
                const double a = drawn->format->Amask ? std::fabs(got.a - want.a) : 0;
                worst = std::max({worst, std::fabs(got.r - want.r), std::fabs(got.g - want.g),
                                  std::fabs(got.b - want.b), a});
                const Channels before = channelsOf(under, x, y);
                changed += got.r != before.r || got.g != before.g || got.b != before.b ? 1 : 0;
            }
        }
        EXPECT_LE(worst * 255, kTolerance * 255);
        EXPECT_GT(changed, w * h / 2) << "the copy was drawn";
        SDL_FreeSurface(under);
        SDL_FreeSurface(drawn);
    }
}

TEST(SoftwareRotateTest, OnlyPixelsInsideTheClipChangeAndTheyMatchTheCopyDrawnWhole) {
    const int w = 20, h = 20;
    const std::vector<std::uint32_t> pic = picture(w, h, false, 5);
    const eng::TurnablePicture turnable(pic.data(), w, h, w * 4);
    const eng::TurnedCopy copy{{30, 30, 40, 40}, 41, false, {255, 255, 255, 255}, SDL_BLENDMODE_BLEND};
    SDL_Surface* under = background(SDL_PIXELFORMAT_RGB888, 3);
    SDL_Surface* whole = background(SDL_PIXELFORMAT_RGB888, 3);
    SDL_Surface* part = background(SDL_PIXELFORMAT_RGB888, 3);
    // Turned by 41 degrees, the 40 by 40 copy reaches from about 22 to 78 both ways. The clip
    // covers x 37 to 55 and y 22 to 54, so it cuts rows at both ends and stops partway down.
    const SDL_Rect clip{37, 22, 19, 33};
    ASSERT_TRUE(eng::drawTurned(turnable, copy, whole, SDL_Rect{0, 0, kW, kH}));
    ASSERT_TRUE(eng::drawTurned(turnable, copy, part, clip));
    const auto at = [](const SDL_Surface* s, int x, int y) {
        return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                      y * s->pitch)[x];
    };
    int wrong = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const SDL_Point p{x, y};
            const std::uint32_t want = SDL_PointInRect(&p, &clip) ? at(whole, x, y) : at(under, x, y);
            wrong += at(part, x, y) != want ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong, 0);
    SDL_FreeSurface(under);
    SDL_FreeSurface(whole);
    SDL_FreeSurface(part);
}

// Against SDL's own turned copy, on a smooth picture: the two sample a little differently, so only a
// coarse match is asked, enough to show both turn the same way and mirror the same side.
TEST(SoftwareRotateTest, TurnsAndMirrorsAsTheRenderersOwnTurnedCopyDoes) {
    ASSERT_EQ(SDL_Init(0), 0);
    // Has to be set before the texture is made, as SDL reads the hint then. Without it SDL would
    // take the nearest texel instead of mixing neighbours.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    const int w = 40, h = 24;
    const std::vector<std::uint32_t> pic = picture(w, h, true, 0);
    const eng::TurnablePicture turnable(pic.data(), w, h, w * 4);
    const struct {
        double degrees;
        bool mirrored;
    } turns[] = {{30, false}, {90, false}, {137, false}, {0, true}, {250, true}};
    for (const auto& turn : turns) {
        SCOPED_TRACE(std::to_string(turn.degrees) + (turn.mirrored ? " mirrored" : ""));
        SDL_Surface* theirs = background(SDL_PIXELFORMAT_RGB888, 9);
        SDL_Surface* ours = background(SDL_PIXELFORMAT_RGB888, 9);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(theirs);
        ASSERT_NE(renderer, nullptr);
        // The surface borrows pic's pixels instead of copying them, so pic has to outlive it. The
        // cast is there because SDL takes a writable pointer; here the surface is only read.
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pic.data()), w, h,
                                                                 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, source);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        const SDL_FRect dst{28, 36, static_cast<float>(w), static_cast<float>(h)};
        // With no centre given, SDL turns about the middle of dst, clockwise for positive angles,
        // as reference does. A vertical flip swaps top and bottom, which is what mirrored does in
        // reference.
        SDL_RenderCopyExF(renderer, texture, nullptr, &dst, turn.degrees, nullptr,
                          turn.mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        // SDL may queue render commands; the flush makes sure the copy is in theirs before its
        // pixels are read.
        SDL_RenderFlush(renderer);
        const eng::TurnedCopy copy{
            dst, turn.degrees, turn.mirrored, {255, 255, 255, 255}, SDL_BLENDMODE_BLEND};
        ASSERT_TRUE(eng::drawTurned(turnable, copy, ours, SDL_Rect{0, 0, kW, kH}));
        // Pixels well inside the turned picture (two pixels from its edges), where neither blends with what
        // lies under.
        double worst = 0;
        int compared = 0;
        // The turn is undone here as in reference, but only to find where a pixel lies in the
        // picture. The mirror can be left out because the bounds check below is the same for ly
        // and -ly.
        const double t = turn.degrees * M_PI / 180, cx = dst.x + dst.w / 2.0, cy = dst.y + dst.h / 2.0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                const double lx = dx * std::cos(t) + dy * std::sin(t),
                             ly = -dx * std::sin(t) + dy * std::cos(t);
                // For the 40 by 24 picture this keeps lx within 18 and ly within 10 of the middle,
                // an area of about 36 * 20 = 720 pixels.
                if (std::fabs(lx) > w / 2.0 - 2 || std::fabs(ly) > h / 2.0 - 2) continue;
                const Channels a = channelsOf(theirs, x, y), b = channelsOf(ours, x, y);
                worst = std::max({worst, std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
                ++compared;
            }
        }
        EXPECT_GT(compared, w * h / 2);
        // A ramp rises 255 / 39 ≈ 6.5 per pixel: three pixels' worth of difference in where each samples
        // is allowed (SDL places its turned copy on whole pixels); a turn the wrong way or a mirror on the
        // wrong side is far beyond it.
        EXPECT_LE(worst * 255, 20);
        // The texture belongs to the renderer, and the renderer draws into theirs, so both are
        // released before that surface and in this order.
        SDL_DestroyTexture(texture);
        SDL_FreeSurface(source);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(theirs);
        SDL_FreeSurface(ours);
    }
    SDL_Quit();
}

}  // namespace

// The several-pixels-at-once path against the one-pixel-at-a-time one: they must give the same
// bytes, on noise with clear, half-clear and opaque texels mixed (every rounding shows there),
// across turns, mirrors, stretches, both blends, every target format and a clip cutting rows short.
TEST(SoftwareRotateTest, TheFastPathGivesTheSameBytesAsThePlainOne) {
    const int w = 37, h = 29;
    std::vector<std::uint32_t> pic = picture(w, h, false, 21);
    std::mt19937 random(4);
    for (std::uint32_t& p : pic) {
        // Kinds 2 and 3 keep the random alpha, so about half the texels are partly clear and a
        // quarter each are clear and opaque.
        const std::uint32_t kind = random() % 4;
        if (kind == 0) p = 0;                                // clear: the skipped case
        if (kind == 1) p = (p & 0x00ffffffu) | 0xff000000u;  // opaque
    }
    const eng::TurnablePicture turnable(pic.data(), w, h, w * 4);
    const SDL_Color white{255, 255, 255, 255};
    const SDL_FRect same{20, 25, 37, 29}, stretched{10.4f, 18.7f, 61.3f, 47.9f};
    const SDL_Rect whole{0, 0, kW, kH}, cut{23, 11, 31, 70};
    const struct {
        double degrees;
        bool mirrored;
        SDL_FRect dst;
        SDL_Rect clip;
    } copies[] = {
        {0.3, false, same, whole},   {17.5, false, stretched, whole}, {45, true, same, cut},
        {90, false, stretched, cut}, {181.2, true, stretched, whole}, {300.7, false, same, cut},
    };
    const SDL_BlendMode blends[] = {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD};
    const Uint32 formats[] = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ABGR8888,
                              SDL_PIXELFORMAT_BGR888};
    for (const auto& c : copies) {
        for (const SDL_BlendMode blend : blends) {
            for (const Uint32 format : formats) {
                SCOPED_TRACE(std::to_string(c.degrees) + (c.mirrored ? " mirrored " : " ") +
                             (blend == SDL_BLENDMODE_ADD ? "added " : "blended ") +
                             SDL_GetPixelFormatName(format));
                SDL_Surface* fast = background(format, 17);
                SDL_Surface* plain = background(format, 17);
                const eng::TurnedCopy copy{c.dst, c.degrees, c.mirrored, white, blend};
                // The two calls differ in the path alone, so a differing byte comes from the path
                // and not from the input.
                ASSERT_TRUE(eng::drawTurned(turnable, copy, fast, c.clip, eng::TurnPath::Fastest));
                ASSERT_TRUE(eng::drawTurned(turnable, copy, plain, c.clip, eng::TurnPath::OneByOne));
                int differing = 0;
                for (int y = 0; y < kH; ++y) {
                    // Compared row by row over kW * 4 bytes, because the pitch may leave bytes at
                    // the end of a row that belong to no pixel.
                    differing += std::memcmp(static_cast<std::uint8_t*>(fast->pixels) + y * fast->pitch,
                                             static_cast<std::uint8_t*>(plain->pixels) + y * plain->pitch,
                                             kW * 4) != 0;
                }
                EXPECT_EQ(differing, 0) << "rows differ";
                SDL_FreeSurface(fast);
                SDL_FreeSurface(plain);
            }
        }
    }
}

// The bands a turned round picture is redrawn in hold every pixel it changes, whatever its turn,
// stretch or clip, stay inside the clip, and leave out the corners of the disc's bounds.
TEST(SoftwareRotateTest, TheBandsOfATurnedRoundPictureHoldEveryPixelItChanges) {
    const int side = 40;
    std::vector<std::uint32_t> pic = picture(side, side, false, 9);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double dx = x + 0.5 - side / 2.0, dy = y + 0.5 - side / 2.0;
            // Texels whose centre is farther than 20 from the middle are cleared: 40 * 40 / 4 =
            // 400 is the radius squared. The corner texel has dx = dy = -19.5, which gives 760.5,
            // so it is clear.
            if (dx * dx + dy * dy > side * side / 4.0)
                pic[static_cast<std::size_t>(y * side + x)] = 0;
            else
                pic[static_cast<std::size_t>(y * side + x)] |= 0xff000000u;  // nothing clear inside
        }
    }
    const eng::TurnablePicture turnable(pic.data(), side, side, side * 4);
    struct BandCase {
        const char* name;
        double degrees;
        SDL_FRect dst;
        SDL_Rect clip;
        int bands;
    };
    const SDL_Rect everywhere{0, 0, kW, kH};
    const BandCase cases[] = {
        {"a little turned", 3, {8, 10, 80, 80}, everywhere, 4},
        {"at 45 degrees, off the pixel grid", 45, {8.3f, 9.6f, 79.5f, 79.5f}, everywhere, 4},
        {"stretched wide", 120, {4, 20, 88, 60}, everywhere, 4},
        {"cut by the top of the clip, as the title's light is", 200, {8, -30, 80, 80}, {0, 0, kW, kH}, 4},
        {"cut on the left and below", 300, {-20, 30, 80, 80}, {0, 0, kW, 70}, 4},
        {"in one band", 77, {8, 10, 80, 80}, everywhere, 1},
        {"in more bands than rows worth it", 10, {40, 40, 8, 8}, everywhere, 4},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.name);
        const eng::TurnedCopy copy{c.dst, c.degrees, false, {255, 255, 255, 255}, SDL_BLENDMODE_BLEND};
        SDL_Surface* under = background(SDL_PIXELFORMAT_RGB888, 4);
        SDL_Surface* drawn = background(SDL_PIXELFORMAT_RGB888, 4);
        ASSERT_TRUE(eng::drawTurned(turnable, copy, drawn, c.clip));
        const std::vector<SDL_Rect> bands = eng::turnedReachInBands(turnable, copy, c.clip, c.bands);
        ASSERT_FALSE(bands.empty());
        EXPECT_LE(static_cast<int>(bands.size()), c.bands);
        // Each band is added in full, so bands that overlap make the total larger and count
        // against the limit below.
        long long banded = 0;
        for (const SDL_Rect& band : bands) {
            SDL_Rect inside{};
            // A band equal to its own intersection with the clip lies wholly inside it. An empty
            // band fails here as well.
            ASSERT_EQ(SDL_IntersectRect(&band, &c.clip, &inside), SDL_TRUE);
            EXPECT_TRUE(inside.x == band.x && inside.y == band.y && inside.w == band.w && inside.h == band.h);
            banded += static_cast<long long>(band.w) * band.h;
        }
        int outside = 0, changed = 0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const auto at = [x, y](const SDL_Surface* s) {
                    return reinterpret_cast<const std::uint32_t*>(
                        static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch)[x];
                };
                // The format has no alpha, so the top byte is masked off and a pixel counts as
                // changed by its colour alone.
                if ((at(under) & 0xffffff) == (at(drawn) & 0xffffff)) continue;
                ++changed;
                const SDL_Point p{x, y};
                outside += std::any_of(bands.begin(), bands.end(),
                                       [&p](const SDL_Rect& band) { return SDL_PointInRect(&p, &band); })
                               ? 0
                               : 1;
            }
        }
        EXPECT_GT(changed, 0);
        EXPECT_EQ(outside, 0) << "of " << changed << " pixels changed";
        // Against the one rectangle of the disc's bounds: several bands leave its corners out.
        const SDL_Rect reach = eng::turnedReach(turnable, copy);
        SDL_Rect shown{};
        ASSERT_EQ(SDL_IntersectRect(&reach, &c.clip, &shown), SDL_TRUE);
        // One band cannot leave corners out, and the 8 by 8 copy shows too few rows to ask it. For
        // a full disc in four bands of equal height, the outer two need 0.866 of the width and the
        // inner two all of it: 0.933 on average, just under the 0.95 allowed.
        if (c.bands > 1 && shown.h > 40) {
            EXPECT_LT(static_cast<double>(banded), 0.95 * shown.w * shown.h);
        }
        SDL_FreeSurface(under);
        SDL_FreeSurface(drawn);
    }
}
