#include "engine/backends/sdl/frame_damage.h"

#include <algorithm>
#include <cmath>

namespace eng {

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    if (isEmpty(a)) return isEmpty(b) ? SDL_Rect{} : b;
    if (isEmpty(b)) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Rect touchedPixels(const SDL_FPoint (&corners)[4], const SDL_Rect& clip) {
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const SDL_FPoint& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Far outside any drawable: nothing of it shows, and the ints below stay in range.
    constexpr float kFar = 1 << 24;
    if (!(maxX > -kFar && minX < kFar && maxY > -kFar && minY < kFar)) return {};
    const int x0 = static_cast<int>(std::floor(std::max(minX, -kFar))) - 1;
    const int y0 = static_cast<int>(std::floor(std::max(minY, -kFar))) - 1;
    const int x1 = static_cast<int>(std::ceil(std::min(maxX, kFar))) + 1;
    const int y1 = static_cast<int>(std::ceil(std::min(maxY, kFar))) + 1;
    const SDL_Rect hull{x0, y0, x1 - x0, y1 - y0};
    SDL_Rect inside{};
    if (isEmpty(clip) || SDL_IntersectRect(&hull, &clip, &inside) == SDL_FALSE) return {};
    return inside;
}

}  // namespace eng
