/*
 * Fits by the smaller of the two axis ratios and halves the leftover: 100×100 into 300×200 gives
 * scale 2 and offsets 50 and 0.
 */
#include "engine/backends/sdl/letterbox.h"

#include <algorithm>

namespace eng {

Letterbox fitShowAll(Size inner, Size outer) {
    if (inner.width <= 0 || inner.height <= 0 || outer.width <= 0 || outer.height <= 0) return {};
    Letterbox box;
    box.scale = std::min(outer.width / inner.width, outer.height / inner.height);
    box.offsetX = (outer.width - inner.width * box.scale) / 2.0f;
    box.offsetY = (outer.height - inner.height * box.scale) / 2.0f;
    return box;
}

}  // namespace eng
