#pragma once
// A turn without the screen: a tap, then everything the play loop would do up
// to rest — the check of the group, its specials and their chains (crosses,
// then fires, then bombs wave by wave), the special the group leaves, the
// falls and refills, the settle that books score and magic, and the
// reshuffle of a dead board — with no animation time in between.
//
// For callers that search over moves. Use:
//
//     rules::Rand48 random(seed);
//     rules::BoardValue board = rules::dealLevel(level, random);   // or ZQ_Board::boardValue()
//     board.magicCap = ...;                                        // the profile's m_v
//     for (int cell : rules::tapCandidates(board)) {
//         rules::BoardValue next = board;                          // a plain value: copy to branch
//         rules::Rand48 branch = random;
//         const rules::TurnResult r = rules::playTurn(next, cell, branch);
//         // r.scoreAfter - r.scoreBefore, r.special, r.removedCount(), ...
//     }
//
// What the play screen decides by time is the caller's here: the combo ends
// after 36 loop steps without a clear and super mode after 281 steps (set
// board.comboCount = 0 and board.super = false), the clock, the lessons
// (taken as done) and the skills. A group of four or more flies into the
// tapped cell on screen; here its pieces leave at once, so a queued special
// whose sweep would have met a piece still in flight finds the cell empty.

#include <cstdint>

#include "rules/board_value.h"
#include "rules/random.h"

namespace rules {

struct TurnResult {
    /// A free piece stood on the cell (a locked piece or a gap takes no tap).
    bool accepted = false;
    /// The tapped group's size; 3 or more clears it.
    int linkNum = 0;
    /// What the group left in the tapped cell (kNoSpecial for none).
    int special = kNoSpecial;
    int scoreBefore = 0;
    int scoreAfter = 0;
    int magicBefore = 0;
    int magicAfter = 0;
    /// What the settle booked.
    Tallies booked;
    /// Specials that went off, chained ones included.
    int crossesGoneOff = 0;
    int firesGoneOff = 0;
    int bombsGoneOff = 0;
    /// Cells (numbered as before the turn) whose piece left the board: bit c for cell c.
    std::uint64_t removed = 0;
    /// Locks broken.
    int locksBroken = 0;
    /// New pieces dropped in.
    int refilled = 0;
    /// The board was dead after the clear and was reshuffled, in this many draws.
    bool reshuffled = false;
    int reshuffleDraws = 0;
    /// No draw gave a group: the board is left dead (the play screen tries again later).
    bool deadBoardLeft = false;
    /// The tap started super mode.
    bool superStarted = false;

    [[nodiscard]] bool cleared() const { return linkNum >= 3; }
    [[nodiscard]] int scoreGained() const { return scoreAfter - scoreBefore; }
    [[nodiscard]] int removedCount() const;
};

/// Clears of three or more in a row that start super mode.
inline constexpr int kSuperCombo = 10;

/// The draws a reshuffle makes before it gives up (its notice's 0.5 s of loop steps).
inline constexpr int kReshuffleDraws = 16;

/// Plays a tap on `cell` to rest.
TurnResult playTurn(BoardValue& board, int cell, Random& random);

/// Every free cell whose tap clears a group (three or more), in cell order.
/// Taps on one group differ in where its special lands and which it is.
struct Candidates {
    int cells[kCells] = {};
    int count = 0;
    [[nodiscard]] const int* begin() const { return cells; }
    [[nodiscard]] const int* end() const { return cells + count; }
};
[[nodiscard]] Candidates tapCandidates(const BoardValue& board);

/// The built-in player's choice: the cell of the largest group, then of one
/// that leaves a special, then the lowest cell; −1 when no tap can clear.
[[nodiscard]] int builtInChoice(const BoardValue& board);

/// The settle step on its own: books the tallies as score (4 a group member)
/// and magic (every piece), clears them. Returns whether the board is dead.
bool settle(BoardValue& board);

/// One draw of a reshuffle: every fruit, in cell order, gets a new fruit kind
/// (gold keeps its kind; locks and specials stay).
void drawKinds(BoardValue& board, Random& random);

/// Draws until a tap can clear, at most `draws` times. Returns the draws
/// made, or 0 when none gave a group.
int reshuffle(BoardValue& board, Random& random, int draws = kReshuffleDraws);

}  // namespace rules
