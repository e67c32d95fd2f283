#pragma once
// Whether a window manager runs on the X11 display. Without one nobody
// answers SDL's request for full screen: SDL takes the window for the
// screen's size while it stays as it was, and the picture is drawn scaled
// and offset inside it. The game then sizes the window to the screen itself.

#include <optional>

namespace eng {

/// True or false on an X11 display (an EWMH window manager names its check
/// window on the root window); nothing where that cannot be told.
[[nodiscard]] std::optional<bool> x11WindowManagerRuns();

}  // namespace eng
