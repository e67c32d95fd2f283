#pragma once
// Picture files by name, loaded once through the backend and shared.

#include <filesystem>
#include <optional>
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
    /// Where the resources name a stand-in set and its file of that name is the
    /// chosen set's at exactly its size over the divisor, that smaller file is
    /// loaded and reports the chosen set's size.
    TexturePtr load(std::string_view name, PictureLoad when = PictureLoad::WithScreen);
    /// The chosen set's file `name`, never a stand-in (the picture of a sheet
    /// described in the chosen set's frames).
    TexturePtr loadExact(std::string_view name, PictureLoad when = PictureLoad::WithScreen);
    /// The picture `name` of the stand-in set, for a sheet described in that
    /// set's own frames: it reports its size times the set's divisor.
    TexturePtr loadStandIn(std::string_view name, PictureLoad when = PictureLoad::WithScreen);
    /// Drops every texture that no node or frame uses any more.
    void purgeUnused();
    void clear();
    [[nodiscard]] std::size_t size() const { return textures_.size(); }

  private:
    /// The cache's key of the stand-in set's `name`.
    static std::string standInKey(std::string_view name);
    /// The file at `path` (a placeholder when there is none) under `key`,
    /// reporting `standsFor` as its size when that is not empty.
    TexturePtr loadFile(const std::string& key, std::string_view name,
                        const std::optional<std::filesystem::path>& path, Size standsFor, PictureLoad when);

    std::unordered_map<std::string, TexturePtr> textures_;
    std::unordered_set<std::string> reportedMissing_;
};

}  // namespace eng
