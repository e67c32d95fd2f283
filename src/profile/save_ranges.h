#pragma once
// The sound range of every saved value, and the mending of a loaded profile
// whose store held something outside it (a damaged or edited file): each
// such value goes to the nearest sound one, and the relations between keys
// hold again (a won level leaves the next level open; the magic capacity
// is the one of the magic level).

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "profile/save_keys.h"

namespace eng {
class SettingsStore;
}

namespace profile {

/// The longest name kept, in bytes; a name ends at its first NUL.
inline constexpr std::size_t kNameMaxBytes = 256;

/// The sound values of an integer key, low and high; nothing for a key of another type.
std::optional<std::pair<int, int>> soundRange(std::string_view key);

/// Mends the values `loaded` read from `store` (by loadGame) in place, logs
/// each one mended with what the store held, and returns the fields that
/// must be saved again.
std::vector<WritableField> mendLoadedValues(SavedProfile& loaded, const eng::SettingsStore& store);

}  // namespace profile
