#pragma once
// The game's sounds by file name: each is synthesized from a short recipe.

#include <optional>
#include <string>
#include <vector>

namespace artgen {

/// Samples at kSampleRate for a sound name such as "sound/bomb.wav", or
/// nothing when no recipe makes that sound.
std::optional<std::vector<float>> synthesizeSound(const std::string& name);

}  // namespace artgen
