// The achievement check as the level end runs it: make_cj(0..23) in order on
// a profile saved in a real store.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/settings_store.h"
#include "harness/profile_setup.h"
#include "profile/zq_app.h"

namespace {

namespace fs = std::filesystem;

// Runs each test on a profile store in a temporary folder of its own. The store and the profile
// are reached through shared accessors, so SetUp opens the new store before it calls initGame, and
// the tests then go through levelEnd.
class AchievementsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable string;
        // afterwards it holds the name of the folder that was made.
        std::string pattern = (fs::temp_directory_path() / "orchard-cj-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        ASSERT_TRUE(store().open(dir_ / "profile.sqlite"));
        app().initGame();
    }
    void TearDown() override {
        // The store is closed first so that its file is no longer in use when the folder is
        // deleted.
        store().close();
        fs::remove_all(dir_);
    }
    static eng::SettingsStore& store() { return eng::SettingsStore::shared(); }
    static ZQ_App& app() { return *ZQ_App::share(); }
    // Copied into a map so that the keys come out in string order, which the comparison of changed
    // keys relies on.
    static std::map<std::string, std::string> keys() {
        const auto d = store().dump();
        return {d.begin(), d.end()};
    }

    /// The level end's check: make_cj(k) for k = 0..23, with the count and the
    /// saved flags checked after every call. Returns the 24 results.
    static std::vector<bool> levelEnd() {
        std::vector<bool> results;
        for (int k = 0; k < 24; ++k) {
            results.push_back(app().make_cj(k));
            // Counted afresh from the flags, so cjOpenCount must agree with them even after a call
            // that sets several at once.
            const int set = static_cast<int>(std::count(app().cj_open().begin(), app().cj_open().end(), 1));
            EXPECT_EQ(app().cjOpenCount, set) << "after make_cj(" << k << ")";
            for (int f = 0; f < 24; ++f) {
                // The default of -1 matches neither 0 nor 1, so a flag missing from the store
                // fails here instead of passing as locked.
                EXPECT_EQ(store().getInt("cj_open" + std::to_string(f), -1), app().cj_open()[f]) << f;
            }
        }
        return results;
    }
    /// Indexes whose flag is set.
    static std::vector<int> unlocked() {
        std::vector<int> out;
        for (int k = 0; k < 24; ++k)
            if (app().cj_open()[k] == 1) out.push_back(k);
        return out;
    }
    /// Indexes whose call returned true.
    static std::vector<int> trueCalls(const std::vector<bool>& results) {
        // This can be shorter than unlocked(): one call may set several flags, and the later calls
        // for those flags then return false.
        std::vector<int> out;
        for (int k = 0; k < 24; ++k)
            if (results[k]) out.push_back(k);
        return out;
    }

    fs::path dir_;
};

TEST_F(AchievementsTest, ThirdThreeStarLevelUnlocksOnlyTheFirstStep) {
    app().set(app().lv_star()[0], 3);
    app().set(app().lv_star()[4], 3);
    // Two levels with three stars and one with two are still one short of the first step.
    app().set(app().lv_star()[5], 2);
    EXPECT_TRUE(trueCalls(levelEnd()).empty());
    EXPECT_TRUE(unlocked().empty());

    // The third three-star level is far from the others, which shows that the levels are counted
    // wherever they lie.
    app().set(app().lv_star()[29], 3);
    const auto results = levelEnd();
    EXPECT_EQ(trueCalls(results), std::vector<int>{0});
    EXPECT_EQ(unlocked(), std::vector<int>{0});
}

TEST_F(AchievementsTest, ThreeStarStepsFollowTheCount) {
    harness::setEach(app(), app().lv_star(), 3);
    // The call for 0 sets flags 0 to 4 together, so the calls for 1 to 4 find nothing new and
    // return false. Flag 5 stays unset because it depends on the advisors, not on stars.
    EXPECT_EQ(trueCalls(levelEnd()), std::vector<int>{0});
    EXPECT_EQ(unlocked(), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(AchievementsTest, OneGroupCallUnlocksEveryStepTheCounterReached) {
    app().set(app().do_bomb_num(), 65);  // from 25 during the last level
    const auto results = levelEnd();
    // Call 6 sets 6, 7 and 8 at once, as 65 reaches three steps; calls 7 and 8 return false
    // because their flags are already set, 9 to 11 because their steps are not reached.
    EXPECT_TRUE(results[6]);
    for (int k = 7; k <= 11; ++k) EXPECT_FALSE(results[k]) << k;
    EXPECT_EQ(unlocked(), (std::vector<int>{6, 7, 8}));
    EXPECT_EQ(app().cjOpenCount, 3);
}

struct CounterCase {
    const char* key;  ///< the counter's save key
    int value;
    std::vector<int> expected;
};

// GoogleTest finds this by its name and uses it to show the case in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const CounterCase& c, std::ostream* out) {
    *out << c.key << " = " << c.value;
}

class CounterGroups : public AchievementsTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(CounterGroups, ThresholdsAreInclusive) {
    const CounterCase& c = GetParam();
    // The counter is known here only by its save key, so the value goes into the store and
    // loadGame brings it into the profile.
    store().setInt(c.key, c.value);
    app().loadGame();
    levelEnd();
    EXPECT_EQ(unlocked(), c.expected);
}

// Values of 9 and 10 bracket the first bomb step. 29 fires reach only flag 12, while
// FlagsAreNeverTakenBack gets 13 as well with 35. The largest bomb and cross values fill their
// groups of six.
INSTANTIATE_TEST_SUITE_P(Specials, CounterGroups,
                         ::testing::Values(CounterCase{"do_bomb_num", 9, {}},
                                           CounterCase{"do_bomb_num", 10, {6}},
                                           CounterCase{"do_bomb_num", 200, {6, 7, 8, 9, 10, 11}},
                                           CounterCase{"do_fire_num", 29, {12}},
                                           CounterCase{"do_fire_num", 150, {12, 13, 14, 15, 16}},
                                           CounterCase{"do_cross_num", 60, {18, 19, 20}},
                                           CounterCase{"do_cross_num", 1000, {18, 19, 20, 21, 22, 23}}),
                         [](const auto& info) {
                             // Gives names such as do_bomb_num_9. GoogleTest accepts only letters,
                             // digits and underscores here, and each name must be unique, so no
                             // key and value pair may appear twice.
                             return std::string(info.param.key) + "_" + std::to_string(info.param.value);
                         });

TEST_F(AchievementsTest, BothAdvisorsUnlockAtTheNextLevelEnd) {
    app().set(app().r0_o(), true);
    // One advisor alone is not enough for flag 5.
    EXPECT_FALSE(levelEnd()[5]);
    app().set(app().r1_o(), true);
    const auto results = levelEnd();
    EXPECT_EQ(trueCalls(results), std::vector<int>{5});
    EXPECT_EQ(unlocked(), std::vector<int>{5});
    EXPECT_FALSE(app().make_cj(5));  // once only
}

TEST_F(AchievementsTest, FlagsAreNeverTakenBack) {
    app().set(app().do_fire_num(), 35);
    levelEnd();
    ASSERT_EQ(unlocked(), (std::vector<int>{12, 13}));
    // The counter falls below both steps, yet flags 12 and 13 must stay set in the profile and the
    // store.
    app().set(app().do_fire_num(), 0);
    EXPECT_TRUE(trueCalls(levelEnd()).empty());
    EXPECT_EQ(unlocked(), (std::vector<int>{12, 13}));
    EXPECT_EQ(store().getInt("cj_open13"), 1);
}

TEST_F(AchievementsTest, OnlyTheTwentyFourFlagKeysAreWritten) {
    harness::setEach(app(), app().lv_star(), 3);
    app().set(app().r0_o(), true);
    app().set(app().r1_o(), true);
    for (const int* count : {&app().do_bomb_num(), &app().do_fire_num(), &app().do_cross_num()})
        app().set(*count, 500);
    // Taken after the stars, advisors and counters are set, so that only what the checks write
    // shows up as a difference.
    const auto before = keys();

    levelEnd();
    // Indexes just outside 0..23 are refused. Both calls come before the second snapshot, so a key
    // they wrote would show up there.
    EXPECT_FALSE(app().make_cj(24));
    EXPECT_FALSE(app().make_cj(-1));

    const auto after = keys();
    std::vector<std::string> changed;
    for (const auto& [key, value] : after) {
        const auto old = before.find(key);
        if (old == before.end() || old->second != value) changed.push_back(key);
    }
    std::vector<std::string> flags;
    for (int k = 0; k < 24; ++k) flags.push_back("cj_open" + std::to_string(k));
    // Sorted as strings, cj_open10 comes before cj_open2, the same order in which the map yields
    // the changed keys.
    std::sort(flags.begin(), flags.end());
    EXPECT_EQ(changed, flags);
    // Equal sizes mean the flag keys were in the store before the check, which changes their
    // values and adds no keys.
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(app().cjOpenCount, 24);
}

// Each flag is saved once, by the level end that sets it; the later level
// ends leave it alone, so a check with every achievement unlocked writes nothing.
TEST_F(AchievementsTest, EachFlagIsSavedOnceByTheLevelEndThatSetsIt) {
    int sets = 0;
    // The observer holds a reference to the local count, so it has to be removed before the test
    // returns.
    store().setWriteObserver([&sets](eng::SettingsStore::WriteEvent event) {
        if (event == eng::SettingsStore::WriteEvent::Set) ++sets;
    });
    struct Step {
        int fires;
        int threeStarLevels;
        int newFlags;
    };
    const Step steps[] = {
        {0, 0, 0},     // nothing reached: nothing written
        {35, 0, 2},    // two fire flags
        {35, 0, 0},    // the same counters again
        {200, 5, 6},   // the other four fire flags and two three-star ones
        {200, 30, 3},  // the other three-star flags
        {200, 30, 0},
    };
    for (const Step& step : steps) {
        app().set(app().do_fire_num(), step.fires);
        for (int i = 0; i < step.threeStarLevels; ++i)
            app().set(app().lv_star()[static_cast<std::size_t>(i)], 3);
        // Reset after the profile is changed, so that only the writes of levelEnd are counted.
        sets = 0;
        levelEnd();
        EXPECT_EQ(sets, step.newFlags)
            << "fires " << step.fires << ", three-star levels " << step.threeStarLevels;
    }
    store().setWriteObserver({});
    // The steps add 2 + 6 + 3 flags: six for fires and five for three-star levels.
    EXPECT_EQ(app().cjOpenCount, 11);
}

}  // namespace
