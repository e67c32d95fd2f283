#pragma once
// What the player owns, as it is saved: every field lives in the settings
// store under the key of its name. The fields are read through their const
// accessors and written only through set() and setTogether(), which find the
// field's key in the one key table (save_keys.h) and save the value the
// moment it changes, so no caller spells a key and no write can miss the
// store. The store commits a step's writes together when the step ends.

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "profile/save_keys.h"

namespace eng {
class SettingsStore;
}

namespace profile {

class SavedProfile {
  public:
    /// Holds the first-run values until a save is read (loadGame) or made (initGame).
    SavedProfile() = default;
    // The key table points into the profile: it is neither copied nor moved.
    SavedProfile(const SavedProfile&) = delete;
    SavedProfile& operator=(const SavedProfile&) = delete;

    // ---- what the player owns, in the order the game has always declared it
    /// sound effects on ("sound")
    [[nodiscard]] const bool& sound() const { return sound_; }
    /// background music on ("music")
    [[nodiscard]] const bool& music() const { return music_; }
    /// push notifications wanted ("push")
    [[nodiscard]] const bool& push() const { return push_; }
    /// gold ("g_n")
    [[nodiscard]] const int& g_n() const { return g_n_; }
    /// medals ("j_n")
    [[nodiscard]] const int& j_n() const { return j_n_; }
    /// achievement k unlocked ("cj_open%d")
    [[nodiscard]] const std::array<int, 24>& cj_open() const { return cj_open_; }
    /// the player's name, UTF-8 ("name")
    [[nodiscard]] const std::string& name() const { return name_; }
    /// level i+1 open ("lv_open%d")
    [[nodiscard]] const std::array<int, 30>& lv_open() const { return lv_open_; }
    /// level i+1 won at least once ("lv_play%d")
    [[nodiscard]] const std::array<int, 30>& lv_play() const { return lv_play_; }
    /// best stars of level i+1, 0..3 ("lv_star%d")
    [[nodiscard]] const std::array<int, 30>& lv_star() const { return lv_star_; }
    /// best score of level i+1 ("p_b_n%d")
    [[nodiscard]] const std::array<int, 30>& p_b_n() const { return p_b_n_; }
    /// magic level 1..6 ("m_v_l")
    [[nodiscard]] const int& m_v_l() const { return m_v_l_; }
    /// magic capacity ("m_v")
    [[nodiscard]] const int& m_v() const { return m_v_; }
    /// first advisor (狼牙) hired ("r0_o")
    [[nodiscard]] const bool& r0_o() const { return r0_o_; }
    /// second advisor (雪晴) hired ("r1_o")
    [[nodiscard]] const bool& r1_o() const { return r1_o_; }
    /// first advisor's skill level 1..6 ("r0_s_l")
    [[nodiscard]] const int& r0_s_l() const { return r0_s_l_; }
    /// second advisor's skill level 1..6 ("r1_s_l")
    [[nodiscard]] const int& r1_s_l() const { return r1_s_l_; }
    /// bombs, fires and crosses set off, all time ("do_bomb_num", "do_fire_num", "do_cross_num")
    [[nodiscard]] const int& do_bomb_num() const { return do_bomb_num_; }
    [[nodiscard]] const int& do_fire_num() const { return do_fire_num_; }
    [[nodiscard]] const int& do_cross_num() const { return do_cross_num_; }
    /// the lesson of level 1, 4, 7, 9 or 12 done ("t0_c" … "t12_c")
    [[nodiscard]] const bool& t0_c() const { return t0_c_; }
    [[nodiscard]] const bool& t4_c() const { return t4_c_; }
    [[nodiscard]] const bool& t7_c() const { return t7_c_; }
    [[nodiscard]] const bool& t9_c() const { return t9_c_; }
    [[nodiscard]] const bool& t12_c() const { return t12_c_; }
    /// daily gift counter ("gift_num")
    [[nodiscard]] const int& gift_num() const { return gift_num_; }
    /// month and day of the last daily gift ("gift_month", "gift_day")
    [[nodiscard]] const int& gift_month() const { return gift_month_; }
    [[nodiscard]] const int& gift_day() const { return gift_day_; }
    /// the language the player chose, "zh" or "en"; empty: the system's ("lang")
    [[nodiscard]] const std::string& lang() const { return lang_; }

    // ---- writing: each setter takes the field as its accessor gives it ----
    /// Gives saved field `field` (as read from this profile, e.g. `g_n()` or
    /// `lv_open()[3]`) `value` and saves it under its key. A field the key
    /// table does not hold is a mistake in the game: it is logged and neither
    /// changed nor saved. Inside a step the value is committed with the step's other writes.
    void set(const int& field, int value);
    void set(const bool& field, bool value);
    void set(const std::string& field, std::string value);
    /// One integer field and its new value, for setTogether.
    struct Change {
        const int& field;
        int value;
    };
    /// Gives several integer fields their values and saves them in one commit:
    /// after a crash the store holds all of them or none.
    void setTogether(std::initializer_list<Change> changes);

    // ---- the save store ----------------------------------------------------
    /// True when a save exists: the marker, or any of the game's keys (a save
    /// whose marker was damaged is mended by loadGame, never started over).
    [[nodiscard]] bool isHaveSaveFile() const;
    /// Gives every saved field its first-run value and saves them all.
    void initGame();
    /// Reads every saved key into its field.
    void loadGame();
    /// The key of saved field `field`; empty for a field that is not saved.
    [[nodiscard]] std::string_view keyOf(const void* field) const;
    /// What the store holds under `key`; 0 / false when the key is absent.
    [[nodiscard]] int loadGameData_int(std::string_view key) const;
    [[nodiscard]] bool loadGameData_bool(std::string_view key) const;

  private:
    /// Mends the values loadGame read from `store` in place (save_ranges.cpp),
    /// logs each one mended with what the store held, and returns the fields
    /// that must be saved again.
    std::vector<WritableField> mendLoadedValues(const eng::SettingsStore& store);

    /// The key table with the fields writable: for loading, the first run and the setters only.
    [[nodiscard]] std::vector<WritableField> writableFields() const;
    /// The table entry of `field` (by its address), or null when it holds none.
    [[nodiscard]] const WritableField* entryOf(const void* field) const;

    bool sound_ = true;
    bool music_ = true;
    bool push_ = true;
    int g_n_ = 0;
    int j_n_ = 0;
    std::array<int, 24> cj_open_{};
    std::string name_ = "小柯";
    std::array<int, 30> lv_open_{1};
    std::array<int, 30> lv_play_{};
    std::array<int, 30> lv_star_{};
    std::array<int, 30> p_b_n_{};
    int m_v_l_ = 1;
    int m_v_ = 20;
    bool r0_o_ = false;
    bool r1_o_ = false;
    int r0_s_l_ = 1;
    int r1_s_l_ = 1;
    int do_bomb_num_ = 0;
    int do_fire_num_ = 0;
    int do_cross_num_ = 0;
    bool t0_c_ = false;
    bool t4_c_ = false;
    bool t7_c_ = false;
    bool t9_c_ = false;
    bool t12_c_ = false;
    int gift_num_ = 0;
    int gift_month_ = 0;
    int gift_day_ = 0;
    std::string lang_;

    mutable std::vector<WritableField> table_;  ///< the key table, made on first use
};

}  // namespace profile
