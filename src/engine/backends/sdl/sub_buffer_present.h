#pragma once
// A GL window on X11 whose driver copies a rectangle of the back buffer to
// the screen (GLX_MESA_copy_sub_buffer) shows a frame drawn in part by copying
// just the rectangles redrawn. It never swaps its buffers, so the back buffer
// keeps the last frame whole and the next is drawn over it where it changed:
// no texture to keep the frame in, no copy of the whole window each frame.

#include <optional>
#include <vector>

#include <SDL.h>

namespace eng {

class SubBufferPresent {
  public:
    /// For `window` drawn by `renderer`; nothing where that is not OpenGL on
    /// X11 or the driver cannot copy a part of its back buffer.
    [[nodiscard]] static std::optional<SubBufferPresent> find(SDL_Window* window, SDL_Renderer* renderer);
    /// Puts `rects` (top-left origin, in the drawable's pixels) of the back
    /// buffer on the screen, all of it when null. The renderer is flushed first.
    void show(const std::vector<SDL_Rect>* rects, int width, int height) const;

  private:
    // Unused where there is no X11 (the web build): nothing is ever found there.
    [[maybe_unused]] SDL_Renderer* renderer_ = nullptr;
    [[maybe_unused]] void* display_ = nullptr;
    [[maybe_unused]] unsigned long drawable_ = 0;
    [[maybe_unused]] void (*copy_)() = nullptr;   ///< glXCopySubBufferMESA, called as its own type
    [[maybe_unused]] void (*flush_)() = nullptr;  ///< XFlush: the copies go out now, not at the next event
};

}  // namespace eng
