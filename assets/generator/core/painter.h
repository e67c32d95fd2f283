#pragma once
// Painters draw one family of pictures (pieces, buttons, panels, ...). A
// painter is chosen for an inventory row by its name; it draws in design
// points on a canvas that already has the row's size.

#include <cairo.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "core/inventory.h"

namespace artgen {

/// Everything a painter gets for one picture.
struct PaintJob {
    const InventoryRow& row;
    Canvas& canvas;
    cairo_t* cr;  ///< scaled to design points, origin top left
    double w, h;  ///< canvas size in design points
};

using PaintFn = std::function<void(const PaintJob&)>;

/// A word a painter draws of its own (not the row's caption), in the language being painted.
inline const char* said(const PaintJob& job, const char* chinese, const char* english) {
    return job.row.language == Language::Chinese ? chinese : english;
}

class PainterRegistry {
  public:
    /// Adds a painter for the names matching `pattern` (an ECMAScript regex
    /// matched against the whole name). The first matching entry wins, so
    /// families register specific names before broad patterns.
    void add(const std::string& pattern, PaintFn painter);
    /// The painter for a row, or null when none matches.
    [[nodiscard]] const PaintFn* find(const InventoryRow& row) const;

  private:
    struct Entry {
        std::regex pattern;
        PaintFn painter;
    };
    std::vector<Entry> entries_;
};

/// Every family of the game's art, registered in a sensible order.
PainterRegistry makeGamePainters();

}  // namespace artgen
