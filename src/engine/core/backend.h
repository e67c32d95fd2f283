#pragma once
// What the engine needs from a platform: pictures, text rendering, background
// music and a frame to draw into. Two implementations: headless and SDL2.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/geometry.h"
#include "engine/core/label.h"
#include "engine/core/texture.h"

namespace eng {

class Node;

struct TextStyle {
    std::string font;
    float size = 12.0f;
    Size box;  ///< zero = one line as wide as the text
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Center;
};

class Backend {
  public:
    virtual ~Backend() = default;

    /// Loads the picture at `path` (a resolved file path); null when it cannot be read.
    [[nodiscard]] virtual TexturePtr loadTexture(const std::string& path) = 0;
    /// As loadTexture, for a picture a screen shows only now and then (a panel,
    /// a popup): a backend may leave its pixels undecoded until it is first drawn.
    [[nodiscard]] virtual TexturePtr loadTextureWhenShown(const std::string& path) {
        return loadTexture(path);
    }
    /// A clearly visible stand-in of `size` pixels for a missing picture.
    [[nodiscard]] virtual TexturePtr placeholderTexture(const std::string& name, Size size) = 0;
    /// Renders UTF-8 text; the texture's size is the label's content size.
    [[nodiscard]] virtual TexturePtr renderText(std::string_view text, const TextStyle& style) = 0;

    // Background music: one looped track at a time.
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    [[nodiscard]] virtual bool isMusicPlaying() const = 0;

    /// Draws one frame of `scene` (null = clear only), letter-boxed into the window.
    virtual void render(Node* scene) = 0;
};

}  // namespace eng
