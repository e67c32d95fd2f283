#pragma once
// A PNG file's size, read from its header without decoding it.

#include <optional>
#include <string>

namespace eng {

/// Reads the width and height from a PNG file's header; false if it is not a PNG.
bool readPngSize(const std::string& path, int& width, int& height);

/// The largest side of any picture the game draws (its biggest sheet is
/// 2048 pixels): a picture claiming more is never decoded, since a few bytes
/// of header can claim gigabytes of pixels.
inline constexpr int kLargestPictureSide = 4096;

/// Why the picture at `path` must not be decoded, naming the file; nothing
/// when it may be (a PNG within the bounds, or a file that is no PNG, which
/// the decoder judges).
std::optional<std::string> pictureRefusal(const std::string& path);

}  // namespace eng
