// The player profile against a real settings store in a temporary folder:
// first-run values, reading every key back after a restart, the mended
// first start, UTF-8 names and gold queued by the host.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <climits>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "data/skill_tables.h"
#include "engine/core/settings_store.h"
#include "harness/headless_session.h"
#include "host/host_bridge.h"
#include "profile/level_end.h"
#include "profile/saturating.h"
#include "profile/save_keys.h"
#include "profile/save_ranges.h"
#include "profile/zq_app.h"

namespace {

namespace fs = std::filesystem;

class ProfileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orchard-profile-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        reopen();
    }
    void TearDown() override {
        store().close();
        fs::remove_all(dir_);
    }
    /// Closes and opens the store file again, as a restart does.
    void reopen() {
        store().close();
        ASSERT_TRUE(store().open(dir_ / "profile.sqlite"));
    }
    static eng::SettingsStore& store() { return eng::SettingsStore::shared(); }
    static ZQ_App& app() { return *ZQ_App::share(); }
    /// What the title menu does every time it is built.
    static void startGame() {
        if (app().isHaveSaveFile())
            app().loadGame();
        else
            app().initGame();
    }
    [[nodiscard]] std::map<std::string, std::string> keys() const {
        const auto d = store().dump();
        return {d.begin(), d.end()};
    }

    fs::path dir_;
};

/// Runs `change` (setter calls) on the profile against a throwaway store in
/// `folder` and closes it: the profile in memory then holds values that the
/// store under test does not, so only loading can give that store's back.
void changeInMemoryOnly(const fs::path& folder, const std::function<void()>& change) {
    eng::SettingsStore& store = eng::SettingsStore::shared();
    store.close();
    ASSERT_TRUE(store.open(folder / "elsewhere.sqlite"));
    change();
    store.close();
}

/// Where each saved key lives in the profile, written out independently of the profile's own list.
struct KeyedFields {
    std::map<std::string, const int*> ints;
    std::map<std::string, const bool*> bools;
};

KeyedFields keyedFields(const profile::SavedProfile& a) {
    KeyedFields k;
    for (int i = 0; i < 24; ++i) k.ints["cj_open" + std::to_string(i)] = &a.cj_open()[i];
    for (int i = 0; i < 30; ++i) {
        k.ints["lv_open" + std::to_string(i)] = &a.lv_open()[i];
        k.ints["lv_play" + std::to_string(i)] = &a.lv_play()[i];
        k.ints["lv_star" + std::to_string(i)] = &a.lv_star()[i];
        k.ints["p_b_n" + std::to_string(i)] = &a.p_b_n()[i];
    }
    k.ints.insert({{"g_n", &a.g_n()},
                   {"j_n", &a.j_n()},
                   {"m_v_l", &a.m_v_l()},
                   {"m_v", &a.m_v()},
                   {"r0_s_l", &a.r0_s_l()},
                   {"r1_s_l", &a.r1_s_l()},
                   {"do_fire_num", &a.do_fire_num()},
                   {"do_cross_num", &a.do_cross_num()},
                   {"do_bomb_num", &a.do_bomb_num()},
                   {"gift_num", &a.gift_num()},
                   {"gift_month", &a.gift_month()},
                   {"gift_day", &a.gift_day()}});
    k.bools = {{"r0_o", &a.r0_o()},   {"r1_o", &a.r1_o()}, {"t0_c", &a.t0_c()},   {"t4_c", &a.t4_c()},
               {"t7_c", &a.t7_c()},   {"t9_c", &a.t9_c()}, {"t12_c", &a.t12_c()}, {"sound", &a.sound()},
               {"music", &a.music()}, {"push", &a.push()}};
    return k;
}

TEST_F(ProfileTest, FreshInstallWritesFirstRunValuesAndMarker) {
    startGame();

    EXPECT_EQ(app().lv_open()[0], 1);
    for (int i = 1; i < 30; ++i) EXPECT_EQ(app().lv_open()[i], 0) << "level " << i + 1;
    EXPECT_EQ(app().g_n(), 0);
    EXPECT_EQ(app().j_n(), 0);
    EXPECT_EQ(app().name(), "小柯");
    EXPECT_EQ(app().m_v_l(), 1);
    EXPECT_EQ(app().m_v(), 20);
    EXPECT_EQ(app().r0_s_l(), 1);
    EXPECT_EQ(app().r1_s_l(), 1);
    EXPECT_TRUE(app().sound());
    EXPECT_TRUE(app().music());
    EXPECT_TRUE(app().push());

    // Every saved field is in the store with its first-run value, plus the marker, and nothing else.
    const auto saved = keys();
    const KeyedFields fields = keyedFields(app());
    EXPECT_EQ(saved.size(), fields.ints.size() + fields.bools.size() + 2 /*name, lang*/ + 1 /*marker*/);
    // A new profile follows the system's language until the player picks one.
    EXPECT_EQ(app().lang(), "");
    EXPECT_EQ(store().getString("lang", "unset"), "");
    for (const auto& [key, field] : fields.ints) {
        ASSERT_TRUE(store().has(key)) << key;
        EXPECT_EQ(store().getInt(key, -1), *field) << key;
    }
    for (const auto& [key, field] : fields.bools) {
        ASSERT_TRUE(store().has(key)) << key;
        EXPECT_EQ(store().getBool(key, !*field), *field) << key;
    }
    EXPECT_EQ(store().getString("name"), "小柯");
    EXPECT_TRUE(store().getBool("isHaveSaveFileXml"));
    EXPECT_EQ(store().getInt("lv_open0"), 1);
    EXPECT_FALSE(store().has("cj_open24"));
}

TEST_F(ProfileTest, SecondStartReadsEveryKeyBack) {
    startGame();
    // Change every saved value the way the screens do, through its setter.
    const KeyedFields fields = keyedFields(app());
    // Each a sound value of its key (one outside its range is mended on load).
    int next = 2;
    for (const auto& [key, field] : fields.ints) {
        const auto range = profile::soundRange(key);
        app().set(*field, range ? std::clamp(next++, range->first, range->second) : next++);
        EXPECT_EQ(store().getInt(key, -1), *field) << key;
    }
    // The capacity is the magic level's.
    app().set(app().m_v(), data::temp_magic_value[data::skillIndex(app().m_v_l())]);
    for (const auto& [key, field] : fields.bools) {
        app().set(*field, !*field);
        EXPECT_EQ(store().getBool(key, !*field), *field) << key;
    }
    app().set(app().name(), "阿明");
    const auto savedBefore = keys();

    std::map<std::string, int> expectedInts;
    for (const auto& [key, field] : fields.ints) expectedInts[key] = *field;
    std::map<std::string, bool> expectedBools;
    for (const auto& [key, field] : fields.bools) expectedBools[key] = *field;

    // Scramble the profile so that only the store can give the values back.
    changeInMemoryOnly(dir_, [&] {
        for (const auto& [key, field] : fields.ints) app().set(*field, -1);
        for (const auto& [key, field] : fields.bools) app().set(*field, !*field);
        app().set(app().name(), "");
    });
    app().curLevel = 7;
    app().levelScore = 1234;
    reopen();

    startGame();

    for (const auto& [key, field] : fields.ints) EXPECT_EQ(*field, expectedInts[key]) << key;
    for (const auto& [key, field] : fields.bools) EXPECT_EQ(*field, expectedBools[key]) << key;
    EXPECT_EQ(app().name(), "阿明");
    // A profile of its own, with nothing in memory but the first-run values, reads the same.
    profile::SavedProfile restarted;
    ASSERT_TRUE(restarted.isHaveSaveFile());
    restarted.loadGame();
    const KeyedFields read = keyedFields(restarted);
    for (const auto& [key, field] : read.ints) EXPECT_EQ(*field, expectedInts[key]) << key;
    for (const auto& [key, field] : read.bools) EXPECT_EQ(*field, expectedBools[key]) << key;
    EXPECT_EQ(restarted.name(), "阿明");
    // Reloading writes nothing and leaves the values that live only in memory alone.
    EXPECT_EQ(keys(), savedBefore);
    EXPECT_EQ(app().curLevel, 7);
    EXPECT_EQ(app().levelScore, 1234);
}

TEST_F(ProfileTest, NoMarkerIsWrittenBeforeTheFirstRunValues) {
    // A first start that dies right after the save check leaves no marker
    // behind, so the next start runs the first start again.
    EXPECT_FALSE(app().isHaveSaveFile());
    EXPECT_FALSE(store().has("isHaveSaveFileXml"));
    reopen();
    EXPECT_FALSE(app().isHaveSaveFile());
}

TEST_F(ProfileTest, MarkerWithoutValuesStillOpensLevelOne) {
    // A store left by a first start that ended between the marker and the
    // first-run values; the gold was already credited by the host.
    store().setBool("isHaveSaveFileXml", true);
    store().setInt("g_n", 500);
    store().setInt("lv_star3", 2);
    changeInMemoryOnly(dir_, [] {
        app().set(app().lv_open()[0], 0);
        app().set(app().m_v(), 0);
        app().set(app().name(), "");
    });
    reopen();

    startGame();

    EXPECT_EQ(app().lv_open()[0], 1);
    EXPECT_EQ(app().m_v(), 20);
    EXPECT_EQ(app().m_v_l(), 1);
    EXPECT_EQ(app().name(), "小柯");
    EXPECT_TRUE(app().sound());
    // What was there is kept.
    EXPECT_EQ(app().g_n(), 500);
    EXPECT_EQ(app().lv_star()[3], 2);

    // The mended values are saved, so the store equals the profile from now on.
    reopen();
    EXPECT_EQ(store().getInt("lv_open0"), 1);
    EXPECT_EQ(store().getInt("m_v"), 20);
    EXPECT_EQ(store().getInt("g_n"), 500);
    EXPECT_TRUE(store().getBool("music"));
}

TEST_F(ProfileTest, NameSurvivesRestartByteForByte) {
    startGame();
    const std::string name = "小柯\xF0\x9F\x8D\x8E Zoë 李";  // CJK, an emoji outside the BMP, Latin-1
    app().set(app().name(), name);
    changeInMemoryOnly(dir_, [] { app().set(app().name(), "x"); });
    reopen();
    startGame();
    ASSERT_EQ(app().name().size(), name.size());
    EXPECT_EQ(app().name(), name);
}

TEST_F(ProfileTest, SingleValueLoadersReadAbsentKeysAsZeroAndFalse) {
    EXPECT_EQ(app().loadGameData_int("gift_num"), 0);
    EXPECT_FALSE(app().loadGameData_bool("t9_c"));
    app().set(app().gift_num(), 3);
    app().set(app().t9_c(), true);
    reopen();
    EXPECT_EQ(app().loadGameData_int("gift_num"), 3);
    EXPECT_TRUE(app().loadGameData_bool("t9_c"));
}

TEST_F(ProfileTest, QueuedHostGoldIsAddedAndSavedOnce) {
    startGame();
    app().set(app().g_n(), 40);
    orchard_native_addGold(150);
    orchard_native_addGold(25);

    app().applyQueuedGold();
    EXPECT_EQ(app().g_n(), 215);
    EXPECT_EQ(store().getInt("g_n"), 215);

    app().applyQueuedGold();  // nothing queued any more
    EXPECT_EQ(app().g_n(), 215);
    EXPECT_EQ(store().getInt("g_n"), 215);
}

TEST_F(ProfileTest, HostGoldNearTheLimitDoesNotWrapThePurse) {
    startGame();
    app().set(app().g_n(), INT_MAX - 10);
    orchard_native_addGold(100);
    app().applyQueuedGold();
    EXPECT_EQ(app().g_n(), INT_MAX);
    EXPECT_EQ(store().getInt("g_n"), INT_MAX);
}

namespace {
std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void putFileBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}
}  // namespace

// One damaged byte in the marker's name must not wipe the save: a store
// holding any of the game's keys is mended key by key, never started over.
TEST_F(ProfileTest, ADamagedMarkerNameKeepsTheProgress) {
    const std::string marker = "isHaveSaveFileXml";
    for (std::size_t at = 0; at < marker.size(); ++at) {
        for (const unsigned char bit : {0x01, 0x20, 0x80}) {
            SCOPED_TRACE("byte " + std::to_string(at) + " bit " + std::to_string(bit));
            store().close();
            for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
            reopen();
            startGame();
            app().set(app().g_n(), 777);
            app().set(app().lv_open()[3], 1);
            store().close();

            const fs::path file = dir_ / "profile.sqlite";
            std::string bytes = fileBytes(file);
            const auto found = bytes.find(marker);
            ASSERT_NE(found, std::string::npos);
            bytes[found + at] = static_cast<char>(bytes[found + at] ^ bit);
            putFileBytes(file, bytes);

            changeInMemoryOnly(dir_, [] {
                app().set(app().g_n(), 0);
                app().set(app().lv_open()[3], 0);
            });
            reopen();
            startGame();
            EXPECT_EQ(app().g_n(), 777);
            EXPECT_EQ(app().lv_open()[3], 1);
            EXPECT_EQ(app().lv_open()[0], 1);
            EXPECT_TRUE(store().getBool("isHaveSaveFileXml"));
            EXPECT_EQ(store().getInt("g_n"), 777);
        }
    }
}

// A store with none of the game's keys gets the first-run values, but what it
// held is first kept beside it.
TEST_F(ProfileTest, AStoreWithoutTheGamesKeysIsKeptBeforeTheFirstRun) {
    store().setInt("someone_elses_key", 5);
    reopen();
    EXPECT_FALSE(app().isHaveSaveFile());
    startGame();
    EXPECT_EQ(store().getInt("lv_open0"), 1);
    eng::SettingsStore kept;
    ASSERT_TRUE(kept.open(dir_ / "profile.sqlite.damaged-1"));
    EXPECT_EQ(kept.getInt("someone_elses_key"), 5);
    EXPECT_FALSE(kept.has("lv_open0"));
}

// Every saved field is set and saved through the key table: the setter finds
// the key by the field, so no caller spells one, and a field the table does
// not hold is saved under no key at all.
TEST_F(ProfileTest, EverySetterSavesItsFieldUnderItsOwnKey) {
    startGame();
    int n = 1000;
    for (const auto& f : profile::savedFields(app())) {
        SCOPED_TRACE(f.key);
        const auto before = store().dump().size();
        std::visit(
            [&](auto* field) {
                using T = std::remove_const_t<std::remove_pointer_t<decltype(field)>>;
                if constexpr (std::is_same_v<T, int>) {
                    app().set(*field, ++n);
                    EXPECT_EQ(*field, n);
                    EXPECT_EQ(store().getInt(f.key), n);
                } else if constexpr (std::is_same_v<T, bool>) {
                    const bool flipped = !*field;
                    app().set(*field, flipped);
                    EXPECT_EQ(*field, flipped);
                    EXPECT_EQ(store().getBool(f.key, !flipped), flipped);
                } else {
                    app().set(*field, "名" + std::to_string(++n));
                    EXPECT_EQ(store().getString(f.key), *field);
                }
            },
            f.field);
        EXPECT_EQ(store().dump().size(), before) << "a key of its own, never a new one";
        EXPECT_EQ(app().keyOf(std::visit([](auto* p) -> const void* { return p; }, f.field)), f.key);
    }
    // Fields that live only while the program runs have no key.
    const auto before = store().dump();
    app().levelScore = 76;
    app().curLevel = 3;
    app().set(app().levelScore, 77);
    app().setTogether({{app().curLevel, 4}, {app().g_n(), 66}});
    EXPECT_EQ(app().levelScore, 76) << "changed by no setter";
    EXPECT_EQ(app().curLevel, 3) << "changed by no setter";
    EXPECT_EQ(app().keyOf(&app().levelScore), "");
    EXPECT_EQ(store().dump().size(), before.size());
    EXPECT_EQ(app().g_n(), 66) << "the saved fields of the list are set all the same";
    EXPECT_EQ(store().getInt("g_n"), 66) << "and saved";
}

// The level end is handed this play's stars: the record is read from the
// profile, never from a value saved to be read back, and only ever raised.
TEST_F(ProfileTest, ALevelEndKeepsTheBetterOfThisPlayAndTheRecord) {
    struct Case {
        int record;
        int stars;  ///< this play's; 0 for a loss
        int best;
        bool won;
    };
    const Case cases[] = {{0, 2, 2, true}, {3, 1, 3, true}, {1, 3, 3, true}, {2, 0, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("record " + std::to_string(c.record) + ", this play " + std::to_string(c.stars));
        startGame();
        store().setInt("lv_star4", c.record);
        store().setInt("lv_play4", c.record > 0 ? 1 : 0);
        app().loadGame();
        app().levelScore = 900;
        const profile::LevelEnd end = profile::settleLevelEnd(app(), 5, c.stars);
        EXPECT_EQ(end.won, c.won);
        EXPECT_EQ(end.stars, c.won ? c.stars : 0);
        EXPECT_EQ(end.bestStars, c.best);
        EXPECT_EQ(app().lv_star()[4], c.best);
        EXPECT_EQ(store().getInt("lv_star4"), c.best);
        EXPECT_EQ(store().getInt("lv_play4"), c.won || c.record > 0 ? 1 : 0);
    }
}

// The all-time counters and the purse stop at the top of int.
TEST_F(ProfileTest, CountersAndRewardsSaturate) {
    startGame();
    app().set(app().g_n(), INT_MAX - 3);
    app().set(app().j_n(), INT_MAX - 1);
    app().curLevel = 1;
    app().levelScore = 1000;
    const profile::LevelEnd end = profile::settleLevelEnd(app(), 1, 3);
    EXPECT_EQ(end.gold, 10);
    EXPECT_EQ(app().g_n(), INT_MAX);
    EXPECT_EQ(app().j_n(), INT_MAX);
    EXPECT_EQ(store().getInt("g_n"), INT_MAX);
    EXPECT_EQ(store().getInt("j_n"), INT_MAX);
    EXPECT_EQ(profile::saturatingAdd(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(profile::saturatingAdd(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(profile::saturatingAdd(41, 1), 42);
}

/// The whole game: the title menu decides between a new and a saved profile,
/// and the shell hands the host's gold to the profile every frame.
class ProfileSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orchard-session-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    [[nodiscard]] harness::SessionOptions options() const {
        harness::SessionOptions o;
        o.saveDir = dir_;
        return o;
    }

    fs::path dir_;
};

TEST_F(ProfileSessionTest, FirstStartWritesTheProfileAndTheNextReadsItBack) {
    {
        harness::HeadlessSession first(options());
        ASSERT_TRUE(first.booted());
        first.advanceFrames(2);
        EXPECT_TRUE(first.logged("............initGame............"));
        EXPECT_TRUE(first.store().getBool("isHaveSaveFileXml"));
        EXPECT_EQ(first.store().getInt("lv_open0"), 1);
        EXPECT_EQ(first.profile().name(), "小柯");

        // Gold from the host's native entry reaches the profile on the next frame.
        orchard_native_addGold(120);
        first.advanceFrames(1);
        EXPECT_EQ(first.profile().g_n(), 120);
        EXPECT_EQ(first.store().getInt("g_n"), 120);

        first.profile().set(first.profile().lv_star()[2], 3);
    }
    changeInMemoryOnly(dir_, [] {
        ZQ_App::share()->set(ZQ_App::share()->g_n(), 0);
        ZQ_App::share()->set(ZQ_App::share()->lv_star()[2], 0);
    });

    harness::HeadlessSession second(options());
    ASSERT_TRUE(second.booted());
    second.advanceFrames(2);
    EXPECT_TRUE(second.logged("............loadGame............"));
    EXPECT_FALSE(second.logged("............initGame............"));
    EXPECT_EQ(second.profile().g_n(), 120);
    EXPECT_EQ(second.profile().lv_star()[2], 3);
    EXPECT_EQ(second.profile().lv_open()[0], 1);
}

}  // namespace
