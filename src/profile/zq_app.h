#pragma once
// The player profile: everything the player owns, and the level being played
// (profile::LevelInPlay, never saved). Every saved field lives in the
// settings store under the key of the same name and is written the moment it
// changes, through set() and the one key table (the store commits a step's
// writes together when the step ends). Where a screen came from is no state
// of the profile's: screens are told by the id they are opened with.
//
// A plain class: the phone engine kept it on its reference-counted base, but
// here it is a process-wide singleton that is never freed, so no base is
// needed.

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "profile/level_in_play.h"

class ZQ_App : public profile::LevelInPlay {
  public:
    // ---- what the player owns, in the order the game has always declared it
    bool sound = true;               ///< sound effects on ("sound")
    bool music = true;               ///< background music on ("music")
    bool push = true;                ///< push notifications wanted ("push")
    int levelCount = 30;             ///< number of levels
    int levelPassCount = 0;          ///< levels won at least once (recounted by the hub)
    int cjCount = 24;                ///< number of achievements
    int cjOpenCount = 0;             ///< unlocked achievements (recounted by the hub and make_cj)
    int g_n = 0;                     ///< gold ("g_n")
    int j_n = 0;                     ///< medals ("j_n")
    std::array<int, 24> cj_open{};   ///< achievement k unlocked ("cj_open%d")
    std::string name = "小柯";       ///< the player's name, UTF-8 ("name")
    std::array<int, 30> lv_open{1};  ///< level i+1 open ("lv_open%d")
    std::array<int, 30> lv_play{};   ///< level i+1 won at least once ("lv_play%d")
    std::array<int, 30> lv_star{};   ///< best stars of level i+1, 0..3 ("lv_star%d")
    std::array<int, 30> p_b_n{};     ///< best score of level i+1 ("p_b_n%d")
    int m_v_l = 1;                   ///< magic level 1..6 ("m_v_l")
    int m_v = 20;                    ///< magic capacity ("m_v")
    bool r0_o = false;               ///< first advisor (狼牙) hired ("r0_o")
    bool r1_o = false;               ///< second advisor (雪晴) hired ("r1_o")
    int r0_s_l = 1;                  ///< first advisor's skill level 1..6 ("r0_s_l")
    int r1_s_l = 1;                  ///< second advisor's skill level 1..6 ("r1_s_l")
    int do_bomb_num = 0;             ///< bombs set off, all time ("do_bomb_num")
    int do_fire_num = 0;             ///< fires set off, all time ("do_fire_num")
    int do_cross_num = 0;            ///< crosses set off, all time ("do_cross_num")
    bool t0_c = false;               ///< tutorial flags ("t0_c" … "t12_c")
    bool t4_c = false;
    bool t7_c = false;
    bool t9_c = false;
    bool t12_c = false;
    int gift_num = 0;    ///< daily gift counter ("gift_num")
    int gift_month = 0;  ///< month of the last daily gift ("gift_month")
    int gift_day = 0;    ///< day of the last daily gift ("gift_day")
    std::string lang;    ///< the language the player chose, "zh" or "en"; empty: the system's ("lang")

    /// The profile, created on first use and kept until the process ends.
    static ZQ_App* share();

    ZQ_App(const ZQ_App&) = delete;
    ZQ_App& operator=(const ZQ_App&) = delete;

    // ---- the save store ----------------------------------------------------
    /// True when a save exists: the marker, or any of the game's keys (a save
    /// whose marker was damaged is mended by loadGame, never started over).
    bool isHaveSaveFile();
    /// Gives every saved field its first-run value and saves them all.
    void initGame();
    /// Reads every saved key into its field.
    void loadGame();
    /// Store one value under `key` and flush; the field is the caller's to change.
    /// Inside a step the value is committed with the step's other writes.
    void saveGameData_int(std::string_view key, int value);
    void saveGameData_bool(std::string_view key, bool value);
    void saveGameData_str(std::string_view key, std::string_view text);
    /// Several integer keys in one commit: after a crash the store holds all of them or none.
    void saveGameData_ints(std::initializer_list<std::pair<std::string_view, int>> values);
    /// Gives saved field `field` (one of this profile's) `value` and saves it
    /// under its key from the key table: no caller spells a key.
    void set(int& field, int value);
    void set(bool& field, bool value);
    void set(std::string& field, std::string value);
    /// Saves saved fields already changed, under their keys, in one commit:
    /// after a crash the store holds all of them or none.
    void saveTogether(std::initializer_list<const int*> fields);
    /// The key of saved field `field`; empty for a field that is not saved.
    [[nodiscard]] std::string_view keyOf(const void* field);

    /// 0 / false when the key is absent.
    [[nodiscard]] int loadGameData_int(std::string_view key) const;
    [[nodiscard]] bool loadGameData_bool(std::string_view key) const;

    /// A play's stars on its level (level 0: none), as the achievement check counts them.
    struct ThisPlay {
        int level = 0;
        int stars = 0;
    };
    /// The achievement check for the group of index `kind` (0..23): unlocks
    /// every achievement of that group the counters allow, rewrites every set
    /// flag and recounts cjOpenCount. True when this call unlocked any. The
    /// three-star count takes `play`'s level with this play's stars, not its
    /// record: a worse replay of a three-star level counts one fewer.
    bool make_cj(int kind, ThisPlay play);
    bool make_cj(int kind) { return make_cj(kind, ThisPlay{0, 0}); }

    /// Adds the gold the host queued through its native entry and saves "g_n".
    /// Called every frame on the engine thread.
    void applyQueuedGold();

  private:
    ZQ_App() = default;

    /// The key of a saved field, found in the key table by the field's address.
    struct FieldKey {
        const void* field;
        std::string key;
    };
    std::vector<FieldKey> keys_;  ///< made on first use
};
