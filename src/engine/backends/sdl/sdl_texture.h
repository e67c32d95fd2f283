#pragma once
// A texture of the SDL renderer. Caches may outlive the renderer at shutdown,
// so each texture watches a token of its renderer and frees its handle only
// while that renderer still exists.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/texture.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

class SdlTexture final : public Texture {
  public:
    /// Takes ownership of `handle` (null for an empty picture that draws nothing).
    SdlTexture(std::string path, Size size, bool placeholder, SDL_Texture* handle,
               std::weak_ptr<void> rendererAlive);
    ~SdlTexture() override;
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;

    [[nodiscard]] SDL_Texture* handle() const { return handle_; }
    /// Never reused, unlike the handle's address once a texture is freed.
    [[nodiscard]] std::uint64_t serial() const { return serial_; }
    /// Every pixel fully opaque (the picture has no alpha channel).
    [[nodiscard]] bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }

  private:
    SDL_Texture* handle_;
    std::uint64_t serial_;
    bool opaque_ = false;
    std::weak_ptr<void> rendererAlive_;
};

/// Uploads `surface` (kept by the caller) as a texture of `size` (its pixel
/// size when zero). Null with a log line when the renderer refuses it.
std::shared_ptr<SdlTexture> textureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface, std::string path,
                                               bool placeholder, std::weak_ptr<void> rendererAlive,
                                               Size size = {});

}  // namespace eng
