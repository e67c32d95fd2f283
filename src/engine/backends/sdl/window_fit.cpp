/*
 * Works out a first window size of a given shape from the screen's usable area, and tells by dots
 * per inch or by pixels per window unit whether drawing is dense.
 */
#include "engine/backends/sdl/window_fit.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// What the desktop's decorations take: the title bar above, the borders around.
constexpr float kFrameHeight = 48.0f;
constexpr float kFrameWidth = 16.0f;
constexpr float kDenseDpi = 144.0f;
constexpr float kDenseRatio = 1.5f;

}  // namespace

Size fitWindowToScreen(Size usable, float aspect, Size minimum) {
    const float roomH = std::max(0.0f, usable.height - kFrameHeight);
    const float roomW = std::max(0.0f, usable.width - kFrameWidth);
    // The tighter side decides: room of 1000 by 800 at aspect 2 gives height min(800, 2000) = 800
    // and width 400.
    float height = std::min(roomH, roomW * aspect);
    float width = height / aspect;
    if (width < minimum.width || height < minimum.height) {
        // Keeps the aspect while meeting both minimums, even if the result exceeds the usable
        // area.
        width = std::max(minimum.width, minimum.height / aspect);
        height = width * aspect;
    }
    return {std::floor(width), std::floor(height)};
}

bool isDenseScreen(float dpi) {
    return dpi >= kDenseDpi;
}

bool isDenseDrawable(float windowWidth, float drawableWidth) {
    return windowWidth > 0 && drawableWidth >= kDenseRatio * windowWidth;
}

}  // namespace eng
