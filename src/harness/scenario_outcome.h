#pragma once
// What one scenario action did, read off the play screen and the profile:
// whether the game took it, the group and special it made, the pieces that
// left the board and the locks that broke, score and magic before and after,
// what the settle steps booked, the special counters, the steps the board
// took to come back to rest, and the whole board at rest afterwards.

#include <string>
#include <utility>
#include <vector>

#include "harness/scenario_board.h"
#include "json/json_value.h"

namespace harness {

struct ActionOutcome {
    /// The action as the scenario wrote it.
    json::Value action;
    bool accepted = false;
    /// Size of the tapped group (0 for other actions and refused taps).
    int linkNum = 0;
    /// The special the tapped group leaves: 0 none, 1 bomb, 2 fire, 3 cross.
    int special = 0;
    std::vector<int> removed;
    std::vector<std::pair<int, int>> locksBroken;
    int scoreBefore = 0;
    int scoreAfter = 0;
    int magicBefore = 0;
    int magicAfter = 0;
    /// What the settle steps during the action booked.
    long killNum = 0;
    long crossNum = 0;
    long fireNum = 0;
    long bombNum = 0;
    /// The profile's special counters after the action.
    int doBombNum = 0;
    int doFireNum = 0;
    int doCrossNum = 0;
    /// Play-loop steps from the action until the board was at rest again.
    long steps = 0;
    /// Seconds left on the level's clock afterwards.
    int timeLeft = 0;
    /// The board afterwards.
    BoardReading board;
};

/// The outcome as one line of JSON.
[[nodiscard]] std::string outcomeLine(const ActionOutcome& outcome);

}  // namespace harness
