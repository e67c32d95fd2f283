// Pictures decoded before anything asks for them: each handed over once, as
// the file holds it; what nobody took is freed with the decoder.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>

#include "engine/backends/headless/headless_backend.h"
#include "engine/backends/sdl/decode_ahead.h"
#include "engine/backends/sdl/sdl_texture.h"

namespace {

const std::string kPictures = std::string(ORCHARD_TEST_RES_DIR) + "/hd/";

}  // namespace

TEST(DecodeAhead, EachPictureIsHandedOverOnceAndOnlyWhatWasStarted) {
    const std::string background = kPictures + "game_back.png";
    const std::string sheet = kPictures + "img_menu.png";
    const std::string missing = kPictures + "no-such-picture.png";
    eng::DecodeAhead ahead;
    ahead.start({background, sheet, missing, background});
    {
        std::future<SDL_Surface*> decoding = ahead.take(background);
        ASSERT_TRUE(decoding.valid());
        SDL_Surface* picture = decoding.get();
        ASSERT_NE(picture, nullptr);
        int width = 0, height = 0;
        ASSERT_TRUE(eng::readPngSize(background, width, height));
        EXPECT_EQ(picture->w, width);
        EXPECT_EQ(picture->h, height);
        SDL_FreeSurface(picture);
    }
    EXPECT_FALSE(ahead.take(background).valid());  // the loader decodes it anew if asked again
    EXPECT_FALSE(ahead.take(kPictures + "never-started.png").valid());
    std::future<SDL_Surface*> unreadable = ahead.take(missing);
    ASSERT_TRUE(unreadable.valid());
    EXPECT_EQ(unreadable.get(), nullptr);
    // The sheet is never taken: the sanitizer build finds it if the decoder's end does not free it.
}

// An opaque picture (three bytes a pixel in its file) comes widened to the renderers' four, its
// colours as the file has them: its upload is then a copy, not a conversion in the frame.
TEST(DecodeAhead, AnOpaquePictureComesFourBytesAPixelWithItsColoursKept) {
    const std::string background = kPictures + "game_back.png";
    SDL_Surface* file = IMG_Load(background.c_str());
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(SDL_BYTESPERPIXEL(file->format->format), 3) << "the file is no longer a 24-bit picture";
    SDL_Surface* decoded = eng::decodePicture(background);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGB888));
    EXPECT_TRUE(eng::isOpaqueSurface(decoded));
    ASSERT_EQ(decoded->w, file->w);
    ASSERT_EQ(decoded->h, file->h);
    int differing = 0;
    for (int y = 0; y < file->h; y += 7) {
        for (int x = 0; x < file->w; x += 5) {
            const auto* in = static_cast<const Uint8*>(file->pixels) + y * file->pitch + x * 3;
            Uint32 packed = 0;
            std::memcpy(&packed, in, 3);
            Uint8 r = 0, g = 0, b = 0, r2 = 0, g2 = 0, b2 = 0;
            SDL_GetRGB(packed, file->format, &r, &g, &b);
            const Uint32 out = static_cast<const Uint32*>(decoded->pixels)[y * decoded->pitch / 4 + x];
            SDL_GetRGB(out, decoded->format, &r2, &g2, &b2);
            differing += r != r2 || g != g2 || b != b2;
        }
    }
    EXPECT_EQ(differing, 0);
    SDL_FreeSurface(decoded);
    SDL_FreeSurface(file);
}
