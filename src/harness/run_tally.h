#pragma once
// What one play did besides its score: taps, specials made, chains, super
// modes, reshuffles, and the time left when the score passed each of the
// level's thresholds. Read from the play screen between loop steps, as a
// spectator would count; nothing here changes the play.

#include <array>
#include <cstdint>

class ZQ_Game;

namespace harness {

struct RunTally {
    /// Taps that started a clear (a group of three or more, or gold).
    int taps = 0;
    /// Special pieces the tapped groups left: bombs, fires and crosses.
    int bombsMade = 0;
    int firesMade = 0;
    int crossesMade = 0;
    /// Clears in which at least one special went off.
    int chains = 0;
    /// Times super mode began.
    int supers = 0;
    /// Reshuffles of the board (a dead board, or a paid shake).
    int reshuffles = 0;
    /// Seconds left on the clock when the score first reached the one-, two-
    /// and three-star threshold; −1 when it never did.
    std::array<int, 3> timeLeftAtThreshold{-1, -1, -1};

    [[nodiscard]] int specialsMade() const { return bombsMade + firesMade + crossesMade; }
};

/// Counts a play as it goes: call tapped() after each tap and stepped() after each frame.
class TallyWatcher {
  public:
    /// The tap just given: counts it when the board took it, with the special its group leaves.
    void tapped(const ZQ_Game& game);
    /// A frame has run: notes what began in it and the thresholds the score passed.
    void stepped(const ZQ_Game& game);
    [[nodiscard]] const RunTally& tally() const { return tally_; }

  private:
    void noteThresholds(const ZQ_Game& game);

    RunTally tally_;
    bool wasReshuffling_ = false;
    bool wasInEffects_ = false;
    bool wasSuper_ = false;
};

}  // namespace harness
