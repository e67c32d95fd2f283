// A level end whose commit fails is not lost: what the game holds is written
// again with the next commit that can be made, so a failed first win never
// locks the next level nor keeps its medals, however many levels the same
// session plays afterwards.

#include <cstdio>
#include <filesystem>
#include <numeric>
#include <string>

#include "crashing_vfs.h"
#include "ending_fixture.h"
#include "harness/profile_setup.h"

namespace {

class LevelEndWriteFailureTest : public EndingTest {
  protected:
    void TearDown() override {
        crashing_vfs::uninstall();
        EndingTest::TearDown();
    }

    /// Readies the running session's profile for winLevel: no lesson to play,
    /// and no achievement popup waiting for a close (these are about the level end alone).
    void readyProfile() {
        skipTutorials();
        harness::setEach(profile(), profile().cj_open(), 1);
    }

    /// Plays `level` in the running session to a three-star win.
    void winLevel(int level) {
        startLevel(level);
        finishWithScore(kScore);
    }

    static constexpr int kScore = 5000;  // three stars on each of the first levels: 50 gold
};

// Each write of each of three level ends in one session fails in turn.
TEST_F(LevelEndWriteFailureTest, AFailedWriteAtAnyPointOfAFirstWinIsSavedByTheNextCommit) {
    crashing_vfs::install();
    constexpr int kLevels = 3;
    int failures = 0, told = 0, locked = 0, unpaid = 0;
    for (int failing = 1; failing <= kLevels; ++failing) {
        long write = 0;
        for (;; ++write) {
            SCOPED_TRACE("write " + std::to_string(write) + " of level " + std::to_string(failing) +
                         "'s end fails");
            harness::SessionOptions options;
            options.saveDir =
                saveFolder() / ("failing-" + std::to_string(failing) + "-" + std::to_string(write));
            restart(options);
            readyProfile();
            for (int level = 1; level < failing; ++level) winLevel(level);
            crashing_vfs::failWriteAfter(write);
            winLevel(failing);
            if (crashing_vfs::state().failedWrites == 0) break;  // the level end made fewer writes
            crashing_vfs::failWriteAfter(-1);
            ++failures;
            told += session().store().problem().empty() ? 0 : 1;
            for (int level = failing + 1; level <= kLevels; ++level) winLevel(level);
            // A later level end carries the lost one; after the last, closing the store does.
            if (failing < kLevels) {
                EXPECT_TRUE(session().store().problem().empty());
            }

            restart(options);
            for (int i = 0; i < kLevels; ++i) {
                EXPECT_EQ(savedInt("lv_play" + std::to_string(i)), 1) << "level " << i + 1;
                EXPECT_EQ(savedInt("lv_star" + std::to_string(i)), 3) << "level " << i + 1;
                locked += savedInt("lv_open" + std::to_string(i + 1)) == 1 ? 0 : 1;
            }
            unpaid += savedInt("j_n") == 3 * kLevels && savedInt("g_n") == kScore / 100 * kLevels ? 0 : 1;
        }
        EXPECT_GT(write, 3) << "a level end writes its pages, and each write was made to fail";
    }
    std::printf(
        "write failures: %d level-end writes failed in turn, %d told, %d levels left locked, "
        "%d profiles short of their rewards\n",
        failures, told, locked, unpaid);
    EXPECT_EQ(told, failures) << "every failed commit is told";
    EXPECT_EQ(locked, 0);
    EXPECT_EQ(unpaid, 0);
}

}  // namespace
