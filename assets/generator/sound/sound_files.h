#pragma once
// Writes every sound and music file the inventory names into res/sound:
// .wav files as 16-bit PCM, .mp3 files encoded by the lame command.

#include <filesystem>
#include <string>

#include "core/inventory.h"

namespace artgen {

/// False with a message naming every sound that could not be produced.
bool writeSoundFiles(const Inventory& inventory, const std::filesystem::path& outDir,
                     const std::filesystem::path& lame, std::string& error);

}  // namespace artgen
