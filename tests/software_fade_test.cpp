// A kept frame laid over a surface at an opacity (a software window's cross-fade).
#include "engine/backends/sdl/software_fade.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kW = 37, kH = 9;

SDL_Surface* noiseSurface(unsigned seed) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    std::mt19937 random(seed);
    for (int y = 0; y < kH; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < kW; ++x) row[x] = random();
    }
    return s;
}

std::uint32_t at(const SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                  y * s->pitch)[x];
}

}  // namespace

// Every channel is the two pictures mixed by the opacity and rounded to the nearest 255th, outside the
// rectangle nothing changes, and the several-pixels-at-once path gives the same bytes as the plain one.
TEST(SoftwareFadeTest, EachChannelIsTheRoundedMixAndOnlyInsideTheRectangle) {
    // The kept frame covers the target from (2, 1) on, one pixel short of its right and bottom edges.
    const int keptW = kW - 3, keptH = kH - 2;
    std::vector<std::uint32_t> kept(static_cast<std::size_t>(keptW * keptH));
    std::mt19937 random(5);
    for (std::uint32_t& p : kept) p = random();
    const SDL_Point origin{2, 1};
    const SDL_Rect rects[] = {{2, 1, keptW, keptH}, {5, 3, 13, 4}, {3, 2, 1, 1}};
    for (const SDL_Rect& rect : rects) {
        for (const int alpha : {0, 1, 64, 127, 128, 200, 254, 255}) {
            SCOPED_TRACE("alpha " + std::to_string(alpha) + ", " + std::to_string(rect.w) + " wide");
            SDL_Surface* under = noiseSurface(3);
            SDL_Surface* fast = noiseSurface(3);
            SDL_Surface* plain = noiseSurface(3);
            eng::fadeOver(kept.data(), keptW, origin, fast, rect, alpha);
            eng::fadeOverPlainly(kept.data(), keptW, origin, plain, rect, alpha);
            int wrong = 0, unlikeThePlain = 0;
            for (int y = 0; y < kH; ++y) {
                for (int x = 0; x < kW; ++x) {
                    const SDL_Point p{x, y};
                    std::uint32_t want = at(under, x, y);
                    if (SDL_PointInRect(&p, &rect)) {
                        const std::uint32_t k =
                            kept[static_cast<std::size_t>((y - origin.y) * keptW + x - origin.x)];
                        want = 0;
                        for (int shift = 0; shift < 32; shift += 8) {
                            const double mixed = (((k >> shift) & 0xffu) * alpha +
                                                  ((at(under, x, y) >> shift) & 0xffu) * (255 - alpha)) /
                                                 255.0;
                            want |= static_cast<std::uint32_t>(std::lround(mixed)) << shift;
                        }
                    }
                    wrong += at(fast, x, y) != want;
                    unlikeThePlain += at(fast, x, y) != at(plain, x, y);
                }
            }
            EXPECT_EQ(wrong, 0);
            EXPECT_EQ(unlikeThePlain, 0);
            SDL_FreeSurface(under);
            SDL_FreeSurface(fast);
            SDL_FreeSurface(plain);
        }
    }
}
