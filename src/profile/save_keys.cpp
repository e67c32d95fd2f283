#include "profile/save_keys.h"

#include <cstddef>

#include "profile/zq_app.h"

namespace profile {

std::string indexedKey(std::string_view prefix, int index) {
    std::string key(prefix);
    key += std::to_string(index);
    return key;
}

namespace {

template <std::size_t N>
void addArray(std::vector<SavedField>& out, std::string_view prefix, std::array<int, N>& values,
              int firstOfEntry0) {
    for (std::size_t i = 0; i < N; ++i) {
        const int first = i == 0 ? firstOfEntry0 : 0;
        out.push_back({indexedKey(prefix, static_cast<int>(i)), &values[i], first});
    }
}

}  // namespace

std::vector<SavedField> savedFields(ZQ_App& app) {
    std::vector<SavedField> out;
    out.reserve(24 + 4 * 30 + 27);
    addArray(out, "cj_open", app.cj_open, 0);
    addArray(out, "lv_open", app.lv_open, 1);  // level 1 is open from the first run on
    addArray(out, "lv_play", app.lv_play, 0);
    addArray(out, "lv_star", app.lv_star, 0);
    addArray(out, "p_b_n", app.p_b_n, 0);
    out.push_back({"g_n", &app.g_n, 0});
    out.push_back({"j_n", &app.j_n, 0});
    out.push_back({"name", &app.name, std::string("小柯")});
    out.push_back({"m_v_l", &app.m_v_l, 1});
    out.push_back({"m_v", &app.m_v, 20});
    out.push_back({"r0_o", &app.r0_o, false});
    out.push_back({"r1_o", &app.r1_o, false});
    out.push_back({"r0_s_l", &app.r0_s_l, 1});
    out.push_back({"r1_s_l", &app.r1_s_l, 1});
    out.push_back({"do_fire_num", &app.do_fire_num, 0});
    out.push_back({"do_cross_num", &app.do_cross_num, 0});
    out.push_back({"do_bomb_num", &app.do_bomb_num, 0});
    out.push_back({"t0_c", &app.t0_c, false});
    out.push_back({"t4_c", &app.t4_c, false});
    out.push_back({"t7_c", &app.t7_c, false});
    out.push_back({"t9_c", &app.t9_c, false});
    out.push_back({"t12_c", &app.t12_c, false});
    out.push_back({"sound", &app.sound, true});
    out.push_back({"music", &app.music, true});
    out.push_back({"push", &app.push, true});
    out.push_back({"gift_num", &app.gift_num, 0});
    out.push_back({"gift_month", &app.gift_month, 0});
    out.push_back({"gift_day", &app.gift_day, 0});
    // Added after the first release: a profile without it follows the system's language.
    out.push_back({std::string(kLanguageKey), &app.lang, std::string()});
    return out;
}

}  // namespace profile
