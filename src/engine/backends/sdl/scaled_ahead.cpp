#include "engine/backends/sdl/scaled_ahead.h"

#include <algorithm>
#include <system_error>

namespace eng {

bool sameScaledCopy(const ScaledCopyKey& a, const ScaledCopyKey& b) {
    return a.serial == b.serial && a.w == b.w && a.h == b.h && a.source.x == b.source.x &&
           a.source.y == b.source.y && a.source.w == b.source.w && a.source.h == b.source.h;
}

bool scaleCopyInto(SDL_Surface* decoded, SDL_Surface* into, SDL_ScaleMode mode, const ScaledCopyKey& key) {
    if (decoded == nullptr || into == nullptr || into->w != key.w || into->h != key.h) return false;
    // The texture holds the picture in its own layout, converted as the upload converted it.
    SDL_Surface* source = decoded;
    if (decoded->format->format != into->format->format) {
        source = SDL_ConvertSurfaceFormat(decoded, into->format->format, 0);
        if (source == nullptr) return false;
    }
    SDL_Rect part = key.source;
    // The renderer scales between pictures of one layout this way.
    const bool scaled =
        (mode == SDL_ScaleModeNearest ? SDL_SoftStretch(source, &part, into, nullptr)
                                      : SDL_SoftStretchLinear(source, &part, into, nullptr)) == 0;
    if (source != decoded) SDL_FreeSurface(source);
    return scaled;
}

ScaledAhead::~ScaledAhead() {
    clear();
}

void ScaledAhead::start(SDL_Renderer* renderer, SDL_Surface* decoded, Uint32 format, SDL_ScaleMode mode,
                        const ScaledCopyKey& key) {
#ifdef __EMSCRIPTEN__  // the browser build has no threads; its renderer scales as it draws
    (void)renderer;
    (void)format;
    (void)mode;
    (void)key;
    SDL_FreeSurface(decoded);
#else
    const bool already = std::any_of(started_.begin(), started_.end(),
                                     [&key](const Started& s) { return sameScaledCopy(s.key, key); });
    SDL_Texture* texture =
        already ? nullptr : SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, key.w, key.h);
    void* pixels = nullptr;
    int pitch = 0;
    if (texture != nullptr && SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    // The texture's own pixels, written in place by the scaling thread.
    SDL_Surface* into = texture == nullptr
                            ? nullptr
                            : SDL_CreateRGBSurfaceWithFormatFrom(pixels, key.w, key.h,
                                                                 SDL_BITSPERPIXEL(format), pitch, format);
    if (into == nullptr) {
        if (texture != nullptr) SDL_DestroyTexture(texture);
        SDL_FreeSurface(decoded);
        return;
    }
    try {
        started_.push_back({key, texture, into, std::async(std::launch::async, [decoded, into, mode, key] {
                                const bool scaled = scaleCopyInto(decoded, into, mode, key);
                                SDL_FreeSurface(decoded);
                                // SDL keeps per-thread data (its error text) that only its own threads free.
                                SDL_TLSCleanup();
                                return scaled;
                            })});
    } catch (const std::system_error&) {
        // No thread to be had: the copy is scaled when it is drawn.
        SDL_FreeSurface(into);
        SDL_DestroyTexture(texture);
        SDL_FreeSurface(decoded);
    }
#endif
}

SDL_Texture* ScaledAhead::finished(Started& started) {
    const bool scaled = started.scaled.get();
    SDL_FreeSurface(started.pixels);  // the texture's pixels stay: the surface only borrowed them
    SDL_UnlockTexture(started.texture);
    if (scaled) return started.texture;
    SDL_DestroyTexture(started.texture);
    return nullptr;
}

SDL_Texture* ScaledAhead::take(const ScaledCopyKey& key) {
    const auto found = std::find_if(started_.begin(), started_.end(),
                                    [&key](const Started& s) { return sameScaledCopy(s.key, key); });
    if (found == started_.end()) return nullptr;
    SDL_Texture* texture = finished(*found);
    started_.erase(found);
    return texture;
}

void ScaledAhead::clear() {
    for (Started& s : started_) {
        if (SDL_Texture* texture = finished(s)) SDL_DestroyTexture(texture);
    }
    started_.clear();
}

}  // namespace eng
