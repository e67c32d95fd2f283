#include "engine/core/texture_cache.h"

#include <memory>
#include <utility>

#include "engine/core/director.h"
#include "engine/core/heap.h"
#include "engine/core/log.h"

namespace eng {
namespace {

// Big enough to see and to hit; small enough not to cover a screen.
constexpr Size kPlaceholderSize{32, 32};

/// What a picture is before the program has installed a backend: a stand-in
/// of the placeholder's size that no backend draws, so nodes built that early
/// still have a size.
class BlankTexture : public Texture {
  public:
    explicit BlankTexture(std::string name) : Texture(std::move(name), kPlaceholderSize, true) {}
};

}  // namespace

TexturePtr TextureCache::load(std::string_view name, PictureLoad when) {
    const std::string key(name);
    if (auto found = textures_.find(key); found != textures_.end()) return found->second;

    Director& director = Director::get();
    Backend* backend = director.backend();
    // Not kept: once a backend is installed the real picture loads.
    if (backend == nullptr) return std::make_shared<BlankTexture>(key);
    TexturePtr texture;
    if (auto path = director.resources().resolve(name)) {
        texture = when == PictureLoad::WhenShown ? backend->loadTextureWhenShown(path->string())
                                                 : backend->loadTexture(path->string());
    }
    if (!texture) {
        // A missing picture shows a stand-in and is reported once, however often it is asked for.
        if (reportedMissing_.insert(key).second) logf("picture missing or unreadable: %s", key.c_str());
        texture = backend->placeholderTexture(key, kPlaceholderSize);
    }
    textures_.emplace(key, texture);
    return texture;
}

void TextureCache::purgeUnused() {
    if (std::erase_if(textures_, [](const auto& item) { return item.second.use_count() <= 1; }) > 0)
        heap::releaseFreePages();
}

void TextureCache::clear() {
    textures_.clear();
    reportedMissing_.clear();
}

}  // namespace eng
