#pragma once

#include <algorithm>

namespace eng {

/// The volume (of `full`) each of `playing` overlapping effects is mixed at. The mixer adds
/// the channels and clips their sum, so a bomb chain's explosions, each recorded near full
/// scale, would clip: sharing the scale between the effects that sound together keeps
/// their sum under it whatever the samples hold.
[[nodiscard]] constexpr int effectVolume(int playing, int full) {
    return full / std::max(1, playing);
}

}  // namespace eng
