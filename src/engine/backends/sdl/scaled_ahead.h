#pragma once
// Scaled copies of pictures made on other threads from the pixels just
// decoded: the first frame of a screen uploads its other pictures while its
// background is scaled beside it, instead of scaling it after them.

#include <SDL.h>

#include <cstdint>
#include <future>
#include <vector>

namespace eng {

/// Which scaled copy: the picture's serial, the part of it shown, the size it is scaled to.
struct ScaledCopyKey {
    std::uint64_t serial;
    SDL_Rect source;
    int w, h;
};

[[nodiscard]] bool sameScaledCopy(const ScaledCopyKey& a, const ScaledCopyKey& b);

/// `decoded`'s part `key.source` scaled to key.w × key.h in `format` by
/// `mode`, the pixels as the software renderer scales a copy onto a render
/// target of that format; null when it cannot be made.
[[nodiscard]] SDL_Surface* scaledCopyOf(SDL_Surface* decoded, Uint32 format, SDL_ScaleMode mode,
                                        const ScaledCopyKey& key);

class ScaledAhead {
  public:
    ScaledAhead() = default;
    ~ScaledAhead();
    ScaledAhead(const ScaledAhead&) = delete;
    ScaledAhead& operator=(const ScaledAhead&) = delete;

    /// Starts scaling `decoded` (which it takes and frees) on a thread of its
    /// own; frees it at once where no thread can be had or the copy is already started.
    void start(SDL_Surface* decoded, Uint32 format, SDL_ScaleMode mode, const ScaledCopyKey& key);
    /// The copy started for `key`, waited for (the caller frees it); null when none was.
    [[nodiscard]] SDL_Surface* take(const ScaledCopyKey& key);
    /// Waits for the copies no one took and frees them.
    void clear();
    [[nodiscard]] bool empty() const { return started_.empty(); }

  private:
    struct Started {
        ScaledCopyKey key;
        std::future<SDL_Surface*> copy;
    };
    std::vector<Started> started_;
};

}  // namespace eng
