#pragma once
// The profile's save keys and the walk over every saved field, in the order
// the first run writes them and every start reads them back.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

class ZQ_App;

namespace profile {

/// The boolean that tells a save exists.
inline constexpr std::string_view kSaveMarkerKey = "isHaveSaveFileXml";

/// The language the player chose on the settings screen ("zh" or "en"; empty
/// or missing: the system's). Older builds never read it.
inline constexpr std::string_view kLanguageKey = "lang";

/// "prefix%d" with `index`, e.g. indexedKey("lv_open", 0) == "lv_open0".
std::string indexedKey(std::string_view prefix, int index);

/// One saved field: its key, where it lives in the profile and its first-run value.
struct SavedField {
    std::string key;
    std::variant<int*, bool*, std::string*> field;
    std::variant<int, bool, std::string> firstRun;
};

/// Every saved field of `app` in save order: the 24 achievement flags, the
/// four level arrays, then the single values.
std::vector<SavedField> savedFields(ZQ_App& app);

}  // namespace profile
