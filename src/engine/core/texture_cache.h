#pragma once
// Picture files by name, loaded once through the backend and shared.

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/texture.h"

namespace eng {

/// When a picture's pixels are decoded.
enum class PictureLoad {
    WithScreen,  ///< as it loads: the screen being built shows it
    WhenShown,   ///< when first drawn: shown only now and then (a panel, a popup)
};

class TextureCache {
  public:
    /// The texture of picture file `name` (looked up in the resource set).
    /// A missing file gives a visible placeholder texture and one log line; never null.
    /// A picture already loaded is shared as it is, however it was loaded.
    TexturePtr load(std::string_view name, PictureLoad when = PictureLoad::WithScreen);
    /// Drops every texture that no node or frame uses any more.
    void purgeUnused();
    void clear();
    [[nodiscard]] std::size_t size() const { return textures_.size(); }

  private:
    std::unordered_map<std::string, TexturePtr> textures_;
    std::unordered_set<std::string> reportedMissing_;
};

}  // namespace eng
