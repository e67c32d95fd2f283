/*
 * Reads a picture's claimed size from the first 24 bytes of its file and words a refusal when
 * either side is over the limit.
 */
#include "engine/core/png_size.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>

namespace eng {

bool readPngSize(const std::string& path, int& width, int& height) {
    std::ifstream in(path, std::ios::binary);
    // The signature takes 8 bytes, the chunk length 4 and the chunk type 4, so the width starts at
    // 16 and the height at 20.
    std::array<unsigned char, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
    static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(kSignature.begin(), kSignature.end(), head.begin())) return false;
    // The first chunk must be IHDR; its data starts with the big-endian width and height.
    if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return false;
    // Each byte is widened before the shift, so a high top byte cannot reach an int's sign bit;
    // bytes 00 00 08 00 give 2048.
    const auto be32 = [&head](std::size_t at) {
        return (std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) |
               (std::uint32_t{head[at + 2]} << 8) | std::uint32_t{head[at + 3]};
    };
    const std::uint32_t w = be32(16);
    const std::uint32_t h = be32(20);
    // The upper bound makes the casts to int lossless, and a false return leaves the caller's
    // width and height untouched.
    if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

std::optional<std::string> pictureRefusal(const std::string& path) {
    int width = 0, height = 0;
    if (!readPngSize(path, width, height)) return std::nullopt;
    // The limit itself passes: 4096x4096 is accepted, 4097x1 refused.
    if (width <= kLargestPictureSide && height <= kLargestPictureSide) return std::nullopt;
    return "the picture " + path + " claims " + std::to_string(width) + "x" + std::to_string(height) +
           " pixels, more than the " + std::to_string(kLargestPictureSide) + "x" +
           std::to_string(kLargestPictureSide) + " any picture of the game has: it is not decoded";
}

}  // namespace eng
