// orchard_artgen: draws every picture and synthesizes every sound the
// inventory names, into the resource folder the game loads from.
//
//   orchard_artgen --inventory FILE --out DIR --lame PATH [--icons DIR] [--stamp FILE]
//   orchard_artgen --inventory FILE --preview DIR [--only REGEX]
//
// --icons also paints the icon rows at every desktop icon size into DIR.
// The preview mode writes single pictures (frames too) for an artist to look
// at, without sheets or sounds.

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
#include "sound/sound_files.h"

namespace fs = std::filesystem;
using namespace artgen;

namespace {

// Exit code 2 is kept for wrong arguments; failed work returns 1.
int usage() {
    std::fprintf(stderr,
                 "usage: orchard_artgen --inventory FILE --out DIR --lame PATH [--icons DIR] [--stamp FILE]\n"
                 "       orchard_artgen --inventory FILE --preview DIR [--only REGEX]\n");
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

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> args;
    // Options are read as name and value pairs, and a repeated name keeps its last value. An even
    // argc means that a name has no value, which the next line turns away.
    for (int i = 1; i + 1 < argc; i += 2) args[argv[i]] = argv[i + 1];
    if (argc % 2 == 0 || !args.count("--inventory")) return usage();

    std::string error;
    auto inventory = readInventory(args["--inventory"], error);
    if (!inventory) {
        std::fprintf(stderr, "orchard_artgen: %s\n", error.c_str());
        return 1;
    }
    const PainterRegistry painters = makeGamePainters();
    // Preview leaves before --out and --lame are required. A missing --only becomes an empty
    // string through operator[], which preview reads as no filter.
    if (args.count("--preview")) return preview(*inventory, painters, args["--preview"], args["--only"]);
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
    // Written last, so the stamp follows only when pictures, sounds and requested icons have
    // succeeded; an earlier failure returns first and leaves an old stamp as it was.
    if (args.count("--stamp")) {
        std::ofstream stamp(args["--stamp"], std::ios::trunc);
        stamp << "generated " << inventory->rows.size() << " inventory rows\n";
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("orchard_artgen: %zu inventory rows written to %s in %.1f s\n", inventory->rows.size(),
                out.c_str(), seconds);
    return 0;
}
