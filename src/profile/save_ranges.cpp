#include "profile/save_ranges.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "data/level_maps.h"
#include "data/skill_tables.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "profile/saved_profile.h"

namespace profile {

namespace {

struct IntRange {
    std::string_view base;  ///< the key without its entry number
    int low;
    int high;
};

// Levels, stars and flags from the profile's own tables; counters and
// purses are never negative.
constexpr IntRange kRanges[] = {
    {"cj_open", 0, 1},
    {"lv_open", 0, 1},
    {"lv_play", 0, 1},
    {"lv_star", 0, 3},
    {"p_b_n", 0, INT_MAX},
    {"g_n", 0, INT_MAX},
    {"j_n", 0, INT_MAX},
    {"m_v_l", 1, data::kMaxSkillLevel},
    {"m_v", 0, INT_MAX},
    {"r0_s_l", 1, data::kMaxSkillLevel},
    {"r1_s_l", 1, data::kMaxSkillLevel},
    {"do_fire_num", 0, INT_MAX},
    {"do_cross_num", 0, INT_MAX},
    {"do_bomb_num", 0, INT_MAX},
    {"gift_num", 0, 3},
    {"gift_month", 0, 12},
    {"gift_day", 0, 31},
};

std::optional<IntRange> rangeOf(std::string_view key) {
    const auto digits = key.find_last_not_of("0123456789");
    const std::string_view base = key.substr(0, digits == std::string_view::npos ? 0 : digits + 1);
    for (const IntRange& r : kRanges)
        if (r.base == key || (r.base == base && base.size() < key.size())) return r;
    return std::nullopt;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

/// The whole number a text a person or a damaged file wrote most plausibly
/// means (" 5", "+5", "5.0", "5 stars"); nothing when it starts with none.
std::optional<int> leadingNumber(std::string_view text) {
    text = trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return std::nullopt;
    long long value = 0;
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        value = std::min<long long>(value * 10 + (c - '0'), static_cast<long long>(INT_MAX) + 1);
    }
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::optional<bool> plausibleBool(std::string_view text) {
    std::string lower(trimmed(text));
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "true" || lower == "yes" || lower == "on") return true;
    if (lower == "false" || lower == "no" || lower == "off") return false;
    if (const auto n = leadingNumber(lower)) return *n != 0;
    return std::nullopt;
}

/// A short, printable form of a stored text for the log.
std::string shown(std::string_view text) {
    std::string out;
    for (const char c : text.substr(0, 40)) {
        const auto byte = static_cast<unsigned char>(c);
        out += byte < 0x20 || byte == 0x7f ? '?' : c;
    }
    if (text.size() > 40) out += "… (" + std::to_string(text.size()) + " bytes)";
    return out;
}

/// The field's value as loaded, as text, to tell what changed.
std::string valueText(const WritableField& f) {
    return std::visit(
        [](auto* field) -> std::string {
            using T = std::remove_pointer_t<decltype(field)>;
            if constexpr (std::is_same_v<T, std::string>)
                return *field;
            else if constexpr (std::is_same_v<T, bool>)
                return *field ? "true" : "false";
            else
                return std::to_string(*field);
        },
        f.field);
}

/// Gives `f` the nearest sound value to what the store holds; true when
/// the store's value was not readable as it stands.
bool mendOne(const WritableField& f, const eng::SettingsStore& store) {
    if (auto* i = std::get_if<int*>(&f.field)) {
        // A value that reads differently with two fallbacks is not a number as stored.
        const bool unreadable = store.getInt(f.key, 0) != store.getInt(f.key, 1);
        if (unreadable) **i = leadingNumber(store.getString(f.key)).value_or(std::get<int>(f.firstRun));
        if (const auto r = rangeOf(f.key)) **i = std::clamp(**i, r->low, r->high);
        return unreadable;
    }
    if (auto* b = std::get_if<bool*>(&f.field)) {
        const bool unreadable = store.getBool(f.key, false) != store.getBool(f.key, true);
        if (unreadable) **b = plausibleBool(store.getString(f.key)).value_or(std::get<bool>(f.firstRun));
        return unreadable;
    }
    std::string& text = **std::get_if<std::string*>(&f.field);
    text.resize(std::min(text.find('\0'), text.size()));
    if (text.size() > kNameMaxBytes) {
        std::size_t end = kNameMaxBytes;
        // Cut between characters, never inside one.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        text.resize(end);
    }
    return false;
}

/// The relations between keys that every writer keeps.
void mendRelations(std::array<int, 30>& lv_open, std::array<int, 30>& lv_play,
                   const std::array<int, 30>& lv_star, const std::array<int, 30>& p_b_n, int& m_v,
                   int m_v_l) {
    lv_open[0] = 1;
    for (std::size_t i = 0; i < lv_play.size(); ++i) {
        // A star record or a best score is only ever saved by a win.
        if (lv_star[i] > 0 || p_b_n[i] > 0) lv_play[i] = 1;
        if (lv_play[i] != 1) continue;
        lv_open[i] = 1;
        if (i + 1 < lv_open.size()) lv_open[i + 1] = 1;
    }
    m_v = data::temp_magic_value[data::skillIndex(m_v_l)];
}

}  // namespace

std::optional<std::pair<int, int>> soundRange(std::string_view key) {
    if (const auto r = rangeOf(key)) return std::pair{r->low, r->high};
    return std::nullopt;
}

std::vector<WritableField> SavedProfile::mendLoadedValues(const eng::SettingsStore& store) {
    const std::vector<WritableField> fields = writableFields();
    std::vector<std::string> before;
    std::vector<bool> unreadable;
    before.reserve(fields.size());
    for (const WritableField& f : fields) {
        before.push_back(valueText(f));
        unreadable.push_back(store.has(f.key) && mendOne(f, store));
    }
    mendRelations(lv_open_, lv_play_, lv_star_, p_b_n_, m_v_, m_v_l_);
    std::vector<WritableField> mended;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const WritableField& f = fields[k];
        const std::string now = valueText(f);
        if (!unreadable[k] && now == before[k]) continue;
        const std::string held = unreadable[k] ? store.getString(f.key) : before[k];
        eng::logf("profile: \"%s\" held \"%s\", which is no sound value; mended to \"%s\"", f.key.c_str(),
                  shown(held).c_str(), shown(now).c_str());
        mended.push_back(f);
    }
    return mended;
}

}  // namespace profile
