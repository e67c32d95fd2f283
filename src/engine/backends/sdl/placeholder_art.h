#pragma once
// The stand-in for a missing picture: a magenta and black checker with the
// initials of the picture's name, impossible to mistake for real art.

#include <string>

#include "engine/core/geometry.h"

struct SDL_Surface;

namespace eng {

class SdlText;

/// "btn_start_sel.png" → "BSS": the first letter of each word of the base name, at most three.
[[nodiscard]] std::string placeholderInitials(const std::string& name);

/// A new ARGB surface of `size` pixels (32 × 32 when empty); null on failure. The caller frees it.
[[nodiscard]] SDL_Surface* makePlaceholderSurface(const std::string& name, Size size, SdlText& text);

}  // namespace eng
