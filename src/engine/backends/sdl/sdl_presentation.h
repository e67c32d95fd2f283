#pragma once
// Where the game's window points land in the drawable. The director fits the
// design resolution into the phone surface (its frame); the window then shows
// that surface letter-boxed at whatever size it has. Input takes the way back.

#include <SDL.h>

#include "engine/backends/sdl/letterbox.h"
#include "engine/core/geometry.h"

namespace eng {

struct Presentation {
    Affine windowToOutput;    ///< window point → drawable pixel
    Letterbox frameInOutput;  ///< the phone surface inside the drawable
    SDL_Rect designArea{};    ///< the visible design area, drawable pixels
};

/// The presentation for a drawable of `output` pixels, from the director's
/// frame size and its show-all fit (the same fit touches take back).
[[nodiscard]] Presentation currentPresentation(Size output);

/// A drawable pixel → window point.
[[nodiscard]] Vec2 outputToWindow(const Presentation& p, Vec2 outputPixel);

}  // namespace eng
