#pragma once
// The game's visual kit: the palette and the parts every screen shares —
// glossy buttons, wooden boards, parchment, ribbons, speech bubbles and the
// small icons (coin, medal, star) — so that all families look like one game.

#include <string_view>

#include "core/canvas.h"
#include "core/colour.h"
#include "core/text.h"

namespace artgen {

namespace palette {
inline constexpr Rgba kWoodLight = hex(0xe0a868);
inline constexpr Rgba kWood = hex(0xb8773c);
inline constexpr Rgba kWoodDark = hex(0x7c4620);
inline constexpr Rgba kWoodEdge = hex(0x4a2610);
inline constexpr Rgba kCream = hex(0xfff3d2);
inline constexpr Rgba kCreamDark = hex(0xeed29a);
inline constexpr Rgba kInk = hex(0x4a2508);
inline constexpr Rgba kOrange = hex(0xff9f1c);
inline constexpr Rgba kGreen = hex(0x5cbf2a);
inline constexpr Rgba kBlue = hex(0x2f9be8);
inline constexpr Rgba kRed = hex(0xee4a32);
inline constexpr Rgba kPurple = hex(0x9a62e8);
inline constexpr Rgba kTeal = hex(0x1fb3a6);
inline constexpr Rgba kGrey = hex(0x8c9aa6);
inline constexpr Rgba kGold = hex(0xffc629);
inline constexpr Rgba kLeaf = hex(0x66c23a);
}  // namespace palette

/// A rectangle in design points.
struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    [[nodiscard]] double cx() const { return x + w / 2; }
    [[nodiscard]] double cy() const { return y + h / 2; }
    [[nodiscard]] Box inset(double d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
    [[nodiscard]] Box inset(double dx, double dy) const { return {x + dx, y + dy, w - 2 * dx, h - 2 * dy}; }
};

/// The whole canvas of a job as a box.
inline Box wholeCanvas(const Canvas& c) {
    return {0, 0, c.width(), c.height()};
}

/// White caption with an outline and drop shadow taken from the colour it sits on.
TextStyle captionStyle(double size, Rgba base);
/// Warm cream text with a dark brown outline, for words on wood and in the HUD.
TextStyle woodTextStyle(double size);

/// A glossy, raised button body filling `box` (shadow and 3D lip included).
/// Pressed, it sinks by its lip and darkens. Returns the face box, where the
/// caption or icon goes.
Box glossyBody(Canvas& canvas, Box box, Rgba base, double radius, bool pressed);
/// A round glossy badge; returns the face circle's box.
Box glossyDisc(Canvas& canvas, double cx, double cy, double r, Rgba base, bool pressed);
/// A caption fitted into a face box.
void buttonCaption(cairo_t* cr, std::string_view text, Box face, Rgba base, double preferredSize);

enum class Interior { None, Parchment, Dark, Felt };
/// A wooden board with grain, bevel and drop shadow; the interior, if any,
/// is inset by `border`. Returns the interior box.
Box woodBoard(Canvas& canvas, Box box, double radius, double border, Interior interior);
/// A sheet of parchment with softly darkened edges.
void parchment(Canvas& canvas, Box box, double radius);
/// A recessed, darker field (for numbers and typed text).
void sunkenField(Canvas& canvas, Box box, double radius, Rgba tone);
/// A ribbon banner with folded tails, with its caption.
void ribbon(Canvas& canvas, Box box, Rgba base, std::string_view caption, double textSize);
/// A speech bubble over `body` whose tail points at (tipX, tipY).
void speechBubble(Canvas& canvas, Box body, double tipX, double tipY, Rgba fill, Rgba outline);

/// Small icons, drawn centred at (cx, cy) with radius r.
void coinIcon(Canvas& canvas, double cx, double cy, double r);
void medalIcon(Canvas& canvas, double cx, double cy, double r, bool gold);
void starIcon(Canvas& canvas, double cx, double cy, double r, bool full);
void potionIcon(Canvas& canvas, double cx, double cy, double r);
void lightningIcon(cairo_t* cr, double cx, double cy, double r, Rgba fill, Rgba outline);
void hourglassIcon(cairo_t* cr, double cx, double cy, double r, Rgba glass, Rgba frame);

}  // namespace artgen
