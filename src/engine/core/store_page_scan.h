#pragma once
// The rows of the settings table read straight from the pages of a store
// file that SQLite cannot open or read whole (a damaged header, a lost first
// page, a broken inner page): every leaf page of the table that is still
// intact gives its rows, whatever happened to the rest.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

struct ScannedRow {
    std::string key;
    std::string type;
    /// The value column: an integer, a real number, or text (blobs read as text).
    std::variant<std::int64_t, double, std::string> value;
};

/// Every well-formed (key, type, value) row of the store file's bytes whose
/// type is one the store writes; a key found twice keeps its first row.
std::vector<ScannedRow> scanSettingsRows(std::string_view fileBytes);

}  // namespace eng
