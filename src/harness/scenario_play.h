#pragma once
// Playing a scenario: the level opens on the shared runner with the
// scenario's seed and profile, the board comes to rest, the scenario's
// board, specials, locks, tiles and magic are laid over it, and then each
// action is given when the board is at rest, through the touch and button
// paths a player uses, and stepped until the board rests again.

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

#include "harness/scenario_file.h"
#include "harness/scenario_outcome.h"

namespace harness {

/// Exit codes of `orchard --headless --scenario`.
inline constexpr int kScenarioOk = 0;
inline constexpr int kScenarioFailed = 1;
inline constexpr int kScenarioMalformed = 2;

struct ScenarioStatus {
    int code = kScenarioOk;
    /// Why the scenario could not be played; empty when it was.
    std::string error;
};

/// Plays `scenario`, handing each action's outcome to `onOutcome` as it
/// comes. A scenario whose laid-out board does not fit the dealt board (a
/// special or lock asked for on a dealt gold piece) is refused with
/// kScenarioMalformed before any action runs.
/// The play uses a fresh temporary profile, so no saved game is ever touched.
ScenarioStatus playScenario(const Scenario& scenario,
                            const std::function<void(const ActionOutcome&)>& onOutcome);

/// `orchard --headless --scenario FILE`: one JSON line per action on `out`;
/// a message on `err` and nothing on `out` for a malformed file. Returns the exit code.
int runScenarioFile(const std::filesystem::path& file, std::ostream& out, std::ostream& err);

}  // namespace harness
