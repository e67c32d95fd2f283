#pragma once
// A texture of the SDL renderer. Caches may outlive the renderer at shutdown,
// so each texture watches a token of its renderer and frees its handle only
// while that renderer still exists.

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/texture.h"

#include <SDL_rect.h>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

class SdlTexture final : public Texture {
  public:
    /// Takes ownership of `handle` (null for an empty picture that draws nothing).
    SdlTexture(std::string path, Size size, bool placeholder, SDL_Texture* handle,
               std::weak_ptr<void> rendererAlive);
    /// A picture of `size` pixels still being decoded on another thread; it is
    /// uploaded to `renderer`, and its pixels freed, when it is first drawn.
    SdlTexture(std::string path, Size size, std::future<SDL_Surface*> decoding, SDL_Renderer* renderer,
               std::weak_ptr<void> rendererAlive);
    using DecodeStart = std::function<std::future<SDL_Surface*>()>;
    /// A picture of `size` pixels whose decode `start` begins only when it is
    /// first drawn or got ready: until then it holds no pixels.
    SdlTexture(std::string path, Size size, DecodeStart start, SDL_Renderer* renderer,
               std::weak_ptr<void> rendererAlive);
    ~SdlTexture() override;
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;

    /// The renderer's texture (null for a picture that draws nothing); waits
    /// for a decoding picture and uploads it.
    [[nodiscard]] SDL_Texture* handle() const {
        startDecoding();
        if (decoding_.valid()) upload();
        return handle_;
    }
    /// The handle for drawing this frame: as handle(), except that a picture
    /// put off until it was drawn is not waited for; it asks for the next
    /// frame and shows from the first one it is decoded by.
    /// When `decoded` is given and the picture is uploaded by this call, it
    /// receives the decoded pixels (the caller frees them) instead of their being freed.
    [[nodiscard]] SDL_Texture* drawingHandle(SDL_Surface** decoded = nullptr) const;
    /// Still to be uploaded (its decode put off, running, or done and waiting).
    [[nodiscard]] bool isDecoding() const { return start_ || decoding_.valid(); }
    /// Decoded and waiting for its upload (which handle() does without waiting).
    [[nodiscard]] bool readyToUpload() const {
        return decoding_.valid() && decoding_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    /// Asking starts a decode put off until the picture is shown.
    [[nodiscard]] TextureReadiness readiness() const override {
        startDecoding();
        if (!decoding_.valid()) return TextureReadiness::Drawable;
        return readyToUpload() ? TextureReadiness::Decoded : TextureReadiness::Decoding;
    }
    void finishLoading() const override { (void)handle(); }
    /// Never reused, unlike the handle's address once a texture is freed.
    [[nodiscard]] std::uint64_t serial() const { return serial_; }
    /// Every pixel fully opaque (the picture has no alpha channel).
    [[nodiscard]] bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    /// How far from the centre of `part` (texture pixels) a sample of it can
    /// pick up a pixel that is not clear, once someone has worked it out and
    /// kept it: a turned copy of a round light changes only its disc's bounds.
    [[nodiscard]] std::optional<double> visibleRadius(const SDL_Rect& part) const;
    void keepVisibleRadius(const SDL_Rect& part, double radius) const;

  private:
    /// Hands the decoded pixels to `keep` when given, else frees them.
    void upload(SDL_Surface** keep = nullptr) const;
    void startDecoding() const {
        if (!start_) return;
        decoding_ = start_();
        start_ = nullptr;
    }

    mutable SDL_Texture* handle_;
    std::uint64_t serial_;
    mutable bool opaque_ = false;
    mutable std::future<SDL_Surface*> decoding_;
    mutable DecodeStart start_;
    bool putOff_ = false;  ///< decoded only once drawn: drawing does not wait for it
    SDL_Renderer* renderer_ = nullptr;
    std::weak_ptr<void> rendererAlive_;
    struct PartRadius {
        SDL_Rect part;
        double radius;
    };
    mutable std::vector<PartRadius> radii_;  ///< a number per part turned, not its pixels
};

/// Whether every pixel of a surface is opaque: by its format, or by its pixels
/// when its format has an alpha channel.
[[nodiscard]] bool isOpaqueSurface(const SDL_Surface* surface);

/// Uploads `surface` (kept by the caller) as a texture of `size` (its pixel
/// size when zero). Null with a log line when the renderer refuses it.
std::shared_ptr<SdlTexture> textureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface, std::string path,
                                               bool placeholder, std::weak_ptr<void> rendererAlive,
                                               Size size = {});

}  // namespace eng
