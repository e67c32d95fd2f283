#pragma once
// One play of a level by a Player, on the headless backend through the real
// touch path: whenever the board waits for a tap the player names a cell and
// the runner touches it. The play runs until the level's result is computed;
// it can be recorded for a replay.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "harness/run_tally.h"
#include "harness/scenario_runner.h"

namespace harness {

class Player;

struct PlayerRunSetup {
    int level = 1;
    long seed = 1;
    /// Every lesson counts as done, so the clock runs from the start and any tap is taken.
    bool lessonsDone = true;
    /// Empty: a fresh temporary save folder.
    std::filesystem::path saveDir;
    /// Not empty: the play is recorded into this file.
    std::filesystem::path recordFile;
    /// Runs once the result is computed, before the profile is checked and the
    /// record written; returns why the play cannot count, or nothing.
    std::function<std::string(PlayRunner&)> afterResult;
};

struct PlayerRunOutcome {
    /// Empty when the play reached its result (and its record, if asked, was written).
    std::string error;
    /// The result was computed (and afterResult had no objection): `result` holds it.
    bool resultReached = false;
    /// The profile could not keep the play (the store has said why).
    bool profileLost = false;
    PlayResult result;
    RunTally tally;
    /// How often the player was asked for a tap, and the time it took to
    /// answer, summed: on the clock and in CPU time of this process (a
    /// measurement only: it never changes the play).
    long decisions = 0;
    std::int64_t thinkNanos = 0;
    std::int64_t thinkCpuNanos = 0;
};

[[nodiscard]] PlayerRunOutcome playLevel(Player& player, const PlayerRunSetup& setup);

}  // namespace harness
