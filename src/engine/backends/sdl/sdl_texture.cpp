#include "engine/backends/sdl/sdl_texture.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace eng {

namespace {
std::uint64_t nextSerial = 1;
}  // namespace

SdlTexture::SdlTexture(std::string path, Size size, bool placeholder, SDL_Texture* handle,
                       std::weak_ptr<void> rendererAlive)
    : Texture(std::move(path), size, placeholder),
      handle_(handle),
      serial_(nextSerial++),
      rendererAlive_(std::move(rendererAlive)) {}

SdlTexture::~SdlTexture() {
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
    if (size.width <= 0 || size.height <= 0)
        size = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
    auto texture =
        std::make_shared<SdlTexture>(std::move(path), size, placeholder, handle, std::move(rendererAlive));
    texture->setOpaque(!SDL_ISPIXELFORMAT_ALPHA(surface->format->format) && !SDL_HasColorKey(surface) &&
                       surface->format->palette == nullptr);
    return texture;
}

}  // namespace eng
