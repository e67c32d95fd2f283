#pragma once
// Which output pixels a new frame can change. Two frames are lists of quads in
// z-order; the quads both lists begin and end with are drawn alike, so only
// the ones between (in either list: gone, new, moved or reordered) can change
// a pixel, and only inside their bounds.

#include <cstddef>
#include <span>
#include <vector>

#include <SDL.h>

namespace eng {

/// The smallest rectangle holding both; an empty rectangle (w or h <= 0) adds nothing.
[[nodiscard]] SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b);
[[nodiscard]] inline bool isEmpty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

/// The pixels a quad with these corners (output pixels) may touch: the hull
/// rounded outwards with a pixel of slack for filtering, inside `clip`; empty
/// when nothing of it shows.
[[nodiscard]] SDL_Rect touchedPixels(const SDL_FPoint (&corners)[4], const SDL_Rect& clip);

/// How many items two lists share at their start and at their end (the two
/// never overlap: prefix + suffix <= the shorter list).
struct CommonEnds {
    std::size_t prefix = 0;
    std::size_t suffix = 0;
};
template <class Same>
[[nodiscard]] CommonEnds commonEnds(std::size_t before, std::size_t after, Same same) {
    CommonEnds ends;
    const std::size_t shorter = before < after ? before : after;
    while (ends.prefix < shorter && same(ends.prefix, ends.prefix)) ++ends.prefix;
    while (ends.prefix + ends.suffix < shorter && same(before - 1 - ends.suffix, after - 1 - ends.suffix))
        ++ends.suffix;
    return ends;
}

/// Most rectangles a damage is kept in: changes far apart (the score at the
/// top, a piece on the board) stay apart, and each costs a pass over the quads.
constexpr std::size_t kMostDamageRects = 4;

/// Adds `r` to the damage `rects`: joined with any whose union costs no more
/// pixels than the two apart (one holding the other, a sprite moved a little);
/// past `most` rectangles the two whose union adds the fewest pixels become
/// one. Rectangles may still overlap (two thin beams crossing).
void addDamage(std::vector<SDL_Rect>& rects, const SDL_Rect& r, std::size_t most = kMostDamageRects);

/// The damage from `before` to `after`: the bounds of the items between their
/// common ends, in both lists. Where as many lie between the ends in both (the
/// same scene, some of it drawn otherwise: a piece showing its next frame, a
/// button bobbing) only the items that differ from their counterpart count:
/// every other pixel sees the same items drawn in the same order. `same(i, j)`
/// says before[i] draws exactly as after[j]; `bounds(item)` gives the pixels an
/// item may touch.
template <class Item, class Same, class Bounds>
[[nodiscard]] std::vector<SDL_Rect> frameDamage(std::span<const Item> before, std::span<const Item> after,
                                                Same same, Bounds bounds) {
    const CommonEnds ends = commonEnds(before.size(), after.size(), same);
    std::vector<SDL_Rect> damage;
    if (before.size() == after.size()) {
        for (std::size_t i = ends.prefix; i + ends.suffix < after.size(); ++i) {
            if (same(i, i)) continue;
            addDamage(damage, bounds(before[i]));
            addDamage(damage, bounds(after[i]));
        }
        return damage;
    }
    for (std::size_t i = ends.prefix; i + ends.suffix < before.size(); ++i)
        addDamage(damage, bounds(before[i]));
    for (std::size_t i = ends.prefix; i + ends.suffix < after.size(); ++i)
        addDamage(damage, bounds(after[i]));
    return damage;
}

}  // namespace eng
