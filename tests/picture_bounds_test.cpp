// A picture file claiming more pixels than any picture of the game (a few
// bytes of header can claim gigabytes) is refused before it is decoded, on
// every backend, with a message naming the file; it shows as a placeholder.

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/backends/headless/headless_backend.h"
#include "engine/backends/sdl/decode_ahead.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/png_size.h"

namespace {

namespace fs = std::filesystem;

/// A whole 1 × 1 PNG; its IHDR's size is patched to claim other sizes.
const std::string kOnePixel(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06"
    "\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\xf0\x1f\x00\x05\x00"
    "\x01\xff\x89\x99\x3d\x1d\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    70);

std::string claiming(std::uint32_t w, std::uint32_t h) {
    std::string bytes = kOnePixel;
    for (int i = 0; i < 4; ++i) {
        bytes[16 + i] = static_cast<char>(w >> (24 - 8 * i));
        bytes[20 + i] = static_cast<char>(h >> (24 - 8 * i));
    }
    return bytes;
}

bool logHas(const std::string& words) {
    for (const auto& line : eng::LogCapture::shared().lines())
        if (line.find(words) != std::string::npos) return true;
    return false;
}

class PictureBounds : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("orchard-picture-bounds-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "hd");
        eng::Director::get().reset();
        eng::Director::get().setBackend(std::make_unique<eng::HeadlessBackend>());
        eng::Director::get().resources().setRoot(root_);
        eng::Director::get().resources().setResourceDirectory("hd");
        eng::LogCapture::shared().clear();
    }
    void TearDown() override {
        eng::Director::get().reset();
        fs::remove_all(root_);
    }
    fs::path root_;
};

TEST_F(PictureBounds, APictureClaimingMoreThanTheLargestSideIsRefusedBeforeDecoding) {
    ASSERT_EQ(SDL_Init(0), 0);
    struct Case {
        std::uint32_t w, h;
        bool refused;
    };
    const Case cases[] = {{1, 1, false},        {4096, 4096, false},  {4097, 1, true},      {1, 4097, true},
                          {20000, 20000, true}, {60000, 60000, true}, {0x7fffffff, 2, true}};
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.w) + "x" + std::to_string(c.h) + ".png";
        SCOPED_TRACE(name);
        const fs::path file = root_ / "hd" / name;
        std::ofstream(file, std::ios::binary) << (c.w == 1 && c.h == 1 ? kOnePixel : claiming(c.w, c.h));
        eng::LogCapture::shared().clear();

        const auto refusal = eng::pictureRefusal(file.string());
        EXPECT_EQ(refusal.has_value(), c.refused);
        // The headless and every other backend's pictures come through the texture cache.
        const eng::TexturePtr texture = eng::Director::get().textures().load(name);
        EXPECT_EQ(texture->isPlaceholder(), c.refused);
        EXPECT_EQ(logHas("the picture " + file.string() + " claims"), c.refused);
        // The window's own decoder (used ahead of the cache too) refuses it as well.
        SDL_Surface* decoded = eng::decodePicture(file.string());
        if (c.refused || c.w == 1) {
            EXPECT_EQ(decoded == nullptr, c.refused);
        }
        SDL_FreeSurface(decoded);
    }
    SDL_Quit();
}

}  // namespace
