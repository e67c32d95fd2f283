#pragma once
// The show-all fit of one rectangle into another: the largest uniform scale
// that shows all of the inner one, centred, with borders where the shapes differ.

#include "engine/core/geometry.h"

namespace eng {

struct Letterbox {
    float scale = 1.0f;
    float offsetX = 0.0f;  ///< left border in outer pixels
    float offsetY = 0.0f;  ///< top border in outer pixels

    /// Inner pixel (top-left origin) → outer pixel.
    [[nodiscard]] Vec2 toOuter(Vec2 inner) const {
        return {offsetX + inner.x * scale, offsetY + inner.y * scale};
    }
    /// Outer pixel → inner pixel (may lie outside the inner rectangle).
    [[nodiscard]] Vec2 toInner(Vec2 outer) const {
        return {(outer.x - offsetX) / scale, (outer.y - offsetY) / scale};
    }
};

/// The fit of `inner` into `outer`; identity when either size is empty.
[[nodiscard]] Letterbox fitShowAll(Size inner, Size outer);

}  // namespace eng
