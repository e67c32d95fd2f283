// A level end whose commit fails is not lost: what the game holds is written
// again with the next commit that can be made, so a failed first win never
// locks the next level nor keeps its medals, however many levels the same
// session plays afterwards.

#include <filesystem>
#include <numeric>
#include <string>

#include "crashing_vfs.h"
#include "ending_fixture.h"

namespace {

class LevelEndWriteFailureTest : public EndingTest {
  protected:
    void TearDown() override {
        crashing_vfs::uninstall();
        EndingTest::TearDown();
    }

    /// Plays `level` in the running session to a three-star win.
    void winLevel(int level) {
        skipTutorials();
        // No achievement popup waits for a close: these are about the level end alone.
        profile().cj_open.fill(1);
        startLevel(level);
        finishWithScore(kScore);
    }

    static constexpr int kScore = 5000;  // three stars on each of the first levels: 50 gold
};

TEST_F(LevelEndWriteFailureTest, AFailedWriteAtAnyPointOfAFirstWinIsSavedByTheNextCommit) {
    crashing_vfs::install();
    constexpr int kLevels = 3;
    int told = 0;
    long write = 0;
    for (;; ++write) {
        SCOPED_TRACE("the level end's write " + std::to_string(write) + " fails");
        harness::SessionOptions options;
        options.saveDir = saveFolder() / ("failing-write-" + std::to_string(write));
        restart(options);
        crashing_vfs::failWriteAfter(write);
        winLevel(1);
        if (crashing_vfs::state().failedWrites == 0) break;  // the level end made fewer writes
        told += session().store().problem().empty() ? 0 : 1;
        for (int level = 2; level <= kLevels; ++level) {
            winLevel(level);
        }
        EXPECT_TRUE(session().store().problem().empty()) << "the later commits carried the lost one";

        restart(options);
        for (int i = 0; i < kLevels; ++i) {
            EXPECT_EQ(savedInt("lv_play" + std::to_string(i)), 1) << "level " << i + 1;
            EXPECT_EQ(savedInt("lv_star" + std::to_string(i)), 3) << "level " << i + 1;
            EXPECT_EQ(savedInt("lv_open" + std::to_string(i + 1)), 1) << "level " << i + 2 << " locked";
        }
        EXPECT_EQ(savedInt("j_n"), 3 * kLevels);
        EXPECT_EQ(savedInt("g_n"), kScore / 100 * kLevels);
    }
    EXPECT_GT(write, 3) << "a level end writes its pages, and each write was made to fail";
    EXPECT_EQ(told, write) << "every failed commit is told";
}

}  // namespace
