#pragma once
// Finds a font file on the system by family through fontconfig, the way
// desktop programs do, instead of at a fixed path: a distribution may keep
// its fonts anywhere, and the player's configuration may prefer another face.

#include <string>

namespace eng {

/// The face every label uses unless the caller names a file: Debian's
/// WenQuanYi Micro Hei, which the game's package depends on.
inline constexpr const char* kDefaultFontFamily = "WenQuanYi Micro Hei";

/// The file of the best face of `family` that covers `language` (an RFC 3066
/// tag such as "zh-cn"); when the family is missing, the best face of any
/// family covering the language. Empty when fontconfig knows none, or when
/// the program was built without fontconfig.
[[nodiscard]] std::string findFontFile(const std::string& family, const std::string& language);

}  // namespace eng
