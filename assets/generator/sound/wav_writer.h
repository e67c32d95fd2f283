#pragma once
// RIFF/WAVE files of 16-bit mono PCM.

#include <filesystem>
#include <vector>

namespace artgen {

/// Writes `samples` (nominally in [-1, 1], clipped) as a 16-bit mono WAV.
[[nodiscard]] bool writeWav(const std::filesystem::path& file, const std::vector<float>& samples,
                            int sampleRate);

}  // namespace artgen
