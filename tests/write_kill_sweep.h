#pragma once
// Kills one piece of play at its first write, then at its second, and so on
// until a run gets through all of its writes, judging what each run left on
// disk: the way to show a save is whole or not made at all wherever a phone
// ends the game.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "crashing_vfs.h"

namespace crashing_vfs {

/// Exit code of a child whose play returned instead of ending the process.
inline constexpr int kPlayReturned = 5;

/// `reset` lays out the save folder before each run. `play(write)` runs in a
/// child process with the crashing layer installed; it calls arm(write) where
/// the writes that count begin, and ends the child itself with ::_exit while
/// its session still stands (no close: what was committed is all there is):
/// 0 when it got through, anything else when it could not get to its writes.
/// `check(completed)` judges the folder after each run. `what` names the play
/// in the messages of a sweep that never finished or never wrote.
inline void killAtEachWrite(const std::string& what, const std::function<void()>& reset,
                            const std::function<void(long write)>& play,
                            const std::function<void(bool completed)>& check) {
    int killedAt = 0;
    bool completed = false;
    for (long write = 0; write < 200 && !completed; ++write) {
        reset();
        if (::testing::Test::HasFatalFailure()) return;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            install();
            play(write);
            ::_exit(kPlayReturned);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        const int code = WEXITSTATUS(status);
        ASSERT_TRUE(code == 0 || code == kKilled) << "child ended with " << code;
        if (code == kKilled) ++killedAt;
        completed = code == 0;

        SCOPED_TRACE("killed at write " + std::to_string(write));
        check(completed);
        if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_TRUE(completed) << what << " never finished its writes";
    EXPECT_GT(killedAt, 0) << what << " wrote nothing";
}

}  // namespace crashing_vfs
