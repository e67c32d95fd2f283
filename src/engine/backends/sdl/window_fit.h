#pragma once
// The window's first size: the phone's shape, as large as fits the screen's
// usable area (without panels and docks) with room left for the title bar;
// and whether the screen is dense enough for high-density drawing.

#include "engine/core/geometry.h"

namespace eng {

/// The largest window of `aspect` (height / width) inside `usable`, less a
/// margin for the window's frame; never smaller than `minimum`.
[[nodiscard]] Size fitWindowToScreen(Size usable, float aspect, Size minimum);

/// A screen of `dpi` dots per inch is dense: twice the classic 72 or more, what phones call retina.
[[nodiscard]] bool isDenseScreen(float dpi);
/// A drawable of `drawableWidth` pixels across a window of `windowWidth`
/// units is dense: half again as fine or more (a scaled desktop).
[[nodiscard]] bool isDenseDrawable(float windowWidth, float drawableWidth);

}  // namespace eng
