#pragma once
// Real text in the art: captions, headings, tutorial and help texts, drawn
// with the game's CJK face through cairo and fontconfig. Text is turned into
// a path so that it can take gradient fills, outlines and shadows.

#include <cairo.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/colour.h"

namespace artgen {

/// The face every caption uses.
inline constexpr const char* kFontFamily = "WenQuanYi Micro Hei";

struct TextStyle {
    double size = 16;         ///< font size in points
    bool bold = true;         ///< synthetic bold through fontconfig
    Rgba top = kWhite;        ///< fill at the top of the glyphs
    Rgba bottom = kWhite;     ///< fill at the bottom (a vertical gradient)
    Rgba outline = kClear;    ///< outline colour; transparent for none
    double outlineWidth = 0;  ///< outline width in points (drawn outside the fill)
    Rgba shadow = kClear;     ///< hard drop shadow colour; transparent for none
    double shadowDy = 1;      ///< drop shadow offset downwards, points
};

enum class Align { Left, Centre, Right };

/// Ink box of a text at a size, relative to its origin on the baseline.
struct TextInk {
    double x = 0, y = 0, width = 0, height = 0, advance = 0;
};

/// Selects the caption face at `size` on `cr`.
void useFont(cairo_t* cr, double size, bool bold = true);
/// Measures `text` as it would be drawn at `size`.
TextInk measure(cairo_t* cr, std::string_view text, double size, bool bold = true);
/// The largest size up to `preferred` at which `text` fits `maxWidth` x `maxHeight`.
double fitSize(cairo_t* cr, std::string_view text, double maxWidth, double maxHeight, double preferred,
               bool bold = true);

/// Draws one line. The ink box is centred vertically on `y`; horizontally
/// `x` is its left edge, centre or right edge by `align`.
void drawText(cairo_t* cr, std::string_view text, double x, double y, const TextStyle& style,
              Align align = Align::Centre);
/// Draws one line fitted (shrunk if needed) into a box, centred in it.
void drawFitted(cairo_t* cr, std::string_view text, double x, double y, double w, double h, TextStyle style);

/// A text as it was drawn, for the caption check: its words, its size in
/// points and whether its ink stayed inside the canvas (and, for a paragraph,
/// inside its box).
struct DrawnText {
    std::string text;
    double size = 0;
    bool inside = true;
};
/// While set, every text this thread draws is noted in `into` (null: none).
void noteDrawnTexts(std::vector<DrawnText>* into);

/// Splits UTF-8 text into code points (each as its own string).
std::vector<std::string> codePoints(std::string_view text);
/// Breaks text into lines no wider than `maxWidth`: CJK text breaks between
/// any characters, never putting closing punctuation at a line start;
/// explicit '\n' breaks too.
std::vector<std::string> wrapLines(cairo_t* cr, std::string_view text, double size, double maxWidth,
                                   bool bold = true);
/// Draws a wrapped paragraph inside the box, shrinking the size until it
/// fits; lines are `lineGap` x size apart, the block centred vertically or
/// from the top. Returns the size used.
double drawParagraph(cairo_t* cr, std::string_view text, double x, double y, double w, double h,
                     TextStyle style, Align align = Align::Left, double lineGap = 1.35, bool fromTop = false);

}  // namespace artgen
