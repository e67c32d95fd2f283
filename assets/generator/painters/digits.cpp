// Digit strips for the number labels: ten equal cells "0".."9", each digit
// centred in its cell, plus the slash pictures that sit between two numbers.

#include <algorithm>
#include <map>
#include <string>

#include "core/shapes.h"
#include "core/text.h"
#include "painters/families.h"
#include "painters/kit.h"

namespace artgen {

namespace {

struct DigitStyle {
    Rgba top, bottom, outline;
};

const std::map<std::string, DigitStyle>& digitStyles() {
    static const std::map<std::string, DigitStyle> table = {
        // Drawn light: the game tints the countdown red when time is added.
        {"num_time", {hex(0xffffff), hex(0xe4ecf4), hex(0x1a2a44)}},
        {"num_game", {hex(0xfffbe8), hex(0xffd86a), hex(0x4a2508)}},
        {"num_game_gold", {hex(0xfff6a0), hex(0xf0a810), hex(0x5a3000)}},
        {"num_game_magic", {hex(0xf0fcff), hex(0x9ae4ff), hex(0x2a1a6a)}},
        {"num_gk", {hex(0xfffbe8), hex(0xffd86a), hex(0x4a2508)}},
        {"num_main", {hex(0xffffff), hex(0xfff0c0), hex(0x5a2e0e)}},
        {"num_result", {hex(0xfff27a), hex(0xff8a1a), hex(0x5a2400)}},
        {"num_result_x0", {hex(0xffffff), hex(0xffe6b0), hex(0x6a2e08)}},
        {"num_result_x1", {hex(0xfff6a0), hex(0xf0a810), hex(0x5a3000)}},
        {"num_skill", {hex(0xffffff), hex(0xfff0c0), hex(0x3a2010)}},
        {"num_magic_lv", {hex(0xe8fcff), hex(0x6ad8ff), hex(0x10306a)}},
        {"num_ts", {hex(0xfffbc0), hex(0xffd020), hex(0x4a2a00)}},
        {"num_cj", {hex(0xffffff), hex(0xfff0c0), hex(0x4a2508)}},
    };
    return table;
}

// Each slash matches the digits it stands between, and keeps a transparent
// margin on its left where the number before it ends; the margin also moves
// the stroke to the middle of the gap before the number after it.
struct SlashStyle {
    std::string digits;
    double leftMargin;  ///< points
};

const std::map<std::string, SlashStyle>& slashStyles() {
    static const std::map<std::string, SlashStyle> table = {
        {"num_game_magic_fh.png", {"num_game_magic", 0}},
        {"main_fh1.png", {"num_gk", 8}},
        {"main_fh0.png", {"num_main", 10}},
        {"cj_fh.png", {"num_cj", 3.5}},
    };
    return table;
}

TextStyle styleFor(const DigitStyle& d, double glyphH) {
    TextStyle s;
    s.top = d.top;
    s.bottom = d.bottom;
    s.outline = d.outline;
    s.outlineWidth = std::max(0.7, glyphH * 0.085);
    s.shadow = withAlpha(d.outline, 0.45);
    s.shadowDy = std::max(0.4, glyphH * 0.05);
    return s;
}

std::string stem(const std::string& name) {
    return name.substr(0, name.size() - 4);
}

void paintDigits(const PaintJob& job) {
    const DigitStyle& d = digitStyles().at(stem(job.row.name));
    const double cellW = job.w / 10, cellH = job.h;
    TextStyle style = styleFor(d, cellH);
    const double pad = style.outlineWidth + 0.3;
    // One size for all ten, chosen so that the widest digit fits its cell.
    double size = cellH * 1.3;
    for (char c = '0'; c <= '9'; ++c)
        size = std::min(size, fitSize(job.cr, std::string(1, c), cellW - 2 * pad,
                                      cellH - 2 * pad - style.shadowDy, cellH * 1.3));
    style.size = size;
    for (int i = 0; i < 10; ++i) {
        Saved s(job.cr);
        cairo_rectangle(job.cr, i * cellW, 0, cellW, cellH);
        cairo_clip(job.cr);
        drawText(job.cr, std::string(1, static_cast<char>('0' + i)), i * cellW + cellW / 2,
                 cellH / 2 - style.shadowDy / 2, style);
    }
}

// The slash is drawn as a stroke rather than a glyph: a glyph narrow
// enough for these pictures would be shrunk to a speck.
void paintSlash(const PaintJob& job) {
    const SlashStyle& slash = slashStyles().at(job.row.name);
    const DigitStyle& d = digitStyles().at(slash.digits);
    cairo_t* cr = job.cr;
    const double outline = std::max(0.7, job.h * 0.085);
    const double stroke = std::max(1.2, job.h * 0.16);
    const double pad = outline + stroke / 2;
    const double x0 = slash.leftMargin + pad, x1 = job.w - pad;
    const double y0 = pad, y1 = job.h - pad - std::max(0.4, job.h * 0.05);
    auto line = [&](double dy) {
        cairo_move_to(cr, x0, y1 + dy);
        cairo_line_to(cr, x1, y0 + dy);
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    line(std::max(0.4, job.h * 0.05));
    setSource(cr, withAlpha(d.outline, 0.45));
    cairo_set_line_width(cr, stroke + 2 * outline);
    cairo_stroke(cr);
    line(0);
    setSource(cr, d.outline);
    cairo_set_line_width(cr, stroke + 2 * outline);
    cairo_stroke(cr);
    line(0);
    linear(cr, 0, y0, 0, y1, {{0, d.top}, {1, d.bottom}});
    cairo_set_line_width(cr, stroke);
    cairo_stroke(cr);
}

}  // namespace

void registerDigitPainters(PainterRegistry& registry) {
    registry.add(R"(num_game_magic_fh\.png|main_fh[01]\.png|cj_fh\.png)", paintSlash);
    std::string names;
    for (const auto& [name, style] : digitStyles()) names += (names.empty() ? "" : "|") + name;
    registry.add("(" + names + R"()\.png)", paintDigits);
}

}  // namespace artgen
