// The generated resource folder against the inventory it was made from:
// every picture in both sets at its pixel size, every sheet descriptor with
// exactly its frames inside its atlas, every sound a real WAV or MP3.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/windowed_run.h"

namespace {

namespace fs = std::filesystem;

// Both directories are set when the tests are built. The inventory lies next to the source
// directory, not in it: from /x/game it is /x/assets/inventory.tsv. A trailing slash on the macro
// would make parent_path() strip only that slash.
const fs::path kResources = ORCHARD_TEST_RES_DIR;
const fs::path kInventory = fs::path(ORCHARD_SOURCE_DIR).parent_path() / "assets" / "inventory.tsv";
// These names serve both as folder names and as the argument of Row::in(), which treats anything
// other than "hd" as normal.
const std::array<const char*, 2> kSets = {"hd", "normal"};

struct PixelSize {
    int w = 0, h = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// Lets a failed size comparison print as 64x32 instead of raw bytes. The atlas message further
// down uses it as well.
std::ostream& operator<<(std::ostream& out, const PixelSize& s) {
    return out << s.w << "x" << s.h;
}

/// The folders of a set: the shared pictures, then the captioned ones of each language.
const std::array<const char*, 3> kFolders = {"", "zh", "en"};

struct Row {
    // The sheet is used for rows of kind "frame", where it names the sheet row the frame belongs
    // to.
    std::string name, kind, sheet;
    PixelSize hd, normal;
    bool captioned = false;  ///< drawn once per language, into that language's folder
    /// Whether the row's picture lies in `folder` of a set.
    [[nodiscard]] bool livesIn(const std::string& folder) const { return captioned != folder.empty(); }
    [[nodiscard]] PixelSize in(const std::string& set) const { return set == "hd" ? hd : normal; }
};

// Reads the size column on its own terms: points, 2 px per point in hd and
// 1 in normal unless "(hd WxH px, normal WxH px)" says otherwise.
std::optional<std::pair<PixelSize, PixelSize>> expectedSizes(const std::string& text) {
    // Anchored at the start, so the pixel sizes in brackets cannot be taken for points. The three
    // patterns are static because compiling a regex is slow and this runs for each row.
    static const std::regex points(R"(^(?:about )?(\d+)x(\d+))");
    static const std::regex hd(R"(\bhd (\d+)x(\d+) px)");
    static const std::regex normal(R"(\bnormal (\d+)x(\d+) px)");
    std::smatch m;
    // Without a size in points there is no result, even if pixel sizes are given.
    if (!std::regex_search(text, m, points)) return std::nullopt;
    const int w = std::stoi(m[1]), h = std::stoi(m[2]);
    // Each default can be replaced on its own: "10x20 (hd 21x40 px)" gives 21x40 for hd and keeps
    // 10x20 for normal. The searches below overwrite m, so w and h had to be read first.
    PixelSize hdSize{2 * w, 2 * h}, normalSize{w, h};
    if (std::regex_search(text, m, hd)) hdSize = {std::stoi(m[1]), std::stoi(m[2])};
    if (std::regex_search(text, m, normal)) normalSize = {std::stoi(m[1]), std::stoi(m[2])};
    return std::pair{hdSize, normalSize};
}

const std::vector<Row>& inventory() {
    // Read once, on first use, and then unchanged until the program ends. That lets rowsOfKind()
    // hand out pointers into it. A file that cannot be opened gives an empty list, not an error.
    static const std::vector<Row> rows = [] {
        std::vector<Row> out;
        std::ifstream in(kInventory);
        std::string line;
        std::getline(in, line);  // header
        while (std::getline(in, line)) {
            std::vector<std::string> cells;
            std::stringstream cellStream(line);
            for (std::string cell; std::getline(cellStream, cell, '\t');) cells.push_back(cell);
            // getline() yields no cell for an empty last column, so a row can be shorter than the
            // header. Five cells are needed to reach the size column, and the caption in the
            // seventh is tested only if it is there.
            if (cells.size() < 5) continue;
            Row row{cells[0], cells[1], cells[2], {}, {}, cells.size() > 6 && !cells[6].empty()};
            // A size that cannot be read leaves both at 0x0. The first test reports that for the
            // kinds that are pictures.
            if (auto sizes = expectedSizes(cells[4])) std::tie(row.hd, row.normal) = *sizes;
            out.push_back(row);
        }
        return out;
    }();
    return rows;
}

// Keeps the order of the inventory. The pointers stay valid because the list behind them is never
// changed.
std::vector<const Row*> rowsOfKind(std::initializer_list<const char*> kinds) {
    std::vector<const Row*> out;
    for (const Row& row : inventory())
        if (std::any_of(kinds.begin(), kinds.end(), [&](const char* k) { return row.kind == k; }))
            out.push_back(&row);
    return out;
}

// Returns fewer bytes for a short file and none for a missing one, so callers check the length
// before they index.
std::string readBytes(const fs::path& file, std::size_t count) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// PNG stores numbers with the highest byte first: 00 00 01 00 is 256. The cast matters where char
// is signed, since a byte of 80 or more would otherwise fill the upper bits with ones. Four bytes
// must exist from that position.
std::uint32_t bigEndian32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

// WAV stores the lowest byte first, so the loop starts at the last one: 44 AC becomes 0xAC44,
// which is 44100. Counting down with i-- > 0 ends properly at 0 although i is unsigned. At most
// four bytes fit the result.
std::uint32_t littleEndian(const std::string& b, std::size_t at, std::size_t bytes) {
    std::uint32_t v = 0;
    for (std::size_t i = bytes; i-- > 0;) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

/// The pixel size from a PNG's signature and IHDR chunk; nothing for anything else.
std::optional<PixelSize> pngSize(const fs::path& file) {
    // Eight bytes of signature, four of chunk length, four of chunk type, then width at 16 and
    // height at 20: 24 bytes are all that is needed.
    const std::string b = readBytes(file, 24);
    if (b.size() < 24 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || b.compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    return PixelSize{static_cast<int>(bigEndian32(b, 16)), static_cast<int>(bigEndian32(b, 20))};
}

TEST(GeneratedResources, InventoryIsReadAndEveryPictureHasASize) {
    ASSERT_TRUE(fs::exists(kInventory)) << kInventory;
    // The other tests loop over these rows, and most would pass without checking anything if the
    // list were empty.
    ASSERT_FALSE(inventory().empty());
    for (const Row* row : rowsOfKind({"file", "frame", "digits", "icon"})) {
        EXPECT_GT(row->hd.w, 0) << row->name;
        EXPECT_GT(row->normal.w, 0) << row->name;
    }
}

TEST(GeneratedResources, EveryCaptionHasItsEnglishWrittenWithoutChinese) {
    // Reads the file itself, because a Row remembers only whether there is a caption and not its
    // text.
    std::ifstream in(kInventory);
    std::string line;
    std::getline(in, line);
    // The columns are taken by position below, so the header must still name the two captions side
    // by side and in this order.
    ASSERT_NE(line.find("\tcaption_zh\tcaption_en\t"), std::string::npos) << line;
    int captioned = 0;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream cellStream(line);
        for (std::string cell; std::getline(cellStream, cell, '\t');) cells.push_back(cell);
        if (cells.size() < 8 || cells[6].empty()) continue;
        ++captioned;
        SCOPED_TRACE(cells[0]);
        EXPECT_FALSE(cells[7].empty()) << "no caption_en for " << cells[6];
        // English letters, digits and punctuation only: no byte of a CJK character.
        EXPECT_TRUE(std::none_of(cells[7].begin(), cells[7].end(), [](char c) {
            // In UTF-8 the characters from U+3000 on begin with E3 or a higher byte, and the CJK
            // ones are among them. An ellipsis, E2 80 A6, stays below that and passes.
            return static_cast<unsigned char>(c) >= 0xE3;
        })) << cells[7];
    }
    EXPECT_GT(captioned, 0);
}

TEST(GeneratedResources, PictureFilesExistInBothSetsAtTheirPixelSize) {
    for (const char* set : kSets) {
        for (const Row* row : rowsOfKind({"file", "digits", "icon"})) {
            for (const std::string folder : kFolders) {
                // Appending the empty folder adds nothing but a separator, so a shared picture is
                // looked for directly in its set.
                const fs::path file = kResources / set / folder / row->name;
                if (!row->livesIn(folder)) {
                    // The wrong place is checked too: a captioned picture left in the shared
                    // folder, or a shared one in a language folder, fails.
                    EXPECT_FALSE(fs::exists(file))
                        << file << (row->captioned ? " is captioned" : " has no caption");
                    continue;
                }
                const auto size = pngSize(file);
                ASSERT_TRUE(size) << file << " is missing or not a PNG";
                EXPECT_EQ(*size, row->in(set)) << file;
                if (row->kind == "digits") {
                    // The strip holds the glyphs 0 to 9 side by side, so a width such as 205 would
                    // leave a fraction of a pixel per digit.
                    EXPECT_EQ(size->w % 10, 0) << file << " is not ten equal glyphs wide";
                }
            }
        }
    }
}

struct Descriptor {
    std::string header, texture;
    // Frame name to x, y, width and height, in the order of the descriptor's line.
    std::map<std::string, std::array<int, 4>> frames;
    int duplicates = 0;
};

// The first line is kept as the header, and lines with an unknown keyword are skipped. Words are
// split at spaces, so a frame's name cannot contain one.
Descriptor readDescriptor(const fs::path& file) {
    Descriptor d;
    std::ifstream in(file);
    std::getline(in, d.header);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string keyword, name;
        words >> keyword;
        if (keyword == "texture") {
            words >> d.texture;
        } else if (keyword == "frame") {
            std::array<int, 4> r{};
            words >> name >> r[0] >> r[1] >> r[2] >> r[3];
            // The map keeps the first rectangle of a repeated name and would hide the second, so
            // repeats are counted for the test to report.
            if (!d.frames.emplace(name, r).second) ++d.duplicates;
        }
    }
    return d;
}

TEST(GeneratedResources, SheetsListExactlyTheirFramesInsideTheirAtlas) {
    // A sheet's uncaptioned frames are its shared part (SET/SHEET), its
    // captioned ones a part per language (SET/zh/SHEET, SET/en/SHEET); a part
    // with no frames is no file.
    for (const char* set : kSets) {
        for (const Row* sheet : rowsOfKind({"sheet"})) {
            for (const std::string folder : kFolders) {
                // What the inventory puts into this part of the sheet, and what the descriptor
                // names. Comparing the sets finds missing frames as well as extra ones.
                std::set<std::string> expected, listed;
                for (const Row& row : inventory())
                    if (row.kind == "frame" && row.sheet == sheet->name && row.livesIn(folder))
                        expected.insert(row.name);
                const fs::path file = kResources / set / folder / sheet->name;
                if (expected.empty()) {
                    EXPECT_FALSE(fs::exists(file)) << file;
                    continue;
                }
                ASSERT_TRUE(fs::exists(file)) << file;
                const Descriptor d = readDescriptor(file);
                EXPECT_EQ(d.header, "# orchard sheet 1") << file;
                EXPECT_EQ(d.duplicates, 0) << file;
                // The texture is looked up in the descriptor's own folder, so each language part
                // has an atlas of its own.
                const auto atlas = pngSize(kResources / set / folder / d.texture);
                ASSERT_TRUE(atlas) << file << " names the texture " << d.texture << ", which is not a PNG";

                for (const auto& [name, rect] : d.frames) listed.insert(name);
                EXPECT_EQ(listed, expected) << file;

                for (const Row& row : inventory()) {
                    // Frames of the sheet's other parts are passed over here, as at() would throw
                    // for them. One missing from its own part has already been reported by the
                    // comparison above.
                    if (row.kind != "frame" || row.sheet != sheet->name || !d.frames.count(row.name))
                        continue;
                    const auto& [x, y, w, h] = d.frames.at(row.name);
                    EXPECT_EQ((PixelSize{w, h}), row.in(set)) << row.name << " in " << file;
                    EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= atlas->w && y + h <= atlas->h)
                        << row.name << " lies outside the " << *atlas << " atlas of " << file;
                }
                // No two frames share atlas pixels.
                std::vector<std::pair<std::string, std::array<int, 4>>> rects(d.frames.begin(),
                                                                              d.frames.end());
                // The second index starts after the first, so each pair is compared once and no
                // frame with itself.
                for (std::size_t i = 0; i < rects.size(); ++i)
                    for (std::size_t j = i + 1; j < rects.size(); ++j) {
                        const auto& a = rects[i].second;
                        const auto& b = rects[j].second;
                        // Two rectangles are apart if one ends where the other starts, or before,
                        // on either axis. Sharing an edge is allowed: x 0 with width 10 does not
                        // overlap x 10.
                        const bool apart = a[0] + a[2] <= b[0] || b[0] + b[2] <= a[0] ||
                                           a[1] + a[3] <= b[1] || b[1] + b[3] <= a[1];
                        EXPECT_TRUE(apart)
                            << rects[i].first << " overlaps " << rects[j].first << " in " << file;
                    }
            }
        }
    }
}

TEST(GeneratedResources, SoundsAreRealWavOrMp3Files) {
    for (const Row* row : rowsOfKind({"sound", "music"})) {
        // Sounds lie directly under the resource folder, since they do not depend on the picture
        // set or the language.
        const fs::path file = kResources / row->name;
        ASSERT_TRUE(fs::exists(file)) << file;
        const auto fileSize = static_cast<std::uint32_t>(fs::file_size(file));
        if (file.extension() == ".wav") {
            const std::string b = readBytes(file, 44);
            ASSERT_EQ(b.size(), 44u) << file;
            EXPECT_EQ(b.substr(0, 4), "RIFF") << file;
            EXPECT_EQ(b.substr(8, 4), "WAVE") << file;
            // The RIFF length leaves out the eight bytes of its own tag and length field. A file
            // of 1044 bytes must say 1036 here and 1000 in its data chunk.
            EXPECT_EQ(littleEndian(b, 4, 4), fileSize - 8) << file << ": RIFF length";
            EXPECT_EQ(b.substr(12, 4), "fmt ") << file;
            EXPECT_EQ(littleEndian(b, 20, 2), 1u) << file << " is not PCM";
            // Position 36 holds only if the format chunk has its plain 16 bytes and no other chunk
            // comes before the samples.
            EXPECT_EQ(b.substr(36, 4), "data") << file;
            const std::uint32_t data = littleEndian(b, 40, 4);
            EXPECT_GT(data, 0u) << file << " holds no samples";
            EXPECT_EQ(data, fileSize - 44) << file << ": data length";
        } else {
            ASSERT_EQ(file.extension(), ".mp3") << file;
            const std::string b = readBytes(file, 4);
            ASSERT_EQ(b.size(), 4u) << file;
            const bool id3 = b.substr(0, 3) == "ID3";
            // An MPEG frame starts with eleven set bits: all of the first byte and the top three
            // of the second.
            const bool frameSync =
                static_cast<unsigned char>(b[0]) == 0xFF && (static_cast<unsigned char>(b[1]) & 0xE0) == 0xE0;
            EXPECT_TRUE(id3 || frameSync) << file << " starts with neither an ID3 tag nor an MPEG frame";
            EXPECT_GT(fileSize, 1000u) << file << " is too small to hold a sound";
        }
    }
}

}  // namespace

TEST(GeneratedResources, DesktopIconsAreDrawnAtEveryHicolorSize) {
    const auto icons = rowsOfKind({"icon"});
    ASSERT_FALSE(icons.empty()) << "the inventory names no icon of the game";
    for (const Row* row : icons) {
        EXPECT_EQ(row->normal.w, row->normal.h) << row->name << " is not square";
        // Icons are drawn once per size, outside the hd and normal sets, each in a folder such as
        // 48x48/apps.
        for (int side : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
            const std::string size = std::to_string(side) + "x" + std::to_string(side);
            const fs::path file = fs::path(ORCHARD_TEST_ICON_DIR) / size / "apps" / row->name;
            const auto drawn = pngSize(file);
            ASSERT_TRUE(drawn) << file << " is missing or not a PNG";
            EXPECT_EQ(*drawn, (PixelSize{side, side})) << file;
        }
    }
}

TEST(GeneratedResources, EverySoundIsInTheFormatTheWindowMixesIn) {
    for (const Row* row : rowsOfKind({"sound", "music"})) {
        const fs::path file = kResources / row->name;
        SCOPED_TRACE(file.string());
        const std::string b = readBytes(file, 44);
        ASSERT_GE(b.size(), 4u);
        if (file.extension() == ".wav") {
            ASSERT_EQ(b.size(), 44u);
            // The window mixes at one rate and channel count, so each file has to be stored in
            // just that format.
            EXPECT_EQ(littleEndian(b, 22, 2), static_cast<std::uint32_t>(app::kSoundChannels));
            EXPECT_EQ(littleEndian(b, 24, 4), static_cast<std::uint32_t>(app::kSoundRate));
        } else if (b.substr(0, 3) != "ID3") {
            // An MPEG frame header: version, sampling-rate index and channel mode.
            const auto at = [&](int i) { return static_cast<unsigned>(static_cast<unsigned char>(b[i])); };
            // For a second byte of FB this gives 3, MPEG-1. A third byte of 90 gives rate index 0,
            // and the table then yields 44100.
            const unsigned version = (at(1) >> 3) & 3u;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
            const unsigned index = (at(2) >> 2) & 3u;
            const std::map<unsigned, std::array<int, 3>> rates = {
                {3, {44100, 48000, 32000}}, {2, {22050, 24000, 16000}}, {0, {11025, 12000, 8000}}};
            // Version 1 and index 3 are reserved in the header. Checking them first keeps at()
            // from throwing and the index inside the array.
            ASSERT_TRUE(rates.contains(version) && index < 3);
            EXPECT_EQ(rates.at(version)[index], app::kSoundRate);
            // The top two bits of the fourth byte hold the channel mode. Only 3 means a single
            // channel; the other three modes all carry two.
            const bool mono = ((at(3) >> 6) & 3u) == 3u;
            EXPECT_EQ(mono ? 1 : 2, app::kSoundChannels);
        }
    }
}
