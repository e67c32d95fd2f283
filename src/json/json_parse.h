#pragma once
// Reading JSON text strictly (RFC 8259): one value, nothing after it but
// white space, no comments, no trailing commas, no duplicate keys. Files
// come from outside the program, so the reader bounds what it accepts (the
// file's size, the nesting depth) and says where the text went wrong.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "json/json_value.h"

namespace json {

struct ParseResult {
    std::optional<Value> value;
    /// "line L, column C: what is wrong"; empty on success.
    std::string error;
};

/// Deepest nesting of lists and objects accepted.
inline constexpr int kMaxDepth = 64;

/// Parses `text` as one JSON value.
[[nodiscard]] ParseResult parse(std::string_view text);

/// Reads and parses a file of at most `maxBytes` bytes. The error names the
/// file's problem ("cannot be read", "is larger than …") or where its text is wrong.
[[nodiscard]] ParseResult parseFile(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace json
