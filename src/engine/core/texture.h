#pragma once
// A picture loaded by the backend. Headless textures know their real pixel
// size (read from the PNG header) but hold no pixels.

#include <memory>
#include <string>

#include "engine/core/geometry.h"

namespace eng {

/// How far a picture is from being drawn without a wait.
enum class TextureReadiness {
    Drawable,  ///< the renderer has it
    Decoded,   ///< its pixels are decoded; handing them to the renderer is still to come
    Decoding,  ///< still being decoded on another thread
};

class Texture {
  public:
    virtual ~Texture() = default;
    /// Pictures decoded on other threads are not drawable at once; the others always are.
    [[nodiscard]] virtual TextureReadiness readiness() const { return TextureReadiness::Drawable; }
    /// Makes the picture drawable: hands decoded pixels to the renderer (and
    /// waits for pixels still being decoded, so call it for decoded ones).
    virtual void finishLoading() const {}
    /// The size every rectangle of the picture is given in: its pixels, or
    /// those of the larger picture it stands in for.
    [[nodiscard]] Size pixelSize() const { return size_; }
    /// Drawn in place of a picture of `size` (a smaller copy of it): frames and
    /// texture coordinates keep that picture's numbers.
    void standInFor(Size size) { size_ = size; }
    [[nodiscard]] const std::string& path() const { return path_; }
    /// True for the visible stand-in made when a picture file is missing.
    [[nodiscard]] bool isPlaceholder() const { return placeholder_; }

  protected:
    Texture(std::string path, Size size, bool placeholder)
        : path_(std::move(path)), size_(size), placeholder_(placeholder) {}

  private:
    std::string path_;
    Size size_;
    bool placeholder_;
};

using TexturePtr = std::shared_ptr<Texture>;

/// A named rectangle of a texture (a sheet frame, or a whole picture file).
struct SpriteFrame {
    TexturePtr texture;
    Rect rect;  ///< in texture pixels, origin at the picture's top left
    std::string name;
};

using SpriteFramePtr = std::shared_ptr<SpriteFrame>;

}  // namespace eng
