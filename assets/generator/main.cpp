// orchard_artgen: draws every picture and synthesizes every sound the
// inventory names, into the resource folder the game loads from.
//
//   orchard_artgen --inventory FILE --out DIR --lame PATH [--icons DIR] [--web-icons DIR]
//                  [--stamp FILE]
//   orchard_artgen --inventory FILE --preview DIR [--only REGEX]
//   orchard_artgen --inventory FILE --check-captions all
//
// --icons also paints the icon rows at every desktop icon size into DIR;
// --web-icons paints the web page's favicon, home screen and maskable icons.
// The preview mode writes single pictures (frames too) for an artist to look
// at, without sheets or sounds. The caption check paints every captioned
// picture in both languages and both sets and fails when an English caption
// is cut, runs out of its picture or is shrunk below a readable size.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "core/desktop_icons.h"
#include "core/inventory.h"
#include "core/painter.h"
#include "core/parallel.h"
#include "core/picture_sets.h"
#include "core/text.h"
#include "core/web_icons.h"
#include "sound/sound_files.h"

namespace fs = std::filesystem;
using namespace artgen;

namespace {

int usage() {
    std::fprintf(
        stderr,
        "usage: orchard_artgen --inventory FILE --out DIR --lame PATH [--icons DIR] [--web-icons DIR]\n"
        "                      [--stamp FILE]\n"
        "       orchard_artgen --inventory FILE --preview DIR [--only REGEX]\n"
        "       orchard_artgen --inventory FILE --check-captions all\n");
    return 2;
}

// The inventory may name a picture more than once; seen keeps the first row, so no two tasks write
// the same file. rows points into inventory, which therefore has to stay unchanged meanwhile.
int preview(const Inventory& inventory, const PainterRegistry& painters, const fs::path& dir,
            const std::string& only) {
    // regex_search accepts a match anywhere in the name, so "bg" also picks main_bg0.png; an empty
    // filter takes all pictures. A malformed expression throws std::regex_error.
    const std::regex filter(only.empty() ? ".*" : only);
    std::vector<const InventoryRow*> rows;
    std::map<std::string, bool> seen;
    for (const auto& row : inventory.rows)
        if (row.isPicture() && std::regex_search(row.name, filter) && !seen[row.name]) {
            seen[row.name] = true;
            rows.push_back(&row);
        }
    fs::create_directories(dir / "hd");
    fs::create_directories(dir / "normal");
    int failures = 0;
    // Two tasks per row: i / 2 picks the row and even i the HD scale, so task 5 paints rows[2] at
    // normal scale.
    parallelFor(rows.size() * 2, [&](std::size_t i) {
        const InventoryRow& row = *rows[i / 2];
        const bool hd = i % 2 == 0;
        const PixelSize px = hd ? row.hd : row.normal;
        const PaintFn* painter = painters.find(row);
        if (!painter) {
            // Only the HD task reports, so a missing painter is named once per row.
            if (hd) std::fprintf(stderr, "no painter draws %s\n", row.name.c_str());
            ++failures;
            return;
        }
        // The canvas takes its size in both pixels and points; the painter works in points and so
        // serves both scales.
        Canvas canvas(px.width, px.height, row.widthPt, row.heightPt);
        (*painter)(PaintJob{row, canvas, canvas.cr(), row.widthPt, row.heightPt});
        if (!canvas.writePng(dir / (hd ? "hd" : "normal") / row.name)) ++failures;
    });
    std::printf("previewed %zu pictures into %s\n", rows.size(), dir.c_str());
    return failures == 0 ? 0 : 1;
}

/// The smallest caption size anyone reads on a phone, in points (pixels of the
/// 320-wide screen): the size of the smallest Chinese the art has always had.
constexpr double kSmallestReadable = 6.5;

int checkCaptions(const Inventory& inventory, const PainterRegistry& painters) {
    std::vector<const InventoryRow*> rows;
    std::map<std::string, bool> seen;
    for (const auto& row : inventory.rows)
        if (row.isPicture() && row.isCaptioned() && !seen[row.name]) {
            seen[row.name] = true;
            rows.push_back(&row);
        }
    struct Outcome {
        std::string line;
        bool englishFails = false;
    };
    std::vector<Outcome> outcomes(rows.size() * kLanguages.size() * 2);
    parallelFor(outcomes.size(), [&](std::size_t i) {
        InventoryRow row = *rows[i / 4];
        const Language language = kLanguages[(i / 2) % 2];
        const bool hd = i % 2 == 0;
        row.language = language;
        row.caption = row.captions[static_cast<std::size_t>(language)];
        const PixelSize px = hd ? row.hd : row.normal;
        const double heightPt =
            row.uniformScale ? px.height * row.widthPt / std::max(1, px.width) : row.heightPt;
        Canvas canvas(px.width, px.height, row.widthPt, heightPt);
        std::vector<DrawnText> drawn;
        noteDrawnTexts(&drawn);
        (*painters.find(row))(PaintJob{row, canvas, canvas.cr(), row.widthPt, heightPt});
        noteDrawnTexts(nullptr);
        double smallest = 1e9;
        bool inside = true;
        for (const DrawnText& text : drawn) {
            smallest = std::min(smallest, text.size);
            inside = inside && text.inside;
        }
        const bool readable = drawn.empty() || smallest >= kSmallestReadable;
        char line[256];
        std::snprintf(line, sizeof line, "%-24s %s %-6s %5.1f pt %s", row.name.c_str(), folderOf(language),
                      hd ? "hd" : "normal", drawn.empty() ? 0.0 : smallest,
                      !inside     ? "CUT"
                      : !readable ? "TOO SMALL"
                                  : "fits");
        outcomes[i] = {line, language == Language::English && (!inside || !readable)};
    });
    int failures = 0;
    for (const Outcome& o : outcomes) {
        std::printf("%s\n", o.line.c_str());
        failures += o.englishFails ? 1 : 0;
    }
    std::printf("%d English captions do not fit their pictures\n", failures);
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> args;
    for (int i = 1; i + 1 < argc; i += 2) args[argv[i]] = argv[i + 1];
    if (argc % 2 == 0 || !args.count("--inventory")) return usage();

    std::string error;
    auto inventory = readInventory(args["--inventory"], error);
    if (!inventory) {
        std::fprintf(stderr, "orchard_artgen: %s\n", error.c_str());
        return 1;
    }
    const PainterRegistry painters = makeGamePainters();
    if (args.count("--preview")) return preview(*inventory, painters, args["--preview"], args["--only"]);
    if (args.count("--check-captions")) return checkCaptions(*inventory, painters);
    if (!args.count("--out") || !args.count("--lame")) return usage();

    const auto start = std::chrono::steady_clock::now();
    const fs::path out = args["--out"];
    if (!writePictureSets(*inventory, painters, out, error)) {
        std::fprintf(stderr, "orchard_artgen: %s\n", error.c_str());
        return 1;
    }
    if (!writeSoundFiles(*inventory, out, args["--lame"], error)) {
        std::fprintf(stderr, "orchard_artgen: %s\n", error.c_str());
        return 1;
    }
    if (args.count("--icons") && !writeDesktopIcons(*inventory, painters, args["--icons"], error)) {
        std::fprintf(stderr, "orchard_artgen: %s\n", error.c_str());
        return 1;
    }
    if (args.count("--web-icons") && !writeWebIcons(*inventory, painters, args["--web-icons"], error)) {
        std::fprintf(stderr, "orchard_artgen: %s\n", error.c_str());
        return 1;
    }
    if (args.count("--stamp")) {
        std::ofstream stamp(args["--stamp"], std::ios::trunc);
        stamp << "generated " << inventory->rows.size() << " inventory rows\n";
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("orchard_artgen: %zu inventory rows written to %s in %.1f s\n", inventory->rows.size(),
                out.c_str(), seconds);
    return 0;
}
