/*
 * Turns the tab-separated inventory into checked rows, or into one error message. readInventory
 * goes line by line: it checks the header, splits the cells, maps the kind and has parseSize work
 * out the pixel sizes of picture rows, stopping at the first fault. Checks that compare rows with
 * each other run after the loop, when the whole list is known. The lookup methods then hand out
 * pointers into that list.
 */
#include "core/inventory.h"

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace artgen {

namespace {

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, '\t')) cells.push_back(cell);
    // getline yields no cell after a final tab, so an empty last column is added by hand: "a",
    // tab, "b", tab gives three cells, not two. Without it a row with empty notes would fall short
    // of nine columns.
    if (!line.empty() && line.back() == '\t') cells.emplace_back();
    return cells;
}

std::optional<RowKind> kindOf(const std::string& text) {
    static const std::map<std::string, RowKind> kinds = {
        {"sheet", RowKind::Sheet},   {"frame", RowKind::Frame}, {"file", RowKind::File},
        {"digits", RowKind::Digits}, {"sound", RowKind::Sound}, {"music", RowKind::Music},
        {"icon", RowKind::Icon}};
    auto it = kinds.find(text);
    if (it == kinds.end()) return std::nullopt;
    return it->second;
}

}  // namespace

std::optional<ParsedSize> parseSize(const std::string& text) {
    static const std::regex base(R"(^\s*(?:about\s+)?(\d+)x(\d+)\s*(?:\((.*)\))?\s*$)");
    static const std::regex item(R"(^\s*(hd|normal|glyph)\s+(\d+)x(\d+)(?:\s*px)?\s*$)");
    std::smatch m;
    if (!std::regex_match(text, m, base)) return std::nullopt;
    ParsedSize size;
    size.widthPt = std::stod(m[1]);
    size.heightPt = std::stod(m[2]);
    // Defaults come first and named sizes overwrite them below: "180x25 (hd 360x50 px, glyph 36x50
    // px)" sets hd to 360x50 and leaves normal at 180x25.
    size.hd = {static_cast<int>(size.widthPt * 2), static_cast<int>(size.heightPt * 2)};
    size.normal = {static_cast<int>(size.widthPt), static_cast<int>(size.heightPt)};
    if (m[3].matched) {
        std::istringstream parts(m[3].str());
        std::string part;
        while (std::getline(parts, part, ',')) {
            if (std::regex_match(part, std::regex(R"(^\s*uniform\s*$)"))) {
                size.uniformScale = true;
                continue;
            }
            std::smatch im;
            // One unreadable part rejects the whole text. A glyph size must be well formed too,
            // but it changes neither set.
            if (!std::regex_match(part, im, item)) return std::nullopt;
            PixelSize px{std::stoi(im[2]), std::stoi(im[3])};
            if (im[1] == "hd") size.hd = px;
            if (im[1] == "normal") size.normal = px;
        }
    }
    // The patterns accept 0 as a number, so "0x20" gets this far and is turned down here.
    if (size.hd.width <= 0 || size.hd.height <= 0 || size.normal.width <= 0 || size.normal.height <= 0)
        return std::nullopt;
    return size;
}

// The pointers lead into rows, so they hold only while this inventory lives and its rows are
// neither added to nor removed.
std::vector<const InventoryRow*> Inventory::sheets() const {
    std::vector<const InventoryRow*> out;
    for (const auto& row : rows)
        if (row.kind == RowKind::Sheet) out.push_back(&row);
    return out;
}

std::vector<const InventoryRow*> Inventory::icons() const {
    std::vector<const InventoryRow*> out;
    for (const auto& row : rows)
        if (row.kind == RowKind::Icon) out.push_back(&row);
    return out;
}

std::vector<const InventoryRow*> Inventory::framesOf(const std::string& sheet) const {
    std::vector<const InventoryRow*> out;
    for (const auto& row : rows)
        if (row.kind == RowKind::Frame && row.sheet == sheet) out.push_back(&row);
    return out;
}

std::optional<Inventory> readInventory(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot open the inventory " + file.string();
        return std::nullopt;
    }
    auto fail = [&](int line, const std::string& what) {
        error = file.string() + ":" + std::to_string(line) + ": " + what;
        return std::nullopt;
    };
    Inventory inv;
    std::string line;
    int number = 0;
    std::map<std::string, bool> sheetNames;
    while (std::getline(in, line)) {
        ++number;
        // getline strips only the line feed. With CRLF endings the carriage return would stay in
        // the notes, and a blank line would not count as empty.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (number == 1) {
            if (line.rfind("name\tkind\tsheet", 0) != 0) return fail(number, "missing the header row");
            if (line.find("\tcaption_zh\tcaption_en\t") == std::string::npos)
                return fail(number, "the header needs caption_zh and caption_en side by side");
            continue;
        }
        if (line.empty()) continue;
        std::vector<std::string> cells = splitTabs(line);
        // Cells past the ninth are ignored; fewer than nine would make the indexing below run off
        // the end.
        if (cells.size() < 9) return fail(number, "expected 9 tab-separated columns");
        InventoryRow row;
        row.line = number;
        row.name = cells[0];
        auto kind = kindOf(cells[1]);
        if (!kind) return fail(number, "unknown kind '" + cells[1] + "'");
        row.kind = *kind;
        row.sheet = cells[2];
        row.usedBy = cells[3];
        row.sizeText = cells[4];
        row.shows = cells[5];
        row.caption = cells[6];
        row.captions = {cells[6], cells[7]};
        row.notes = cells[8];
        if (row.captions[0].empty() != row.captions[1].empty())
            return fail(
                number,
                row.name + " has a caption in one language only: each needs caption_zh and caption_en");
        // Sheet and sound rows skip this block, so their size text is not parsed and their sizes
        // stay zero.
        if (row.isPicture()) {
            auto size = parseSize(row.sizeText);
            if (!size) return fail(number, "cannot read the size '" + row.sizeText + "' of " + row.name);
            row.widthPt = size->widthPt;
            row.heightPt = size->heightPt;
            row.hd = size->hd;
            row.normal = size->normal;
            row.uniformScale = size->uniformScale;
            // The strip is cut into ten equal glyphs, so both widths must divide by ten: "185x25"
            // gives 370 for hd, which passes, but 185 for normal, which fails.
            if (row.kind == RowKind::Digits && (row.hd.width % 10 != 0 || row.normal.width % 10 != 0))
                return fail(number, "digit strip " + row.name + " is not ten glyphs wide in both sets");
        }
        if (row.kind == RowKind::Frame && row.sheet.empty()) return fail(number, "frame without a sheet");
        if (row.kind == RowKind::Icon && row.widthPt != row.heightPt)
            return fail(number, "the icon " + row.name + " is not square");
        if (row.kind == RowKind::Sheet) sheetNames[row.name] = true;
        inv.rows.push_back(std::move(row));
    }
    // This needs a pass of its own because a frame may stand above its sheet in the file.
    for (const auto& row : inv.rows) {
        if (row.kind == RowKind::Frame && !sheetNames.count(row.sheet))
            return fail(row.line, "frame " + row.name + " names the unknown sheet " + row.sheet);
    }
    // A frame named in two sheets must be the same picture in both.
    std::map<std::string, const InventoryRow*> seen;
    for (const auto& row : inv.rows) {
        if (!row.isPicture()) continue;
        // emplace leaves an existing entry alone, so the first row of a name stays the reference
        // and the message names the later row. The stored pointers hold because rows no longer
        // grows.
        auto [it, fresh] = seen.emplace(row.name, &row);
        if (!fresh && (it->second->hd != row.hd || it->second->normal != row.normal))
            return fail(row.line, row.name + " is listed twice with different sizes");
    }
    return inv;
}

}  // namespace artgen
