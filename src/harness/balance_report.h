#pragma once
// `orchard --headless --balance-report DIR`: every level played many times by
// each player, in parallel worker processes, summed up into one HTML page
// with plots (DIR/index.html), every run's figures (DIR/runs.tsv) and each
// player's best run per level as a record for --replay (DIR/records/). The
// same runs and seeds always write the same bytes.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace harness {

struct BalanceOptions {
    std::filesystem::path outDir;
    /// Runs of each level by each player: seeds firstSeed, firstSeed + 1, ….
    int runs = 100;
    long firstSeed = 1;
    /// Worker processes; 0 = one per core.
    int workers = 0;
    /// Player names (see playerNames()); empty = every player.
    std::vector<std::string> players;
    /// Levels to play; empty = all of them.
    std::vector<int> levels;
    /// Keep each player's best run of each level as a record.
    bool keepRecords = true;
};

/// Plays, writes the folder and prints where it went and what it found on
/// `out` (with the players' thinking time, which the folder never holds);
/// problems go to `err`. Returns 0, 1 when a run failed or a file could not be
/// written, 2 for options that make no report.
int runBalanceReport(const BalanceOptions& options, std::ostream& out, std::ostream& err);

}  // namespace harness
