#pragma once
// MP3 files come from the lame encoder, run as a child process with a plain
// argument list (no shell), so that no file name can change the command.

#include <filesystem>
#include <string>

namespace artgen {

/// Encodes `wav` into `mp3`; false with a message when lame fails.
bool encodeMp3(const std::filesystem::path& lame, const std::filesystem::path& wav,
               const std::filesystem::path& mp3, std::string& error);

}  // namespace artgen
