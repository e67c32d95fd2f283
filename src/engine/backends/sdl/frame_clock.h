#pragma once
// How much engine time one pass of the window loop advances.

#include <algorithm>

namespace eng {

/// The most a stall (a dialog, a drag of the window) adds to engine time:
/// longer ones are a pause, not a jump ahead.
inline constexpr double kLongestStallSeconds = 0.25;

/// The engine time of a pass that came `elapsed` wall seconds after the one
/// before, which meant to be away `planned` seconds (its work and its sleep):
/// the planned stretch counts in full, so a long sleep costs the timers
/// nothing, and a stall beyond it counts at most kLongestStallSeconds.
[[nodiscard]] constexpr double frameSeconds(double elapsed, double planned) {
    return std::clamp(elapsed, 0.0, std::max(planned, 0.0) + kLongestStallSeconds);
}

}  // namespace eng
