#pragma once
// The player's name as the advisors screen draws it. The name is kept byte
// for byte as the host's dialog handed it over, whatever it holds; only what
// is drawn is made safe: bytes that are no valid UTF-8 become the replacement
// character, and a long name is cut so that its label stays one short line.

#include <cstddef>
#include <string>
#include <string_view>

namespace screens {

/// Characters of a name the field draws before it cuts the rest off with "…".
inline constexpr std::size_t kShownNameChars = 16;

/// `bytes` ready to draw: each byte that starts no valid UTF-8 sequence (a
/// stray continuation, an overlong form, a surrogate, beyond U+10FFFF, a
/// control character such as NUL) is drawn as U+FFFD, and after `maxChars`
/// characters the rest is cut and "…" ends it.
[[nodiscard]] std::string shownName(std::string_view bytes, std::size_t maxChars = kShownNameChars);

/// The name as the player reads it: the first-run name (the story's hero,
/// stored the same in every language) in the game's language; any other name
/// as the player gave it.
[[nodiscard]] std::string_view nameToShow(std::string_view stored);

/// The length of the valid UTF-8 sequence at the start of `bytes`; 0 when
/// there is none (an empty text, or an invalid or cut-off sequence).
[[nodiscard]] std::size_t validSequenceLength(std::string_view bytes);

}  // namespace screens
