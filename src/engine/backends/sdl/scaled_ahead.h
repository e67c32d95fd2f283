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

/// Scales `decoded`'s part `key.source` into `into` (key.w × key.h) by
/// `mode`, the pixels as the software renderer scales a copy onto a render
/// target of into's layout; false when it cannot.
bool scaleCopyInto(SDL_Surface* decoded, SDL_Surface* into, SDL_ScaleMode mode, const ScaledCopyKey& key);

class ScaledAhead {
  public:
    ScaledAhead() = default;
    ~ScaledAhead();
    ScaledAhead(const ScaledAhead&) = delete;
    ScaledAhead& operator=(const ScaledAhead&) = delete;

    /// Starts scaling `decoded` (which it takes and frees) on a thread of its
    /// own into a new streaming texture of `renderer` in `format`, which stays
    /// locked until taken; nothing (and `decoded` freed) where no texture or
    /// thread can be had or the copy is already started.
    void start(SDL_Renderer* renderer, SDL_Surface* decoded, Uint32 format, SDL_ScaleMode mode,
               const ScaledCopyKey& key);
    /// The copy started for `key`, waited for (the caller owns the texture);
    /// null when none was started or it could not be made.
    [[nodiscard]] SDL_Texture* take(const ScaledCopyKey& key);
    /// Waits for the copies no one took and frees them (before their renderer goes).
    void clear();

  private:
    struct Started {
        ScaledCopyKey key;
        SDL_Texture* texture;
        SDL_Surface* pixels;  ///< the locked texture's pixels
        std::future<bool> scaled;
    };
    /// Waits for the copy, unlocks its texture; the texture when the copy was made, else null (freed).
    static SDL_Texture* finished(Started& started);
    std::vector<Started> started_;
};

}  // namespace eng
