#pragma once
// A kept picture laid over a 32-bit surface at an opacity: how a software
// window cross-fades from a screen it drew once to the screen drawn after it.

#include <cstdint>

#include <SDL.h>

namespace eng {

/// Each channel of `target` inside `rect` becomes (kept · alpha + target · (255 − alpha)) / 255,
/// rounded; `kept` holds `keptPitch` pixels a row and its first pixel lies over the target's
/// pixel `keptOrigin`. `rect` must lie inside both. The target must be locked when it needs it.
void fadeOver(const std::uint32_t* kept, int keptPitch, SDL_Point keptOrigin, SDL_Surface* target,
              const SDL_Rect& rect, int alpha);

/// As fadeOver(), one pixel after another (what the fast path is checked against).
void fadeOverPlainly(const std::uint32_t* kept, int keptPitch, SDL_Point keptOrigin, SDL_Surface* target,
                     const SDL_Rect& rect, int alpha);

}  // namespace eng
