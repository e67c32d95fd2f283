#include "engine/core/texture_cache.h"

#include <memory>
#include <utility>

#include "engine/core/director.h"
#include "engine/core/heap.h"
#include "engine/core/log.h"
#include "engine/core/png_size.h"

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

/// The size of the PNG file at `path`; empty when it is none.
Size pngSize(const std::filesystem::path& path) {
    int w = 0, h = 0;
    if (!readPngSize(path.string(), w, h)) return {};
    return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace

TexturePtr TextureCache::load(std::string_view name, PictureLoad when) {
    const Resources& files = Director::get().resources();
    const int divisor = files.standInDivisor();
    if (divisor <= 1) return loadExact(name, when);
    if (auto found = textures_.find(standInKey(name)); found != textures_.end()) return found->second;
    if (auto found = textures_.find(std::string(name)); found != textures_.end()) return found->second;
    // Only an exact smaller copy: anything else would move or stretch what the frames show.
    const auto path = files.resolve(name);
    const auto small = files.resolveIn(files.standInDirectory(), name);
    if (path && small) {
        const Size full = pngSize(*path), part = pngSize(*small);
        const auto d = static_cast<float>(divisor);
        if (full.width > 0 && part.width * d == full.width && part.height * d == full.height)
            return loadStandIn(name, when);
    }
    return loadExact(name, when);
}

TexturePtr TextureCache::loadExact(std::string_view name, PictureLoad when) {
    const std::string key(name);
    if (auto found = textures_.find(key); found != textures_.end()) return found->second;
    return loadFile(key, name, Director::get().resources().resolve(name), {}, when);
}

std::string TextureCache::standInKey(std::string_view name) {
    return Director::get().resources().standInDirectory() + "/" + std::string(name);
}

TexturePtr TextureCache::loadStandIn(std::string_view name, PictureLoad when) {
    const Resources& files = Director::get().resources();
    const std::string key = standInKey(name);
    if (auto found = textures_.find(key); found != textures_.end()) return found->second;
    const std::optional<std::filesystem::path> path = files.resolveIn(files.standInDirectory(), name);
    Size standsFor;
    if (path) {
        const Size part = pngSize(*path);
        const auto d = static_cast<float>(files.standInDivisor());
        standsFor = {part.width * d, part.height * d};
    }
    return loadFile(key, name, path, standsFor, when);
}

TexturePtr TextureCache::loadFile(const std::string& key, std::string_view name,
                                  const std::optional<std::filesystem::path>& path, Size standsFor,
                                  PictureLoad when) {
    Backend* backend = Director::get().backend();
    // Not kept: once a backend is installed the real picture loads.
    if (backend == nullptr) return std::make_shared<BlankTexture>(std::string(name));
    TexturePtr texture;
    std::optional<std::string> refused = path ? pictureRefusal(path->string()) : std::nullopt;
    if (refused) {
        if (reportedMissing_.insert(key).second) tellUser(*refused);
    } else if (path) {
        texture = when == PictureLoad::WhenShown ? backend->loadTextureWhenShown(path->string())
                                                 : backend->loadTexture(path->string());
    }
    if (texture && standsFor.width > 0) texture->standInFor(standsFor);
    if (!texture) {
        // A missing picture shows a stand-in and is reported once, however often it is asked for.
        if (reportedMissing_.insert(key).second)
            tellUser("picture missing or unreadable: " + (path ? path->string() : std::string(name)) +
                     "; it shows as a placeholder");
        texture = backend->placeholderTexture(std::string(name), kPlaceholderSize);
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
