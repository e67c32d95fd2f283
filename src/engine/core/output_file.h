#pragma once
// A file the program makes for the user (a screenshot, a record) is written
// whole to a new file beside its target and then renamed over it, so a
// failed write never leaves half a file, and only ever over a regular file:
// a link, a device or a pipe at the target is left as it is, never written
// through.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace eng {

/// Writes `target` through `write` (false when it failed); empty on
/// success, else why it was not written ("is a link, not a regular file",
/// "No space left on device").
std::string replaceFile(const std::filesystem::path& target, const std::function<bool(std::FILE*)>& write);

}  // namespace eng
