#pragma once
// The balance report's page: one HTML file with its plots drawn in inline
// SVG, so it opens in a browser straight from the disk. The same figures
// always give the same bytes.

#include <string>
#include <vector>

#include "harness/balance_summary.h"

namespace harness {

struct BalancePageInput {
    /// The players, in the order their runs name them, and a line on how each plays.
    std::vector<std::string> players;
    std::vector<std::string> playerNotes;
    int runsPerLevel = 0;
    long firstSeed = 1;
    std::vector<LevelSummary> summaries;
    /// Per summary (same order), the record of its best run as a path relative
    /// to the page; empty where none was kept.
    std::vector<std::string> recordFiles;
};

/// Levels no run of any player won, ascending.
[[nodiscard]] std::vector<int> levelsNeverWon(const std::vector<LevelSummary>& summaries);

/// Levels on which no run of any player got three stars, ascending.
[[nodiscard]] std::vector<int> levelsNeverThreeStars(const std::vector<LevelSummary>& summaries);

/// Sets of two or more levels that every player played alike: the same score
/// seed by seed (the same deal, and nothing in the level that changes the play).
[[nodiscard]] std::vector<std::vector<int>> levelsPlayedAlike(const std::vector<LevelSummary>& summaries);

[[nodiscard]] std::string balancePage(const BalancePageInput& input);

}  // namespace harness
