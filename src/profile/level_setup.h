#pragma once
// What the level map does when a level is picked: the profile learns which
// level is played, its star thresholds and its time.

namespace profile {

/// Prepares the profile to play `level` (1..30); other numbers are clamped.
void prepareLevel(int level);

}  // namespace profile
