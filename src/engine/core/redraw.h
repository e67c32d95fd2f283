#pragma once
// Whether the picture may have changed since the last drawn frame. A change to
// a running node's visible state raises the flag; the director draws a frame
// only while it is up, so a screen at rest costs no drawing at all.

namespace eng::redraw {

inline bool pending = true;

/// The next frame must be drawn.
inline void request() {
    pending = true;
}

/// Whether a frame is owed; lowers the flag.
[[nodiscard]] inline bool take() {
    const bool owed = pending;
    pending = false;
    return owed;
}

}  // namespace eng::redraw
