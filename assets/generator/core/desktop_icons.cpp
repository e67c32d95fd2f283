/*
 * Turns the icon rows and the list of sizes into one flat run of parallel jobs, each painting on
 * its own canvas and writing its own file. The jobs share only the problem list, which is guarded
 * by a mutex. A failed job doesn't stop the others, so the message at the end covers them all.
 */
#include "core/desktop_icons.h"

#include <mutex>
#include <vector>

#include "core/parallel.h"

namespace artgen {

namespace fs = std::filesystem;

bool writeDesktopIcons(const Inventory& inventory, const PainterRegistry& painters, const fs::path& dir,
                       std::string& error) {
    const auto icons = inventory.icons();
    constexpr std::size_t kSizes = std::size(kDesktopIconSizes);
    std::vector<std::string> problems;
    std::mutex problemLock;
    parallelFor(icons.size() * kSizes, [&](std::size_t i) {
        // With nine sizes, job 13 is icon 1 at size index 4, which is 48 pixels.
        const InventoryRow& row = *icons[i / kSizes];
        const int px = kDesktopIconSizes[i % kSizes];
        const std::string size = std::to_string(px) + "x" + std::to_string(px);
        auto report = [&](const std::string& what) {
            std::lock_guard<std::mutex> lock(problemLock);
            problems.push_back(row.name + " at " + size + ": " + what);
        };
        const PaintFn* painter = painters.find(row);
        if (!painter) return report("no painter draws it");
        Canvas canvas(px, px, row.widthPt, row.heightPt);
        (*painter)(PaintJob{row, canvas, canvas.cr(), row.widthPt, row.heightPt});
        if (cairo_status(canvas.cr()) != CAIRO_STATUS_SUCCESS)
            return report(std::string("drawing failed (") +
                          cairo_status_to_string(cairo_status(canvas.cr())) + ")");
        const fs::path folder = dir / size / "apps";
        std::error_code made;
        // The error code keeps this from throwing, which on a pool thread would end the program; a
        // folder that couldn't be made shows up as a failed write below.
        fs::create_directories(folder, made);
        if (!canvas.writePng(folder / row.name)) report("cannot write " + (folder / row.name).string());
    });
    if (problems.empty()) return true;
    error = "these desktop icons were not produced:";
    for (const auto& p : problems) error += "\n  " + p;
    return false;
}

}  // namespace artgen
