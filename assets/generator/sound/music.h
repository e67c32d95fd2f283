#pragma once
// The two background tunes. Each is a whole number of bars rendered on a
// circular track, so that the file loops without a seam.

#include "sound/synth.h"

namespace artgen {

/// The title menu's tune: bright and bouncy, 16 s.
Track composeTitleTune();
/// The tune for the hub, map, story and play screens: gentler, for long listening, about 19 s.
Track composeMainTune();

}  // namespace artgen
