#pragma once
// A PNG file's size, read from its header without decoding it.

#include <string>

namespace eng {

/// Reads the width and height from a PNG file's header; false if it is not a PNG.
bool readPngSize(const std::string& path, int& width, int& height);

}  // namespace eng
