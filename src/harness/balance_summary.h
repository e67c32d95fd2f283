#pragma once
// The balance report's figures: every run of every player, and per player and
// level what the runs add up to. Plain arithmetic on the runs, in a fixed
// order, so the same runs always give the same figures.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "harness/run_tally.h"
#include "harness/scenario_runner.h"

namespace harness {

/// One run as the report keeps it.
struct BalanceRun {
    int player = 0;  ///< index into the report's players
    int level = 0;
    long seed = 0;
    PlayResult result;
    RunTally tally;
    long decisions = 0;
    std::int64_t thinkNanos = 0;
    std::int64_t thinkCpuNanos = 0;
};

struct LevelSummary {
    int player = 0;
    int level = 0;
    int seconds = 0;
    /// The scores for one, two and three stars.
    std::array<int, 3> thresholds{};
    /// Every run's score, ascending, and in the order of the runs' seeds.
    std::vector<int> scores;
    std::vector<int> scoresBySeed;
    double medianScore = 0;
    double meanScore = 0;
    int bestScore = 0;
    /// The lowest seed that gave bestScore.
    long bestSeed = 0;
    /// Runs that ended with 0, 1, 2 and 3 stars.
    std::array<int, 4> starRuns{};
    int wonRuns = 0;
    /// Runs whose score reached each threshold, and the median seconds left when it did.
    std::array<int, 3> reachedRuns{};
    std::array<double, 3> medianTimeLeftAt{};
    /// Means per run.
    double taps = 0;
    double specials = 0;
    double bombs = 0;
    double fires = 0;
    double crosses = 0;
    double chains = 0;
    double supers = 0;
    double reshuffles = 0;

    [[nodiscard]] int runs() const { return static_cast<int>(scores.size()); }
    /// Share of runs, 0..1.
    [[nodiscard]] double share(int count) const {
        return scores.empty() ? 0.0 : static_cast<double>(count) / static_cast<double>(scores.size());
    }
};

/// The median of ascending values (the mean of the middle two for an even count); 0 when empty.
[[nodiscard]] double medianOf(const std::vector<int>& ascending);

/// One summary per player and level that has runs, ordered by player, then level.
[[nodiscard]] std::vector<LevelSummary> summarise(const std::vector<BalanceRun>& runs);

}  // namespace harness
