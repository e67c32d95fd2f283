#pragma once
// The built-in player: plays a level headless through the real touch path,
// reading the board the way a player looks at it, and prints one JSON line
// per run with the score, the stars and the play-loop steps it took.

#include <filesystem>
#include <string>

class ZQ_Game;

namespace harness {

/// The cell the built-in player taps on a board at rest: the lesson's marked
/// cell while one is pending, else the largest group, then one that leaves a
/// special, then the lowest cell; −1 when no group of three is left.
int chooseCell(const ZQ_Game& game);

struct AutoplayOptions {
    int level = 1;
    long seed = 1;
    int runs = 1;
    /// Who plays (see playerNames()): the built-in player unless named.
    std::string player = "builtin";
    /// Marks every tutorial as done first, so the clock runs from the start;
    /// otherwise the player plays a pending lesson through as a player would.
    bool tutorialDone = false;
    /// Empty: a fresh temporary save folder for each run.
    std::filesystem::path saveDir;
    /// Not empty: the run is recorded into this file for a replay (one run only).
    std::filesystem::path recordFile;
};

/// Plays `runs` runs (seeds seed, seed + 1, …) of `level`, one JSON line each
/// on standard output. Returns 0, or 1 when a run could not start or end.
int runAutoplay(const AutoplayOptions& options);

}  // namespace harness
