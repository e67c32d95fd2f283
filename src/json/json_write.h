#pragma once
// Writing JSON: compact, on one line, members in their order — so that one
// value is one line of output and equal values give equal lines.

#include <string>
#include <string_view>

#include "json/json_value.h"

namespace json {

/// The value as compact JSON text.
[[nodiscard]] std::string write(const Value& value);

/// `s` as a JSON string literal, quotes included.
[[nodiscard]] std::string quote(std::string_view s);

}  // namespace json
