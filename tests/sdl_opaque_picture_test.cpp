// Whether a picture covers what lies under it: by its pixel format, or, when
// the format has an alpha channel (a picture the web page decoded and handed
// over as RGBA), by its pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/backends/sdl/sdl_texture.h"

namespace {

struct OpaqueCase {
    std::string name;
    Uint32 format;
    int translucentX, translucentY;  ///< the one pixel given less than full alpha; -1: none
    Uint8 alpha;                     ///< that pixel's alpha
    bool opaque;
};

void PrintTo(const OpaqueCase& c, std::ostream* out) {
    *out << c.name << " (" << SDL_GetPixelFormatName(c.format) << ", pixel " << c.translucentX << ","
         << c.translucentY << " alpha " << int{c.alpha} << ")";
}

class OpaquePicture : public ::testing::TestWithParam<OpaqueCase> {};

TEST_P(OpaquePicture, IsToldByFormatOrPixels) {
    const OpaqueCase& c = GetParam();
    // Odd sizes: the walk covers every row and the last pixel of each.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 7, 5, 32, c.format);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 40, 120, 60, 255));
    if (c.translucentX >= 0) {
        const SDL_Rect one{c.translucentX, c.translucentY, 1, 1};
        SDL_FillRect(surface, &one, SDL_MapRGBA(surface->format, 40, 120, 60, c.alpha));
    }
    EXPECT_EQ(eng::isOpaqueSurface(surface), c.opaque);
    SDL_FreeSurface(surface);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, OpaquePicture,
    ::testing::Values(OpaqueCase{"NoAlphaChannel", SDL_PIXELFORMAT_RGB888, -1, -1, 0, true},
                      OpaqueCase{"RgbaAllFull", SDL_PIXELFORMAT_RGBA32, -1, -1, 0, true},
                      OpaqueCase{"ArgbAllFull", SDL_PIXELFORMAT_ARGB8888, -1, -1, 0, true},
                      OpaqueCase{"RgbaFirstPixelClear", SDL_PIXELFORMAT_RGBA32, 0, 0, 0, false},
                      OpaqueCase{"RgbaLastPixelAlmostFull", SDL_PIXELFORMAT_RGBA32, 6, 4, 254, false},
                      OpaqueCase{"ArgbMiddlePixelHalf", SDL_PIXELFORMAT_ARGB8888, 3, 2, 128, false}),
    [](const ::testing::TestParamInfo<OpaqueCase>& info) { return info.param.name; });

TEST(ColourKeyedPicture, LetsThroughWhateverItsPixels) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(surface, nullptr);
    SDL_SetColorKey(surface, SDL_TRUE, SDL_MapRGB(surface->format, 0, 0, 0));
    EXPECT_FALSE(eng::isOpaqueSurface(surface));
    SDL_FreeSurface(surface);
}

}  // namespace
