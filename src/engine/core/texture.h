#pragma once
// A picture loaded by the backend. Headless textures know their real pixel
// size (read from the PNG header) but hold no pixels.

#include <memory>
#include <string>

#include "engine/core/geometry.h"

namespace eng {

class Texture {
  public:
    virtual ~Texture() = default;
    [[nodiscard]] Size pixelSize() const { return size_; }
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
