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

namespace {

long long area(const SDL_Rect& r) {
    return isEmpty(r) ? 0 : static_cast<long long>(r.w) * r.h;
}

}  // namespace

void addDamage(std::vector<SDL_Rect>& rects, const SDL_Rect& r, std::size_t most) {
    if (isEmpty(r)) return;
    SDL_Rect joined = r;
    // One that overlaps so much that their union costs no more than both (a
    // sprite moved a little: where it was and where it is) becomes one with it.
    for (bool grew = true; grew;) {
        grew = false;
        for (auto kept = rects.begin(); kept != rects.end(); ++kept) {
            const SDL_Rect both = unite(*kept, joined);
            if (area(both) > area(*kept) + area(joined)) continue;
            joined = both;
            rects.erase(kept);
            grew = true;
            break;
        }
    }
    rects.push_back(joined);
    while (rects.size() > std::max<std::size_t>(most, 1)) {
        // The pair whose union costs the fewest pixels beyond what they cover already.
        std::size_t a = 0, b = 1;
        long long least = -1;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                SDL_Rect common{};
                const long long shared =
                    SDL_IntersectRect(&rects[i], &rects[j], &common) == SDL_TRUE ? area(common) : 0;
                const long long extra =
                    area(unite(rects[i], rects[j])) - area(rects[i]) - area(rects[j]) + shared;
                if (least < 0 || extra < least) {
                    least = extra;
                    a = i;
                    b = j;
                }
            }
        }
        const SDL_Rect merged = unite(rects[a], rects[b]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(b));
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(a));
        // The union may hold others now, and is itself added like any rectangle.
        addDamage(rects, merged, most);
    }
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
