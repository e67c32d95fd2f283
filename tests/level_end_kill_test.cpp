// A kill at any write of a play leaves a profile the game can go on from: a
// first start whole or not begun, the level end whole or not at all (never
// medals without the level marked won, nor a won level without its stars),
// counters within the play's reach, and no damaged file. The next win after
// a kill pays the medals once.
//
// ORCHARD_KILL_PLAYS=N plays N levels of the table below, round and round,
// each killed at every write it makes (bench/kill_run does so); without it two
// levels are killed at every write of their last steps (the level end) and at
// every 23rd write before.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>

#include "support/kill_run.h"

namespace fs = std::filesystem;

namespace {

class LevelEndKillTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orchard-kill-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    [[nodiscard]] fs::path profile() const { return dir_ / "profile"; }

    fs::path dir_;
};

int playsAsked() {
    const char* wanted = std::getenv("ORCHARD_KILL_PLAYS");
    return wanted != nullptr ? std::atoi(wanted) : 0;
}

TEST_F(LevelEndKillTest, AKillAtAnyWriteLeavesAConsistentProfile) {
    // Levels with specials enough to set off the counters and their achievements.
    const killrun::Play plays[] = {{2, 4}, {5, 1}, {8, 3}, {12, 2}, {25, 6}, {3, 9}, {30, 5}, {17, 8}};
    long kills = 0, timedKills = 0, inconsistent = 0, damaged = 0;
    std::mt19937 random(20271);
    const bool everyWrite = playsAsked() > 0;
    const int wanted = everyWrite ? playsAsked() : 2;
    constexpr long kLevelEndWrites = 60;  // the level end and the result sequence, with room to spare
    constexpr long kStride = 23;
    for (int p = 0; p < wanted; ++p) {
        killrun::Play play = plays[p % std::size(plays)];
        play.seed += p / static_cast<long>(std::size(plays)) * 100;
        SCOPED_TRACE("level " + std::to_string(play.level) + " seed " + std::to_string(play.seed));

        // The play without a kill: how many writes it makes and what it leaves.
        fs::remove_all(profile());
        const killrun::Outcome whole = killrun::playInChild(profile(), play, 0);
        ASSERT_TRUE(whole.finished);
        ASSERT_GT(whole.writes, 0);
        const killrun::Reading after = killrun::readProfile(profile());
        ASSERT_FALSE(after.damaged);
        ASSERT_EQ(after.keys.at("lv_play" + std::to_string(play.level - 1)), "1")
            << "the table needs won levels";

        // Kills at any moment of the play, inside a write or a commit too.
        const int timed = everyWrite ? 100 : 10;
        for (int t = 0; t < timed; ++t) {
            fs::remove_all(profile());
            const double when = std::uniform_real_distribution<double>(0.0, whole.seconds)(random);
            const killrun::Outcome cut = killrun::playInChild(profile(), play, 0, when);
            if (!cut.killed) continue;  // it finished first
            ++kills;
            ++timedKills;
            const killrun::Reading left = killrun::readProfile(profile());
            if (left.damaged) ++damaged;
            const std::string why = killrun::inconsistency(left.keys, after.keys, play);
            if (!why.empty()) ++inconsistent;
            EXPECT_FALSE(left.damaged) << "killed after " << when << " s";
            EXPECT_EQ(why, "") << "killed after " << when << " s";
        }

        for (long at = 1; at <= whole.writes; ++at) {
            if (!everyWrite && at % kStride != 1 && at < whole.writes - kLevelEndWrites) continue;
            fs::remove_all(profile());
            const killrun::Outcome cut = killrun::playInChild(profile(), play, at);
            ASSERT_TRUE(cut.killed) << "write " << at << " of " << whole.writes;
            ++kills;
            const killrun::Reading left = killrun::readProfile(profile());
            if (left.damaged) ++damaged;
            const std::string why = killrun::inconsistency(left.keys, after.keys, play);
            if (!why.empty()) ++inconsistent;
            EXPECT_FALSE(left.damaged) << "killed at write " << at;
            EXPECT_EQ(why, "") << "killed at write " << at;

            // Played again to its end, the level has paid its medals once.
            if (at % 7 == 1 || at == whole.writes) {
                ASSERT_TRUE(killrun::playInChild(profile(), play, 0).finished);
                const killrun::Reading again = killrun::readProfile(profile());
                EXPECT_EQ(again.keys.at("j_n"), after.keys.at("j_n")) << "killed at write " << at;
                EXPECT_EQ(again.keys.at("lv_star" + std::to_string(play.level - 1)),
                          after.keys.at("lv_star" + std::to_string(play.level - 1)));
            }
        }
    }
    std::printf(
        "kill run: %d plays, %ld kills at chosen writes and %ld at random times, %ld inconsistent "
        "profiles, %ld damaged files\n",
        wanted, kills - timedKills, timedKills, inconsistent, damaged);
}

}  // namespace
