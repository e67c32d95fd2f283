/*
 * Turns each icon row into PNG files, one per web size plus a maskable one, and gathers failures
 * instead of stopping at the first. writeWebIcons loops over the rows and sizes; paintIcon finds a
 * painter by picture name, draws on a fresh canvas and writes the file. The messages of failed
 * calls are joined into one error at the end.
 */
#include "core/web_icons.h"

#include <vector>

namespace artgen {

namespace fs = std::filesystem;

namespace {

/// Paints `row` (or the painter registered for `paintedAs`) at px x px into `file`.
bool paintIcon(const InventoryRow& row, const std::string& paintedAs, const PainterRegistry& painters, int px,
               const fs::path& file, std::string& problem) {
    // The copy carries the new name to the painter as well as to the lookup, while the inventory's
    // row stays unchanged.
    InventoryRow painted = row;
    painted.name = paintedAs;
    const PaintFn* painter = painters.find(painted);
    if (!painter) {
        problem = paintedAs + ": no painter draws it";
        return false;
    }
    Canvas canvas(px, px, row.widthPt, row.heightPt);
    (*painter)(PaintJob{painted, canvas, canvas.cr(), row.widthPt, row.heightPt});
    // A cairo context keeps its first error and ignores later drawing, so one check after the
    // painter covers all its calls.
    if (cairo_status(canvas.cr()) != CAIRO_STATUS_SUCCESS) {
        problem = paintedAs + ": drawing failed (" + cairo_status_to_string(cairo_status(canvas.cr())) + ")";
        return false;
    }
    if (!canvas.writePng(file)) {
        problem = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace

bool writeWebIcons(const Inventory& inventory, const PainterRegistry& painters, const fs::path& dir,
                   std::string& error) {
    std::error_code made;
    fs::create_directories(dir, made);
    std::vector<std::string> problems;
    for (const InventoryRow* row : inventory.icons()) {
        const std::string stem = fs::path(row->name).stem().string();
        std::string problem;
        for (int px : kWebIconSizes) {
            const fs::path file = dir / (stem + "-" + std::to_string(px) + ".png");
            if (!paintIcon(*row, row->name, painters, px, file, problem)) problems.push_back(problem);
        }
        // The maskable form has a painter of its own: "orchard.png" → "orchard_maskable.png".
        const fs::path file = dir / (stem + "-maskable-" + std::to_string(kWebMaskableSize) + ".png");
        if (!paintIcon(*row, stem + "_maskable.png", painters, kWebMaskableSize, file, problem))
            problems.push_back(problem);
    }
    if (problems.empty()) return true;
    error = "these web icons were not produced:";
    for (const auto& p : problems) error += "\n  " + p;
    return false;
}

}  // namespace artgen
