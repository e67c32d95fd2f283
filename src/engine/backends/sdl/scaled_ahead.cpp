#include "engine/backends/sdl/scaled_ahead.h"

#include <algorithm>
#include <system_error>

namespace eng {

bool sameScaledCopy(const ScaledCopyKey& a, const ScaledCopyKey& b) {
    return a.serial == b.serial && a.w == b.w && a.h == b.h && a.source.x == b.source.x &&
           a.source.y == b.source.y && a.source.w == b.source.w && a.source.h == b.source.h;
}

SDL_Surface* scaledCopyOf(SDL_Surface* decoded, Uint32 format, SDL_ScaleMode mode, const ScaledCopyKey& key) {
#ifdef __EMSCRIPTEN__  // never asked for there (see start)
    (void)decoded;
    (void)format;
    (void)mode;
    (void)key;
    return nullptr;
#else
    if (decoded == nullptr || key.w <= 0 || key.h <= 0) return nullptr;
    // The texture holds the picture in its own layout, converted as the upload converted it.
    SDL_Surface* source = decoded;
    if (decoded->format->format != format) {
        source = SDL_ConvertSurfaceFormat(decoded, format, 0);
        if (source == nullptr) return nullptr;
    }
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, key.w, key.h, SDL_BITSPERPIXEL(format), format);
    SDL_Rect part = key.source;
    // The renderer scales between pictures of one layout this way.
    const int failed = copy == nullptr                ? 0
                       : mode == SDL_ScaleModeNearest ? SDL_SoftStretch(source, &part, copy, nullptr)
                                                      : SDL_SoftStretchLinear(source, &part, copy, nullptr);
    if (copy != nullptr && failed != 0) {
        SDL_FreeSurface(copy);
        copy = nullptr;
    }
    if (source != decoded) SDL_FreeSurface(source);
    return copy;
#endif
}

ScaledAhead::~ScaledAhead() {
    clear();
}

void ScaledAhead::start(SDL_Surface* decoded, Uint32 format, SDL_ScaleMode mode, const ScaledCopyKey& key) {
#ifdef __EMSCRIPTEN__  // the browser build has no threads; its renderer scales as it draws
    (void)format;
    (void)mode;
    (void)key;
    SDL_FreeSurface(decoded);
#else
    const bool already = std::any_of(started_.begin(), started_.end(),
                                     [&key](const Started& s) { return sameScaledCopy(s.key, key); });
    if (already) {
        SDL_FreeSurface(decoded);
        return;
    }
    try {
        started_.push_back({key, std::async(std::launch::async, [decoded, format, mode, key] {
                                SDL_Surface* copy = scaledCopyOf(decoded, format, mode, key);
                                SDL_FreeSurface(decoded);
                                // SDL keeps per-thread data (its error text) that only its own threads free.
                                SDL_TLSCleanup();
                                return copy;
                            })});
    } catch (const std::system_error&) {
        SDL_FreeSurface(decoded);  // no thread to be had: the copy is scaled when it is drawn
    }
#endif
}

SDL_Surface* ScaledAhead::take(const ScaledCopyKey& key) {
    const auto found = std::find_if(started_.begin(), started_.end(),
                                    [&key](const Started& s) { return sameScaledCopy(s.key, key); });
    if (found == started_.end()) return nullptr;
    SDL_Surface* copy = found->copy.get();
    started_.erase(found);
    return copy;
}

void ScaledAhead::clear() {
    for (Started& s : started_) {
        if (SDL_Surface* copy = s.copy.get()) SDL_FreeSurface(copy);
    }
    started_.clear();
}

}  // namespace eng
