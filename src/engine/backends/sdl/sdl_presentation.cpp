/*
 * Chains the director's fit with the letter-boxing of its frame to map window points to drawable
 * pixels, and takes a pixel back through the same two steps reversed.
 */
#include "engine/backends/sdl/sdl_presentation.h"

#include <cmath>

#include "engine/core/director.h"

namespace eng {

Presentation currentPresentation(Size output) {
    const Director& d = Director::get();
    Presentation p;
    p.frameInOutput = fitShowAll(d.frameSize(), output);
    const Letterbox& lb = p.frameInOutput;

    // Window point → frame pixel (y flipped), as the director's windowToFrame, then into the drawable.
    const float s = d.fitScale();
    const Rect vp = d.viewport();
    const float winHeight = d.winSize().height;
    // With s = 2 and winHeight = 100, y = 0 lands 200 pixels below vp.minY() and y = 100 exactly
    // on it.
    const Affine windowToFrame{s, 0, 0, -s, vp.minX(), vp.minY() + winHeight * s};
    const Affine frameToOutput{lb.scale, 0, 0, lb.scale, lb.offsetX, lb.offsetY};
    p.windowToOutput = frameToOutput * windowToFrame;

    Vec2 a = lb.toOuter(vp.origin);
    Vec2 b = lb.toOuter({vp.maxX(), vp.maxY()});
    // Edges are rounded, not the width: 0.4 to 10.6 becomes 0 to 11.
    int x0 = static_cast<int>(std::lround(a.x)), y0 = static_cast<int>(std::lround(a.y));
    p.designArea =
        SDL_Rect{x0, y0, static_cast<int>(std::lround(b.x)) - x0, static_cast<int>(std::lround(b.y)) - y0};
    return p;
}

Vec2 outputToWindow(const Presentation& p, Vec2 outputPixel) {
    return Director::get().frameToWindow(p.frameInOutput.toInner(outputPixel));
}

}  // namespace eng
