#pragma once
// Line breaking for UTF-8 text in a box. Chinese text has no spaces, so a
// line may break between any two CJK characters; Latin words stay whole
// unless one alone is wider than the box. Closing punctuation never starts a line.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Width of a piece of text in pixels.
using MeasureText = std::function<float(std::string_view)>;

/// Splits `text` into lines no wider than `maxWidth` (0 or less = no limit).
/// A newline always breaks; spaces where a line breaks are dropped. An empty
/// text gives one empty line.
[[nodiscard]] std::vector<std::string> breakLines(std::string_view text, float maxWidth,
                                                  const MeasureText& measure);

/// The byte length of the UTF-8 sequence starting with `lead` (1 for a stray byte).
[[nodiscard]] int utf8SequenceLength(unsigned char lead);

/// Removes the last UTF-8 character of `text` (nothing when empty).
void popUtf8Char(std::string& text);

/// The number of UTF-8 characters in `text`.
[[nodiscard]] int utf8Length(std::string_view text);

}  // namespace eng
