#include "engine/backends/sdl/decode_ahead.h"

#include <SDL.h>
#include <SDL_image.h>

#include <system_error>

namespace eng {

SDL_Surface* decodePicture(const std::string& path) {
    SDL_Surface* decoded = IMG_Load(path.c_str());
    // Palettes and colour keys are left to the renderer, which turns them into alpha its own way.
    if (decoded == nullptr || decoded->format->palette != nullptr || SDL_HasColorKey(decoded)) return decoded;
    const Uint32 layout =
        SDL_ISPIXELFORMAT_ALPHA(decoded->format->format) ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888;
    if (decoded->format->format == layout) return decoded;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, layout, 0);
    if (converted == nullptr) return decoded;  // the renderer converts it then
    SDL_FreeSurface(decoded);
    return converted;
}

DecodeAhead::~DecodeAhead() {
    for (auto& [path, decoding] : started_) {
        if (decoding.valid()) SDL_FreeSurface(decoding.get());
    }
}

void DecodeAhead::start(const std::vector<std::string>& paths) {
#ifdef __EMSCRIPTEN__  // the browser build has no threads
    (void)paths;
#else
    for (const std::string& path : paths) {
        if (started_.contains(path)) continue;
        try {
            started_.emplace(path, std::async(std::launch::async, [path] { return decodePicture(path); }));
        } catch (const std::system_error&) {
            return;  // no thread to be had: the pictures load when they are asked for
        }
    }
#endif
}

std::future<SDL_Surface*> DecodeAhead::take(const std::string& path) {
    const auto found = started_.find(path);
    if (found == started_.end()) return {};
    std::future<SDL_Surface*> decoding = std::move(found->second);
    started_.erase(found);
    return decoding;
}

}  // namespace eng
