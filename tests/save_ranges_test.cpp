// Every saved value has its range: one outside it (a damaged or edited store)
// is mended on load to the nearest sound value, written back and logged, and
// a won level always leaves the next one open. A win's medals are paid once
// whatever text its record holds.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ending_fixture.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "profile/save_ranges.h"
#include "profile/zq_app.h"

namespace {

namespace fs = std::filesystem;

// The same shared store that ZQ_App loads from, so a value set through it here is what the next
// load meets.
eng::SettingsStore& store() {
    return eng::SettingsStore::shared();
}

// The store and ZQ_App are process-wide singletons and outlive each test. Only the folder is new
// per test; a known profile comes from loadAfter.
class SaveRangesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orchard-ranges-XXXXXX").string();
        // mkdtemp writes the folder's real name over the X's in place, so it needs this writable
        // string, and dir_ is set only once it has succeeded.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // Closed first, so that the database is not still open when its folder is removed.
        store().close();
        fs::remove_all(dir_);
    }
    /// A first run, then `damage` done to the store, then a restart's load.
    void loadAfter(const std::function<void()>& damage) {
        store().close();
        fs::remove_all(dir_ / "profile.sqlite");
        // SQLite's write-ahead log belongs to the database just removed; the new file of the same
        // name must not start beside it.
        fs::remove_all(dir_ / "profile.sqlite-wal");
        ASSERT_TRUE(store().open(dir_ / "profile.sqlite"));
        // Saves the first-run values, so the damage lands in an otherwise complete profile.
        ZQ_App::share()->initGame();
        damage();
        store().close();
        ASSERT_TRUE(store().open(dir_ / "profile.sqlite"));
        // Cleared just before the load, so logged() sees only what this load mended.
        eng::LogCapture::shared().clear();
        ASSERT_TRUE(ZQ_App::share()->isHaveSaveFile());
        ZQ_App::share()->loadGame();
    }
    // The closing quote is part of the search: "lv_play2" does not match a line about "lv_play29".
    static bool logged(const std::string& key) {
        for (const auto& line : eng::LogCapture::shared().lines())
            if (line.find("\"" + key + "\" held") != std::string::npos) return true;
        return false;
    }

    fs::path dir_;
};

TEST_F(SaveRangesTest, AValueOutsideItsRangeIsMendedToTheNearestSoundOneAndSavedBack) {
    ZQ_App& app = *ZQ_App::share();
    const std::string tenMegabytes(10 * 1024 * 1024, 'n');
    struct Case {
        const char* key;
        std::function<void()> store;
        // Called after the load, since the value does not exist yet when the table is built.
        std::function<int()> field;  // the loaded field, as a number (a name: its length)
        int mended;
        const char* saved;  // the key's stored text afterwards
    };
    // Numbers go to the nearer end of their range: 99 stars become 3, -100 plays become 0. The low
    // end can differ within one array: lv_open0 goes to 1, as the first level is never locked, but
    // lv_open7 to 0. Text is read as far as it is a number, so "12x" gives 12 and "lots" gives 0.
    // An unreadable flag takes a value of its own key: music true, t0_c false. The name's explicit
    // length, 11, keeps the zero byte in the string; the load cuts there, leaving two characters
    // of three bytes each.
    const Case cases[] = {
        {"lv_star3", [] { store().setInt("lv_star3", 99); }, [&] { return app.lv_star()[3]; }, 3, "3"},
        {"lv_play2", [] { store().setInt("lv_play2", -100); }, [&] { return app.lv_play()[2]; }, 0, "0"},
        {"lv_open0", [] { store().setInt("lv_open0", -1); }, [&] { return app.lv_open()[0]; }, 1, "1"},
        {"lv_open7", [] { store().setInt("lv_open7", -1); }, [&] { return app.lv_open()[7]; }, 0, "0"},
        {"lv_play0", [] { store().setString("lv_play0", " 5"); }, [&] { return app.lv_play()[0]; }, 1, "1"},
        {"p_b_n4", [] { store().setString("p_b_n4", "12x"); }, [&] { return app.p_b_n()[4]; }, 12, "12"},
        {"g_n", [] { store().setInt("g_n", -5); }, [&] { return app.g_n(); }, 0, "0"},
        {"j_n", [] { store().setString("j_n", "lots"); }, [&] { return app.j_n(); }, 0, "0"},
        {"r0_s_l", [] { store().setInt("r0_s_l", -100); }, [&] { return app.r0_s_l(); }, 1, "1"},
        {"m_v_l", [] { store().setInt("m_v_l", 9); }, [&] { return app.m_v_l(); }, 6, "6"},
        {"gift_num", [] { store().setInt("gift_num", 7); }, [&] { return app.gift_num(); }, 3, "3"},
        {"gift_month", [] { store().setInt("gift_month", 13); }, [&] { return app.gift_month(); }, 12, "12"},
        {"do_bomb_num", [] { store().setInt("do_bomb_num", INT_MIN); }, [&] { return app.do_bomb_num(); }, 0,
         "0"},
        {"cj_open5", [] { store().setInt("cj_open5", 2); }, [&] { return app.cj_open()[5]; }, 1, "1"},
        {"sound", [] { store().setString("sound", "off"); }, [&] { return int{app.sound()}; }, 0, "false"},
        {"t0_c", [] { store().setString("t0_c", "junk"); }, [&] { return int{app.t0_c()}; }, 0, "false"},
        {"music", [] { store().setString("music", "junk"); }, [&] { return int{app.music()}; }, 1, "true"},
        {"name", [] { store().setString("name", std::string("小柯\0tail", 11)); },
         [&] { return static_cast<int>(app.name().size()); }, 6, "小柯"},
        {"name", [&] { store().setString("name", tenMegabytes); },
         [&] { return static_cast<int>(app.name().size()); }, static_cast<int>(profile::kNameMaxBytes),
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        loadAfter(c.store);
        EXPECT_EQ(c.field(), c.mended);
        EXPECT_TRUE(logged(c.key));
        // A null marks the name too long to spell out; its letters are single bytes, so the cut
        // falls exactly on the limit.
        if (c.saved != nullptr)
            EXPECT_EQ(store().getString(c.key), c.saved);
        else
            EXPECT_EQ(store().getString(c.key).size(), profile::kNameMaxBytes);
    }
}

TEST_F(SaveRangesTest, AWonLevelLeavesTheNextOpenAndTheCapacityFollowsTheMagicLevel) {
    ZQ_App& app = *ZQ_App::share();
    struct Case {
        const char* what;
        std::function<void()> store;
        std::vector<std::pair<std::string, std::string>> saved;
    };
    // Repairs build on each other: two stars on level 6 imply it was won, which in turn opens
    // level 7. A win without stars keeps its 0, and level 29, having no next level, only has
    // itself opened.
    const Case cases[] = {
        {"won, the next level locked",
         [] { store().setInt("lv_play4", 1); },
         {{"lv_open5", "1"}, {"lv_star4", "0"}, {"lv_open4", "1"}}},
        {"stars without the won flag",
         [] { store().setInt("lv_star6", 2); },
         {{"lv_play6", "1"}, {"lv_open7", "1"}, {"lv_star6", "2"}}},
        {"the last level won", [] { store().setInt("lv_play29", 1); }, {{"lv_open29", "1"}}},
        {"a capacity of another level",
         [] {
             // The capacity is not clamped but replaced by the one for the stored level: 999 at
             // level 2 becomes 30.
             store().setInt("m_v_l", 2);
             store().setInt("m_v", 999);
         },
         {{"m_v", "30"}, {"m_v_l", "2"}}},
        {"a sound profile", [] {}, {{"lv_open1", "0"}, {"m_v", "20"}}},
    };
    // The sound profile must stay the last case: the checks after the loop read the log and the
    // fields its load left behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loadAfter(c.store);
        for (const auto& [key, text] : c.saved) EXPECT_EQ(store().getString(key), text) << key;
    }
    // Nothing sound is ever touched or logged.
    EXPECT_FALSE(eng::LogCapture::shared().contains("held"));
    for (const auto& line : eng::LogCapture::shared().lines())
        EXPECT_EQ(line.find("held"), std::string::npos);
    EXPECT_EQ(app.lv_open()[1], 0);
}

class RecordTextTest : public EndingTest {};

// A won level's record may come back as text (" 5", "1.0"): the next win of
// it is no first win, and pays no medals again.
TEST_F(RecordTextTest, AWinIsPaidItsMedalsOnceWhateverTheRecordsText) {
    // Each text reads as 1 or more without being exactly "1".
    for (const char* record : {" 5", "1.0", "+1", "1 "}) {
        SCOPED_TRACE(std::string("lv_play1 = '") + record + "'");
        harness::SessionOptions options;
        // The hash gives each text a folder name free of spaces and signs.
        options.saveDir = saveFolder() / ("record-" + std::to_string(std::hash<std::string>{}(record)));
        restart(options);
        session().store().setString("lv_play1", record);
        session().store().setInt("lv_star1", 2);
        session().store().setInt("j_n", 2);
        // The same folder again, so this start loads the record altered above.
        restart(options);
        skipTutorials();
        // Levels count from 1 here but from 0 in the keys, so level 2 is lv_play1.
        startLevel(2);
        finishWithScore(5000);
        EXPECT_EQ(profile().j_n(), 2);
        EXPECT_EQ(savedInt("j_n"), 2);
        // The stars rise from 2 to 3, which shows the win was recorded and the unchanged medals
        // are not just a win that went unnoticed.
        EXPECT_EQ(savedInt("lv_star1"), 3);
        EXPECT_EQ(savedInt("lv_open2"), 1);
    }
}

}  // namespace
