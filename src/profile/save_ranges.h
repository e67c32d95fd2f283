#pragma once
// The sound range of every saved value. A loaded profile whose store held
// something outside it (a damaged or edited file) is mended by
// SavedProfile::mendLoadedValues (save_ranges.cpp): each such value goes to
// the nearest sound one, and the relations between keys hold again (a won
// level leaves the next level open; the magic capacity is the one of the
// magic level).

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace profile {

/// The longest name kept, in bytes; a name ends at its first NUL.
inline constexpr std::size_t kNameMaxBytes = 256;

/// The sound values of an integer key, low and high; nothing for a key of another type.
std::optional<std::pair<int, int>> soundRange(std::string_view key);

}  // namespace profile
