/*
 * Builds the list that ties each save key to its field in a SavedProfile and to its first-run
 * value. savedFields adds the arrays through addArray, one entry per element under a numbered key,
 * then the single values. The entries point into the profile passed in, so they must not outlive
 * it.
 */
#include "profile/save_keys.h"

#include <cstddef>

#include "profile/saved_profile.h"

namespace profile {

std::string indexedKey(std::string_view prefix, int index) {
    std::string key(prefix);
    key += std::to_string(index);
    return key;
}

namespace {

template <std::size_t N>
void addArray(std::vector<SavedField>& out, std::string_view prefix, const std::array<int, N>& values,
              int firstOfEntry0) {
    for (std::size_t i = 0; i < N; ++i) {
        // Only entry 0 can start differently: with 1 passed for lv_open, lv_open0 starts at 1 and
        // lv_open1 to lv_open29 at 0.
        const int first = i == 0 ? firstOfEntry0 : 0;
        out.push_back({indexedKey(prefix, static_cast<int>(i)), &values[i], first});
    }
}

}  // namespace

std::vector<SavedField> savedFields(const SavedProfile& saved) {
    std::vector<SavedField> out;
    // Room for 171 entries, so the pushes below don't reallocate; too small a sum would only cost
    // a regrowth.
    out.reserve(24 + 4 * 30 + 27);
    addArray(out, "cj_open", saved.cj_open(), 0);
    addArray(out, "lv_open", saved.lv_open(), 1);  // level 1 is open from the first run on
    addArray(out, "lv_play", saved.lv_play(), 0);
    addArray(out, "lv_star", saved.lv_star(), 0);
    addArray(out, "p_b_n", saved.p_b_n(), 0);
    out.push_back({"g_n", &saved.g_n(), 0});
    out.push_back({"j_n", &saved.j_n(), 0});
    out.push_back({"name", &saved.name(), std::string("小柯")});
    out.push_back({"m_v_l", &saved.m_v_l(), 1});
    out.push_back({"m_v", &saved.m_v(), 20});
    // The first-run value must have the field's own type, false here and not 0: mendOne reads it
    // with std::get, which throws on a mismatch.
    out.push_back({"r0_o", &saved.r0_o(), false});
    out.push_back({"r1_o", &saved.r1_o(), false});
    out.push_back({"r0_s_l", &saved.r0_s_l(), 1});
    out.push_back({"r1_s_l", &saved.r1_s_l(), 1});
    out.push_back({"do_fire_num", &saved.do_fire_num(), 0});
    out.push_back({"do_cross_num", &saved.do_cross_num(), 0});
    out.push_back({"do_bomb_num", &saved.do_bomb_num(), 0});
    out.push_back({"t0_c", &saved.t0_c(), false});
    out.push_back({"t4_c", &saved.t4_c(), false});
    out.push_back({"t7_c", &saved.t7_c(), false});
    out.push_back({"t9_c", &saved.t9_c(), false});
    out.push_back({"t12_c", &saved.t12_c(), false});
    out.push_back({"sound", &saved.sound(), true});
    out.push_back({"music", &saved.music(), true});
    out.push_back({"push", &saved.push(), true});
    out.push_back({"gift_num", &saved.gift_num(), 0});
    out.push_back({"gift_month", &saved.gift_month(), 0});
    out.push_back({"gift_day", &saved.gift_day(), 0});
    // Added after the first release: a profile without it follows the system's language.
    out.push_back({std::string(kLanguageKey), &saved.lang(), std::string()});
    return out;
}

}  // namespace profile
