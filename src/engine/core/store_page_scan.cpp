/*
 * Salvages settings rows from raw file bytes by visiting the pages in file order instead of
 * walking the tree, so broken inner pages do not matter. On each index leaf page scanSettingsRows
 * follows the cell pointers, cellPayload joins a cell's local and overflow bytes, and parseRecord
 * turns them into a row or rejects them. A bad cell is skipped and the scan goes on. Rows own
 * their strings, so the input bytes need to last only for the call.
 */
#include "engine/core/store_page_scan.h"

#include <cstddef>
#include <cstring>
#include <optional>
#include <set>

namespace eng {

namespace {

// The settings table has no rowid: its rows live in the leaf pages of an index tree.
constexpr unsigned char kIndexLeafPage = 0x0A;
constexpr std::size_t kDefaultPageSize = 4096;
constexpr std::size_t kLongestKey = 256;

/// Bounds-checked reads of one file's bytes.
class Bytes {
  public:
    explicit Bytes(std::string_view data) : data_(data) {}
    [[nodiscard]] std::size_t size() const { return data_.size(); }
    [[nodiscard]] std::optional<unsigned> byte(std::size_t at) const {
        if (at >= data_.size()) return std::nullopt;
        return static_cast<unsigned char>(data_[at]);
    }
    [[nodiscard]] std::optional<std::uint32_t> be(std::size_t at, int width) const {
        if (at + static_cast<std::size_t>(width) > data_.size()) return std::nullopt;
        std::uint32_t v = 0;
        for (int i = 0; i < width; ++i)
            v = v << 8 | static_cast<unsigned char>(data_[at + static_cast<std::size_t>(i)]);
        return v;
    }
    /// A varint at `at`; `at` moves past it.
    [[nodiscard]] std::optional<std::uint64_t> varint(std::size_t& at, std::size_t end) const {
        // Seven bits a byte, high bit set while more follow; a ninth byte gives all eight, filling
        // 64 bits. Bytes 0x81 0x00 give 1 << 7 | 0 = 128.
        std::uint64_t v = 0;
        for (int i = 0; i < 9; ++i) {
            if (at >= end || at >= data_.size()) return std::nullopt;
            const auto b = static_cast<unsigned char>(data_[at++]);
            if (i == 8) return v << 8 | b;
            v = v << 7 | (b & 0x7f);
            if ((b & 0x80) == 0) return v;
        }
        return std::nullopt;
    }
    [[nodiscard]] std::string_view slice(std::size_t at, std::size_t n) const { return data_.substr(at, n); }

  private:
    std::string_view data_;
};

/// One record's columns, parsed from its whole payload.
std::optional<ScannedRow> parseRecord(std::string_view payload) {
    const Bytes p(payload);
    std::size_t at = 0;
    const auto headerSize = p.varint(at, payload.size());
    // The header size counts its own varint, so three columns need at least 4 bytes.
    if (!headerSize || *headerSize > payload.size() || *headerSize < 4) return std::nullopt;
    std::vector<std::uint64_t> types;
    while (at < *headerSize) {
        const auto t = p.varint(at, *headerSize);
        if (!t) return std::nullopt;
        types.push_back(*t);
    }
    if (types.size() != 3) return std::nullopt;
    std::size_t body = *headerSize;
    std::vector<std::variant<std::int64_t, double, std::string>> values;
    for (const std::uint64_t t : types) {
        std::size_t width = 0;
        // From 12 up the serial type carries the length: 17 is text of (17 - 12) / 2 = 2 bytes.
        if (t >= 12) {
            width = static_cast<std::size_t>((t - 12) / 2);
        } else {
            static const std::size_t widths[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0, 0, 0};
            if (t == 10 || t == 11) return std::nullopt;
            width = widths[t];
        }
        if (body + width > payload.size()) return std::nullopt;
        if (t >= 12) {
            values.emplace_back(std::string(payload.substr(body, width)));
        } else if (t == 7) {
            // Stored big-endian; building the integer first makes the copy work whatever the
            // host's byte order.
            std::uint64_t bits = 0;
            for (std::size_t i = 0; i < 8; ++i)
                bits = bits << 8 | static_cast<unsigned char>(payload[body + i]);
            double d = 0;
            std::memcpy(&d, &bits, sizeof d);
            values.emplace_back(d);
        } else if (t == 8 || t == 9) {
            values.emplace_back(static_cast<std::int64_t>(t == 9));
        } else {
            // Starting from -1 extends the sign: the single byte 0xFE gives -1 << 8 | 0xFE = -2. A
            // NULL has width 0 and becomes integer 0.
            std::int64_t v = width > 0 && (static_cast<unsigned char>(payload[body]) & 0x80) ? -1 : 0;
            for (std::size_t i = 0; i < width; ++i)
                v = static_cast<std::int64_t>(static_cast<std::uint64_t>(v) << 8 |
                                              static_cast<unsigned char>(payload[body + i]));
            values.emplace_back(v);
        }
        body += width;
    }
    // Key and type are text (odd serial types from 13).
    if (types[0] < 13 || types[0] % 2 == 0 || types[1] < 13 || types[1] % 2 == 0) return std::nullopt;
    ScannedRow row;
    row.key = std::get<std::string>(values[0]);
    row.type = std::get<std::string>(values[1]);
    // Other indexes share this leaf page type, so the key and type checks are what filters out
    // their records.
    if (row.key.empty() || row.key.size() > kLongestKey || row.key.find('\0') != std::string::npos)
        return std::nullopt;
    if (row.type != "int" && row.type != "bool" && row.type != "text") return std::nullopt;
    row.value = std::move(values[2]);
    return row;
}

/// The whole payload of the cell at `cell` on the leaf page at `page`,
/// following its overflow pages; nothing when any part is out of bounds.
std::optional<std::string> cellPayload(const Bytes& file, std::size_t page, std::size_t cell,
                                       std::size_t pageSize) {
    std::size_t at = page + cell;
    const auto size = file.varint(at, page + pageSize);
    if (!size || *size > 64u * 1024 * 1024) return std::nullopt;
    const std::size_t total = static_cast<std::size_t>(*size);
    const std::size_t usable = pageSize;
    // SQLite's split between leaf page and overflow. With 4096-byte pages maxLocal is 1002 and
    // minLocal 489: a 5000-byte payload gives k = 489 + 4511 % 4092 = 908, which stays local and
    // leaves exactly one full overflow page; 2000 bytes give k = 2000, too many, so 489 stay.
    const std::size_t maxLocal = (usable - 12) * 64 / 255 - 23;
    const std::size_t minLocal = (usable - 12) * 32 / 255 - 23;
    std::size_t local = total;
    if (total > maxLocal) {
        const std::size_t k = minLocal + (total - minLocal) % (usable - 4);
        local = k <= maxLocal ? k : minLocal;
    }
    if (at + local > page + pageSize) return std::nullopt;
    std::string payload(file.slice(at, local));
    if (local == total) return payload;
    auto next = file.be(at + local, 4);
    // Pages already followed: a damaged chain that loops back would otherwise repeat their bytes
    // as payload.
    std::set<std::uint32_t> seen;
    while (payload.size() < total) {
        if (!next || *next == 0 || !seen.insert(*next).second) return std::nullopt;
        // Pages are numbered from 1, and an overflow page's first 4 bytes name the next one,
        // leaving usable - 4 for payload.
        const std::size_t overflow = (static_cast<std::size_t>(*next) - 1) * pageSize;
        if (overflow + pageSize > file.size()) return std::nullopt;
        const std::size_t take = std::min(total - payload.size(), usable - 4);
        payload += file.slice(overflow + 4, take);
        next = file.be(overflow, 4);
    }
    return payload;
}

}  // namespace

std::vector<ScannedRow> scanSettingsRows(std::string_view fileBytes) {
    const Bytes file(fileBytes);
    // The header's page size when it is a sane one, else the one the store writes.
    std::size_t pageSize = kDefaultPageSize;
    if (const auto declared = file.be(16, 2);
        declared && *declared >= 512 && (*declared & (*declared - 1)) == 0)
        pageSize = *declared;
    std::vector<ScannedRow> rows;
    std::set<std::string> keys;
    for (std::size_t page = 0; page + pageSize <= file.size(); page += pageSize) {
        // The first page opens with the 100-byte file header; its page header comes after that.
        const std::size_t header = page == 0 ? 100 : 0;
        if (file.byte(page + header) != kIndexLeafPage) continue;
        const auto cells = file.be(page + header + 3, 2);
        if (!cells) continue;
        for (std::uint32_t c = 0; c < *cells; ++c) {
            const auto pointer = file.be(page + header + 8 + 2 * c, 2);
            // Pointers count from the page's start, on the first page too. One out of range means
            // the pointer array is damaged, so the rest of this page is given up.
            if (!pointer || *pointer < header + 8 || *pointer >= pageSize) break;
            const auto payload = cellPayload(file, page, *pointer, pageSize);
            if (!payload) continue;
            auto row = parseRecord(*payload);
            // A key is recorded only once its row has parsed, so a malformed copy does not block a
            // good one later in the file.
            if (!row || !keys.insert(row->key).second) continue;
            rows.push_back(std::move(*row));
        }
    }
    return rows;
}

}  // namespace eng
