// Pictures decoded before anything asks for them: each handed over once, as
// the file holds it; what nobody took is freed with the decoder.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "engine/backends/headless/headless_backend.h"
#include "engine/backends/sdl/decode_ahead.h"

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
