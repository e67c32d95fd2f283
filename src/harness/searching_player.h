#pragma once
// The searching player: before each tap it looks ahead over rules-only turns
// (rules/turn.h) and taps where the look-ahead scored best; the tap itself then
// goes through the real touch path like any player's.
//
// The look-ahead is a flat Monte-Carlo search. Every distinct tap (one per
// group of three or gold, every free member of a group that leaves a special,
// since where the special lands matters) is followed by rollouts: the tap's
// turn, then the built-in player's choice turn after turn, until the rollout
// has used its budget of play steps — a fixed horizon, or the time left when
// less is left. A turn's length in play steps is estimated from what went off
// in it, so a tap is worth what it scores in the time it takes, and the combo
// and super mode run out by those steps as on the play screen. Each rollout
// draws its refills from its own generator: the same draws for every tap of
// one decision, so taps are compared on the same luck, and none from the
// game's own generators, so the real play draws what it would draw anyway.

#include <cstdint>

#include "harness/player.h"
#include "rules/board_value.h"
#include "rules/turn.h"

namespace harness {

/// What the play screen counts by time, besides the board.
struct PlayClock {
    /// Play-loop steps until time is up.
    long stepsLeft = 0;
    /// Steps since the last clear that counted towards the combo.
    int comboTicks = 0;
    /// Steps super mode has run.
    int superTicks = 0;
};

struct SearchBudget {
    /// Rules-only turns one decision may play, at most.
    int turnsPerTap = 1000;
    /// How far a rollout looks ahead, in play steps (less when less time is left):
    /// about four turns. Longer rollouts of the built-in player's choices add
    /// more noise than foresight (measured on levels 25 to 30).
    int horizonSteps = 80;
    /// Distinct first taps followed by rollouts (the best by their own turn's score).
    int widestChoice = 16;
};

/// The play steps a turn takes on the play screen, from what went off in it
/// (measured on the play screen: 16 for a plain group of three, 20 for a group
/// that leaves a special, about 8 more when specials go off).
[[nodiscard]] int turnSteps(const rules::TurnResult& turn);

class SearchingPlayer final : public Player {
  public:
    /// `seed` seeds the rollouts' draws (never the game's).
    explicit SearchingPlayer(long seed, SearchBudget budget = {});

    [[nodiscard]] std::string_view name() const override { return "search"; }
    /// Reads the board and the clock off the play screen and chooses.
    [[nodiscard]] int chooseTap(const ZQ_Game& game) override;
    /// The cell to tap on `board` with `clock` as it stands; −1 when no tap clears.
    [[nodiscard]] int choose(const rules::BoardValue& board, const PlayClock& clock);

  private:
    std::uint64_t seed_;
    SearchBudget budget_;
    std::uint64_t decisions_ = 0;
};

}  // namespace harness
