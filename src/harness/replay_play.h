#pragma once
// Playing a record back on the headless backend: the same start (level,
// seed, clock, profile), the same frames, and every input given again
// through the same paths at the frame it came before. The result line is
// the built-in player's.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "harness/replay_record.h"
#include "harness/scenario_runner.h"

namespace harness {

/// Exit codes of `orchard --headless --replay`.
inline constexpr int kReplayOk = 0;
inline constexpr int kReplayFailed = 1;
inline constexpr int kReplayMalformed = 2;

struct ReplayOutcome {
    int code = kReplayOk;
    /// Why the record could not be played to its result; empty when it was.
    std::string error;
    std::optional<PlayResult> result;
};

/// Plays `record` to the level's result. Once the recorded frames and inputs
/// are used up the play goes on, untouched, in play-loop steps until its result.
/// The play uses a fresh temporary profile, so no saved game is ever touched.
[[nodiscard]] ReplayOutcome replay(const ReplayRecord& record);

/// `orchard --headless --replay FILE`: the result line on `out`, or a message
/// on `err` (nothing on `out`). Returns the exit code.
int runReplayFile(const std::filesystem::path& file, std::ostream& out, std::ostream& err);

}  // namespace harness
