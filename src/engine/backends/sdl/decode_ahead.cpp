#include "engine/backends/sdl/decode_ahead.h"

#include <SDL.h>
#include <SDL_image.h>

#include <system_error>

#include "engine/core/log.h"
#include "engine/core/png_size.h"

namespace eng {

SDL_Surface* decodePicture(const std::string& path) {
    if (const auto refused = pictureRefusal(path)) {
        logLine("sdl: " + *refused);
        return nullptr;
    }
    SDL_Surface* decoded = IMG_Load(path.c_str());
    if (!decoded || SDL_BYTESPERPIXEL(decoded->format->format) != 3) return decoded;
    // An opaque picture comes three bytes a pixel; the renderers keep four. Widened
    // here, on the decoding thread, the frame that uploads it only copies it.
    SDL_Surface* wide = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGB888, 0);
    if (!wide) return decoded;
    SDL_FreeSurface(decoded);
    return wide;
}

std::future<SDL_Surface*> decodeOnThread(const std::string& path) {
    return std::async(std::launch::async, [path] {
        SDL_Surface* surface = decodePicture(path);
        // SDL keeps per-thread data (its error text) that only its own threads free.
        SDL_TLSCleanup();
        return surface;
    });
}

DecodeAhead::~DecodeAhead() {
    dropUntaken();
}

void DecodeAhead::dropUntaken() {
    for (auto& [path, decoding] : started_) {
        if (decoding.valid()) SDL_FreeSurface(decoding.get());
    }
    started_.clear();
}

void DecodeAhead::start(const std::vector<std::string>& paths) {
#ifdef __EMSCRIPTEN__  // the browser build has no threads
    (void)paths;
#else
    for (const std::string& path : paths) {
        if (started_.contains(path)) continue;
        try {
            started_.emplace(path, decodeOnThread(path));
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
