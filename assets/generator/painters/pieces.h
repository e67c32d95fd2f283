#pragma once
// Board pieces drawn anywhere: the help pages and tutorial pictures show the
// very pieces the board uses.

#include <string_view>

#include "core/canvas.h"

namespace artgen {

/// Draws the board picture `name` (for example "sp0_6.png", "lock0.png",
/// "zhen2.png") scaled into a square of `size` points centred on (cx, cy).
void drawPieceArt(Canvas& canvas, std::string_view name, double cx, double cy, double size);

}  // namespace artgen
