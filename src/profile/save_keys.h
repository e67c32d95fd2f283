#pragma once
// The profile's save keys and the walk over every saved field, in the order
// the first run writes them and every start reads them back.

#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace profile {

class SavedProfile;

/// The boolean that tells a save exists.
inline constexpr std::string_view kSaveMarkerKey = "isHaveSaveFileXml";

/// The language the player chose on the settings screen ("zh" or "en"; empty
/// or missing: the system's). Older builds never read it.
inline constexpr std::string_view kLanguageKey = "lang";

/// "prefix%d" with `index`, e.g. indexedKey("lv_open", 0) == "lv_open0".
std::string indexedKey(std::string_view prefix, int index);

/// One saved field: its key, where it lives in the profile and its first-run
/// value. Only the profile itself holds its fields writable (WritableField).
template <bool Writable>
struct BasicSavedField {
    template <class T>
    using At = std::conditional_t<Writable, T*, const T*>;

    std::string key;
    std::variant<At<int>, At<bool>, At<std::string>> field;
    std::variant<int, bool, std::string> firstRun;
};

using SavedField = BasicSavedField<false>;
using WritableField = BasicSavedField<true>;

/// Every saved field of `profile` in save order: the 24 achievement flags,
/// the four level arrays, then the single values.
std::vector<SavedField> savedFields(const SavedProfile& profile);

}  // namespace profile
