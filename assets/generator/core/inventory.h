#pragma once
// The inventory: one row per picture, sheet frame, digit strip, sheet and
// sound that the game names, read from a tab-separated file with the header
// name, kind, sheet, used_by, size_pt, shows, caption_zh, caption_en, notes.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace artgen {

/// The languages a caption is drawn in, and the folder of each set that holds
/// its captioned pictures (res/hd/zh/, res/hd/en/, …).
enum class Language { Chinese, English };
inline constexpr std::array<Language, 2> kLanguages{Language::Chinese, Language::English};
inline const char* folderOf(Language language) {
    return language == Language::Chinese ? "zh" : "en";
}

/// An Icon is a File that is also drawn at every desktop icon size.
enum class RowKind { Sheet, Frame, File, Digits, Sound, Music, Icon };

/// Pixel size of one picture in one resource set.
struct PixelSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

struct InventoryRow {
    int line = 0;      ///< line number in the file, for messages
    std::string name;  ///< file or frame name, e.g. "sp0_0.png", "sound/click.wav"
    RowKind kind = RowKind::File;
    std::string sheet;  ///< owning sheet for frames
    std::string usedBy;
    std::string sizeText;  ///< the size column as written
    std::string shows;     ///< what the picture shows (painters may key on it)
    /// The caption drawn into the art: the Chinese as read; a painter is handed
    /// a copy of the row holding the caption of the language it paints.
    std::string caption;
    std::array<std::string, 2> captions;    ///< by Language: caption_zh and caption_en
    Language language = Language::Chinese;  ///< the language being painted
    std::string notes;

    double widthPt = 0;  ///< design size, points
    double heightPt = 0;
    PixelSize hd;      ///< pixel size in res/hd
    PixelSize normal;  ///< pixel size in res/normal
    /// Each set is painted at its width's scale, its height in points following
    /// its own pixels: for pictures that must be taller on the tall screens
    /// in one set than the other ("uniform" in the size column).
    bool uniformScale = false;

    [[nodiscard]] bool isPicture() const {
        return kind == RowKind::Frame || kind == RowKind::File || kind == RowKind::Digits ||
               kind == RowKind::Icon;
    }
    /// A captioned picture is drawn once per language, into that language's folder.
    [[nodiscard]] bool isCaptioned() const { return !captions[0].empty(); }
    [[nodiscard]] bool isSound() const { return kind == RowKind::Sound || kind == RowKind::Music; }
};

/// Parses a size column: "41x41", "about 30x36", "320x300 (hd 640x600 px)",
/// "about 180x25 (hd 360x50 px, glyph 36x50 px)", "300x200 (hd 600x400 px,
/// normal 300x400 px)", "208x300 (hd 416x740 px, uniform)". The hd set is 2 px per point and the normal set 1
/// px per point unless the text names their pixel sizes. Nothing on a malformed text.
struct ParsedSize {
    double widthPt = 0, heightPt = 0;
    PixelSize hd, normal;
    bool uniformScale = false;
};
std::optional<ParsedSize> parseSize(const std::string& text);

struct Inventory {
    std::vector<InventoryRow> rows;
    /// Rows of kind Sheet, in file order.
    [[nodiscard]] std::vector<const InventoryRow*> sheets() const;
    /// Rows of kind Icon, in file order.
    [[nodiscard]] std::vector<const InventoryRow*> icons() const;
    /// Frame rows of one sheet, in file order.
    [[nodiscard]] std::vector<const InventoryRow*> framesOf(const std::string& sheet) const;
};

/// Reads and checks the inventory. On any fault returns nothing and fills
/// `error` with a message naming the line.
std::optional<Inventory> readInventory(const std::filesystem::path& file, std::string& error);

}  // namespace artgen
