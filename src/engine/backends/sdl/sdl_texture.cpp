/*
 * Turns decoded surfaces into renderer textures, at once or at first use. A delayed picture moves
 * from start_ to decoding_ to handle_, and const calls push it along, which is why those members
 * are mutable. upload() takes the surface out of the future once and settles both the handle and
 * the opaque flag from it. The members and the serial counter have no mutex, so calls must come
 * from one thread; only the decode itself may run elsewhere.
 */
#include "engine/backends/sdl/sdl_texture.h"

#include <SDL.h>

#include <cstdint>

#include "engine/core/log.h"
#include "engine/core/redraw.h"

namespace eng {

namespace {
// Starts at 1 because the render context uses serial 0 for solid quads.
std::uint64_t nextSerial = 1;
}  // namespace

SdlTexture::SdlTexture(std::string path, Size size, bool placeholder, SDL_Texture* handle,
                       std::weak_ptr<void> rendererAlive)
    : Texture(std::move(path), size, placeholder),
      handle_(handle),
      serial_(nextSerial++),
      rendererAlive_(std::move(rendererAlive)) {}

SdlTexture::SdlTexture(std::string path, Size size, std::future<SDL_Surface*> decoding,
                       SDL_Renderer* renderer, std::weak_ptr<void> rendererAlive)
    : Texture(std::move(path), size, false),
      handle_(nullptr),
      serial_(nextSerial++),
      decoding_(std::move(decoding)),
      renderer_(renderer),
      rendererAlive_(std::move(rendererAlive)) {}

// putOff_ is what keeps drawingHandle() from waiting; the constructor that takes a running decode
// leaves it false, so there the first draw does wait.
SdlTexture::SdlTexture(std::string path, Size size, DecodeStart start, SDL_Renderer* renderer,
                       std::weak_ptr<void> rendererAlive)
    : Texture(std::move(path), size, false),
      handle_(nullptr),
      serial_(nextSerial++),
      start_(std::move(start)),
      putOff_(true),
      renderer_(renderer),
      rendererAlive_(std::move(rendererAlive)) {}

SDL_Texture* SdlTexture::drawingHandle(SDL_Surface** decoded) const {
    // A put-off picture gives null on the call that starts its decode and on each call until the
    // result is ready. Once ready it falls through to the upload, and afterwards decoding_ is no
    // longer valid, so the test fails and the handle is returned.
    if (putOff_ && (start_ || (decoding_.valid() && !readyToUpload()))) {
        startDecoding();
        redraw::request();  // drawn again until the picture is there
        return nullptr;
    }
    startDecoding();
    if (decoding_.valid()) upload(decoded);
    return handle_;
}

void SdlTexture::upload(SDL_Surface** keep) const {
    // get() leaves the future invalid, so a picture is uploaded at most once. A failed one keeps
    // its null handle and is not tried again.
    SDL_Surface* surface = decoding_.get();
    if (!surface) {
        logf("sdl: cannot read the picture %s", path().c_str());
        return;
    }
    if (!rendererAlive_.expired()) {
        handle_ = SDL_CreateTextureFromSurface(renderer_, surface);
        if (handle_) {
            SDL_SetTextureBlendMode(handle_, SDL_BLENDMODE_BLEND);
            // Worked out here while the decoded pixels are still at hand.
            opaque_ = isOpaqueSurface(surface);
        } else {
            logf("sdl: cannot make a texture of %s: %s", path().c_str(), SDL_GetError());
        }
    }
    // The caller gets the surface only together with a working texture. Otherwise `*keep` is left
    // untouched, so the caller must set it to null beforehand.
    if (keep && handle_) {
        *keep = surface;
        return;
    }
    SDL_FreeSurface(surface);  // the renderer has its own copy now
}

std::optional<double> SdlTexture::visibleRadius(const SDL_Rect& part) const {
    // Matches the exact rectangle only; an overlapping or larger part counts as not yet worked
    // out.
    for (const PartRadius& kept : radii_) {
        if (kept.part.x == part.x && kept.part.y == part.y && kept.part.w == part.w && kept.part.h == part.h)
            return kept.radius;
    }
    return std::nullopt;
}

void SdlTexture::keepVisibleRadius(const SDL_Rect& part, double radius) const {
    // Does not look for an earlier entry: a second radius for the same part would never be read,
    // as the search returns the first.
    radii_.push_back({part, radius});
}

SdlTexture::~SdlTexture() {
    // Waits for a decode still running, since the future holds the only pointer to its surface.
    // SDL_FreeSurface accepts the null of a failed decode.
    if (decoding_.valid()) SDL_FreeSurface(decoding_.get());
    // A destroyed renderer has already freed all of its textures.
    if (handle_ && !rendererAlive_.expired()) SDL_DestroyTexture(handle_);
}

std::shared_ptr<SdlTexture> textureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface, std::string path,
                                               bool placeholder, std::weak_ptr<void> rendererAlive,
                                               Size size) {
    SDL_Texture* handle = SDL_CreateTextureFromSurface(renderer, surface);
    if (!handle) {
        logf("sdl: cannot make a texture of %s: %s", path.c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    // One missing side replaces both: 64 × 0 with a surface of 200 × 100 becomes 200 × 100.
    if (size.width <= 0 || size.height <= 0)
        size = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
    auto texture =
        std::make_shared<SdlTexture>(std::move(path), size, placeholder, handle, std::move(rendererAlive));
    texture->setOpaque(isOpaqueSurface(surface));
    return texture;
}

namespace {

/// Every pixel of a surface with an alpha channel at full alpha: a picture
/// decoded from a form that keeps no channel layout (the web page's WebP,
/// handed over as RGBA) covers what lies under it all the same. Stops at the
/// first pixel that lets anything through, which for a cut-out comes soon.
bool everyPixelOpaque(SDL_Surface* surface) {
    const SDL_PixelFormat* format = surface->format;
    // Pixels are read below as 32-bit words, so other layouts are reported as not opaque without a
    // look.
    if (format->BytesPerPixel != 4 || format->Amask == 0) return false;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    bool opaque = true;
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels);
    // Steps by the pitch in bytes, as rows may be padded beyond w pixels.
    for (int y = 0; y < surface->h && opaque; ++y, row += surface->pitch) {
        const auto* pixel = reinterpret_cast<const Uint32*>(row);
        for (int x = 0; x < surface->w; ++x) {
            if ((pixel[x] & format->Amask) != format->Amask) {
                opaque = false;
                break;
            }
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return opaque;
}

}  // namespace

bool isOpaqueSurface(const SDL_Surface* surface) {
    auto* s = const_cast<SDL_Surface*>(surface);
    // A colour key or a palette can make single pixels clear without an alpha channel, so neither
    // counts as opaque.
    if (SDL_HasColorKey(s) || surface->format->palette != nullptr) return false;
    return !SDL_ISPIXELFORMAT_ALPHA(surface->format->format) || everyPixelOpaque(s);
}

}  // namespace eng
