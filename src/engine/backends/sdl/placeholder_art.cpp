/*
 * Builds a picture in memory from nothing but a name and a size. The name is first cut down to a
 * few capitals, which the caller's text renderer turns into a label; the label is then blitted
 * over a checkerboard. No state is kept between calls, and the label's own surface is freed once
 * it has been copied.
 */
#include "engine/backends/sdl/placeholder_art.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/backends/sdl/sdl_text.h"

namespace eng {

namespace {
constexpr int kDefaultSide = 32;
constexpr std::size_t kMaxInitials = 3;
}  // namespace

std::string placeholderInitials(const std::string& name) {
    std::string base =
        name.substr(name.find_last_of('/') == std::string::npos ? 0 : name.find_last_of('/') + 1);
    // Only the last extension goes, and a leading dot is no extension: ".hidden" stays whole and
    // gives "H".
    if (auto dot = base.rfind('.'); dot != std::string::npos && dot > 0) base.erase(dot);
    std::string initials;
    bool wordStart = true;
    for (char c : base) {
        bool separator = c == '_' || c == '-' || c == ' ' || c == '.';
        if (!separator && wordStart && initials.size() < kMaxInitials)
            initials += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // A run of separators starts one word, so "a__b" gives "AB".
        wordStart = separator;
    }
    return initials.empty() ? "?" : initials;
}

SDL_Surface* makePlaceholderSurface(const std::string& name, Size size, SdlText& text) {
    // Each side falls back by itself: 0 × 50 becomes 32 × 50.
    int w = size.width >= 1 ? static_cast<int>(std::lround(size.width)) : kDefaultSide;
    int h = size.height >= 1 ? static_cast<int>(std::lround(size.height)) : kDefaultSide;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    // A 32 × 32 picture gets cells of 5 pixels. The floor of 4 also keeps the loops below moving:
    // a side under 6 would divide to a step of 0.
    int cell = std::max(4, std::min(w, h) / 6);
    Uint32 magenta = SDL_MapRGBA(s->format, 255, 0, 255, 255);
    Uint32 black = SDL_MapRGBA(s->format, 0, 0, 0, 255);
    for (int y = 0; y < h; y += cell) {
        for (int x = 0; x < w; x += cell) {
            SDL_Rect r{x, y, cell, cell};
            SDL_FillRect(s, &r, ((x / cell + y / cell) % 2) ? black : magenta);
        }
    }
    float fontSize = std::max(6.0f, static_cast<float>(std::min(w, h)) * 0.4f);
    RenderedText label = text.render(placeholderInitials(name), fontSize, {}, HAlign::Center, VAlign::Center);
    // Without a label the bare checker is still returned.
    if (label.surface) {
        // White letters on a black plate stay readable on both checker colours.
        SDL_Rect plate{(w - label.surface->w) / 2 - 2, (h - label.surface->h) / 2, label.surface->w + 4,
                       label.surface->h};
        SDL_FillRect(s, &plate, black);
        SDL_Rect at{(w - label.surface->w) / 2, (h - label.surface->h) / 2, label.surface->w,
                    label.surface->h};
        SDL_SetSurfaceBlendMode(label.surface, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(label.surface, nullptr, s, &at);
        SDL_FreeSurface(label.surface);
    }
    return s;
}

}  // namespace eng
