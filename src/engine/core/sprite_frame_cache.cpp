#include "engine/core/sprite_frame_cache.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/log.h"

namespace eng {
namespace {

struct SheetDescription {
    std::string texture;
    std::vector<std::pair<std::string, Rect>> frames;
};

/// Parses a sheet descriptor; nothing when a line is not understood.
std::optional<SheetDescription> parseSheet(std::istream& in, std::string& error) {
    SheetDescription sheet;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword)) continue;
        if (keyword.front() == '#') {
            // "# orchard sheet N" names the format; other comments are free text.
            std::string what, kind;
            int version = 0;
            // Only a "#" standing apart from the words is checked: "# orchard sheet 2" is refused,
            // while "# orchard sheet" without a number passes as free text.
            if (keyword == "#" && words >> what >> kind >> version && what == "orchard" && kind == "sheet" &&
                version != 1) {
                error = "format version " + std::to_string(version) + " is not known";
                return std::nullopt;
            }
            continue;
        }
        if (keyword == "texture") {
            if (!(words >> sheet.texture)) {
                error = "line " + std::to_string(number) + ": texture without a name";
                return std::nullopt;
            }
        } else if (keyword == "frame") {
            std::string name;
            float x = 0, y = 0, w = 0, h = 0;
            // Words are split at spaces, so a frame name cannot contain one: "frame big tree 0 0 8
            // 8" fails when "tree" is read as X. Zero sizes pass, and the position is not checked.
            if (!(words >> name >> x >> y >> w >> h) || w < 0 || h < 0) {
                error = "line " + std::to_string(number) + ": expected frame NAME X Y W H";
                return std::nullopt;
            }
            sheet.frames.emplace_back(std::move(name), Rect{x, y, w, h});
        } else {
            error = "line " + std::to_string(number) + ": unknown keyword " + keyword;
            return std::nullopt;
        }
        // Leftover words refuse the whole sheet: "frame a 0 0 8 8 9" reports "unexpected 9".
        std::string extra;
        if (words >> extra) {
            error = "line " + std::to_string(number) + ": unexpected " + extra;
            return std::nullopt;
        }
    }
    // A texture line is required, but a sheet with no frames is accepted.
    if (sheet.texture.empty()) {
        error = "no texture line";
        return std::nullopt;
    }
    return sheet;
}

/// The sheet's picture lives beside its descriptor.
std::string besideSheet(std::string_view sheet, const std::string& file) {
    // Sheet "ui/main.sheet" with texture "main.png" gives "ui/main.png"; the slash is kept by the
    // + 1.
    const auto slash = sheet.rfind('/');
    if (slash == std::string_view::npos) return file;
    return std::string(sheet.substr(0, slash + 1)) + file;
}

/// The stand-in set's description of the sheet whose own description is
/// `full`, its rectangles scaled up by the divisor; nothing unless it has
/// every frame of `full` at exactly its size over the divisor.
std::optional<SheetDescription> standInSheet(const Resources& files, std::string_view sheet,
                                             const SheetDescription& full) {
    const int divisor = files.standInDivisor();
    if (divisor <= 1) return std::nullopt;
    const auto path = files.resolveIn(files.standInDirectory(), sheet);
    if (!path) return std::nullopt;
    std::ifstream in(*path);
    std::string error;
    auto small = parseSheet(in, error);
    if (!small) return std::nullopt;
    const auto d = static_cast<float>(divisor);
    // With divisor 2, a small frame at 10,4 sized 16x8 becomes 20,8 sized 32x16, and the full
    // sheet's frame must then be 32x16. Positions are not compared, so the two sheets may be
    // packed differently.
    std::unordered_map<std::string, Rect> scaled;
    for (const auto& [name, rect] : small->frames)
        scaled[name] = {rect.origin.x * d, rect.origin.y * d, rect.size.width * d, rect.size.height * d};
    for (const auto& [name, rect] : full.frames) {
        const auto found = scaled.find(name);
        if (found == scaled.end() || found->second.size != rect.size) return std::nullopt;
    }
    // The caller gets the small sheet's texture name with rectangles in full-size units. Frames
    // that only the small sheet has are kept too.
    for (auto& [name, rect] : small->frames) rect = scaled[name];
    return small;
}

}  // namespace

void SpriteFrameCache::addSheet(std::string_view sheet, PictureLoad when) {
    const std::string key(sheet);
    if (sheets_.contains(key)) return;
    sheets_[key] = false;  // tried: a bad descriptor is reported only once

    // A sheet has a shared part (SET/SHEET) and may have a variant part
    // (SET/VARIANT/SHEET, the frames that differ by variant); either may be absent.
    const Resources& files = Director::get().resources();
    const auto sharedPath = files.resolve(sheet);
    std::optional<std::filesystem::path> variantPath;
    std::string variantSheet;
    if (!files.variant().empty()) {
        variantSheet = files.variant() + "/" + key;
        variantPath = files.resolveIn(files.resourceDirectory(), variantSheet);
    }
    if (!sharedPath && !variantPath) {
        tellUserOnce("sheet missing: " + key + " (in " + files.root().string() + ")");
        return;
    }
    // Without a shared part the plain name finds the variant's own file: read it once.
    bool read = sharedPath && sharedPath != variantPath && addSheetPart(key, *sharedPath, when);
    if (variantPath) read = addSheetPart(variantSheet, *variantPath, when) || read;
    sheets_[key] = read;
}

bool SpriteFrameCache::addSheetPart(const std::string& sheet, const std::filesystem::path& path,
                                    PictureLoad when) {
    std::ifstream in(path);
    if (!in) {
        tellUserOnce("sheet unreadable: " + path.string());
        return false;
    }
    std::string error;
    const auto parsed = parseSheet(in, error);
    if (!parsed) {
        tellUserOnce("sheet " + path.string() + " is malformed (" + error + "); no frames added");
        return false;
    }
    // A window too small for the chosen set's pixels draws the stand-in set's
    // exact smaller copy of the sheet where there is one, at the same sizes.
    const auto standIn = standInSheet(Director::get().resources(), sheet, *parsed);
    const SheetDescription& used = standIn ? *standIn : *parsed;
    const std::string picture = besideSheet(sheet, used.texture);
    for (const auto& [name, rect] : used.frames)
        frames_[name] = Entry{
            nullptr, picture, rect, when, standIn ? Entry::Source::StandInSheet : Entry::Source::Sheet, {}};
    return true;
}

// The strong pointer in the entry keeps this frame alive with no other user. A null frame is
// ignored and leaves an existing entry of that name as it was.
void SpriteFrameCache::addFrame(const std::string& name, SpriteFramePtr frame) {
    if (frame)
        frames_[name] = Entry{std::move(frame), {}, {}, PictureLoad::WithScreen, Entry::Source::File, {}};
}

SpriteFramePtr SpriteFrameCache::find(std::string_view name) {
    const auto found = frames_.find(std::string(name));
    if (found == frames_.end()) return nullptr;
    Entry& entry = found->second;
    // A directly added frame is returned first. Otherwise a frame still in use elsewhere is
    // shared, so callers asking for the same name get the same object; only when both are gone is
    // a new one built.
    if (entry.kept) return entry.kept;
    if (SpriteFramePtr frame = entry.live.lock()) return frame;
    // The texture cache hands every frame of a sheet the one texture it holds.
    TextureCache& textures = Director::get().textures();
    TexturePtr texture;
    switch (entry.source) {
        case Entry::Source::Sheet:
            texture = textures.loadExact(entry.picture, entry.when);
            break;
        case Entry::Source::StandInSheet:
            texture = textures.loadStandIn(entry.picture, entry.when);
            break;
        case Entry::Source::File:
            texture = textures.load(entry.picture, entry.when);
            break;
    }
    auto frame = std::make_shared<SpriteFrame>(SpriteFrame{std::move(texture), entry.rect, found->first});
    // Only a weak link is stored, so the entry does not keep the frame or its texture alive.
    entry.live = frame;
    return frame;
}

SpriteFramePtr SpriteFrameCache::findOrLoadFile(std::string_view name) {
    if (SpriteFramePtr frame = find(name)) return frame;
    TexturePtr texture = Director::get().textures().load(name);
    // The size is read before the texture is moved into the frame.
    const Size size = texture->pixelSize();
    const Rect whole{0, 0, size.width, size.height};
    auto frame = std::make_shared<SpriteFrame>(SpriteFrame{std::move(texture), whole, std::string(name)});
    // Recording the file under its name lets later calls succeed in find, which shares this frame
    // or, once it is gone, loads the picture again with the rectangle stored here.
    frames_[std::string(name)] =
        Entry{nullptr, std::string(name), whole, PictureLoad::WithScreen, Entry::Source::File, frame};
    return frame;
}

// Forgetting the sheets along with the frames matters: otherwise addSheet would return early and
// their frames would stay absent. Frames still held by sprites survive this.
void SpriteFrameCache::clear() {
    frames_.clear();
    sheets_.clear();
}

}  // namespace eng
