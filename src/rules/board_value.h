#pragma once
// The board as a plain value: what stands on each of the 49 cells (kind,
// special flags, locks, a piece number that follows the piece), the formation
// counters under them, the marks of the group being searched, the chain's
// queue, and the tallies, score and magic the clears book. The rules in this
// folder read and change it; nothing here knows the engine, the profile or a
// picture. Cells are numbered row * 7 + col, row 0 at the bottom.

#include <array>
#include <cstdint>

namespace rules {

inline constexpr int kSide = 7;
inline constexpr int kCells = kSide * kSide;
/// Kinds 0..3 are fruit; gold groups like a fifth fruit but is never special nor locked.
inline constexpr int kGold = 5;
inline constexpr int kEmpty = -1;

/// What a group leaves in the tapped cell (the numbers the game and its files use).
enum Special : int { kNoSpecial = 0, kBombSpecial = 1, kFireSpecial = 2, kCrossSpecial = 3 };

/// A piece's special flags. A fruit cleared in super mode becomes a bomb on top
/// of what it was, so a piece may carry two.
enum SpecialFlag : std::uint8_t { kBombFlag = 1, kFireFlag = 2, kCrossFlag = 4 };
[[nodiscard]] constexpr std::uint8_t flagOf(int special) {
    return special == kBombSpecial    ? kBombFlag
           : special == kFireSpecial  ? kFireFlag
           : special == kCrossSpecial ? kCrossFlag
                                      : 0;
}

[[nodiscard]] constexpr int colOf(int cell) {
    return cell % kSide;
}
[[nodiscard]] constexpr int rowOf(int cell) {
    return cell / kSide;
}
[[nodiscard]] constexpr int cellOf(int col, int row) {
    return row * kSide + col;
}
[[nodiscard]] constexpr bool onBoard(int col, int row) {
    return col >= 0 && col < kSide && row >= 0 && row < kSide;
}

/// The pieces a chain has queued to go off in a later phase.
struct Queue {
    std::array<bool, kCells> cross{};
    std::array<bool, kCells> fire{};
    std::array<bool, kCells> bomb{};
    /// The bomb wave in which a queued bomb goes off.
    std::array<int, kCells> bombWave{};
};

/// What the clears since the last settle booked: group members processed
/// (killNum) and pieces hit by cross, fire and bomb sweeps.
struct Tallies {
    int killNum = 0;
    int crossNum = 0;
    int fireNum = 0;
    int bombNum = 0;
    [[nodiscard]] int sum() const { return killNum + crossNum + fireNum + bombNum; }
};

struct BoardValue {
    /// 1..30: decides the deal, the gold in refills and the map.
    int level = 1;
    /// kEmpty, 0..3 fruit or kGold.
    std::array<int, kCells> kind{};
    /// SpecialFlag bits.
    std::array<std::uint8_t, kCells> special{};
    /// 0..2.
    std::array<int, kCells> locks{};
    /// Formation counters, 0..4: a removal wears one down; a lock closes its
    /// column only while its cell's counter is above 0.
    std::array<int, kCells> tiles{};
    /// A number that stays with the piece as it falls; a new piece gets a new one.
    std::array<int, kCells> piece{};
    int nextPiece = 0;
    /// Group search marks: 1 unmarked, 2 or more a member of the group of the moment.
    std::array<int, kCells> marks{};
    Queue queue;
    Tallies tallies;

    int score = 0;
    /// Magic collected, 0..magicCap.
    int magic = 0;
    int magicCap = 20;
    /// Clears of three or more in a row, and super mode (every cleared fruit a
    /// bomb). Both end by time on the play screen; a caller playing turns
    /// without time ends them itself (comboCount 0, super false).
    int comboCount = 0;
    bool super = false;

    [[nodiscard]] bool has(int cell) const { return kind[cell] != kEmpty; }
    [[nodiscard]] bool isFruit(int cell) const { return kind[cell] >= 0 && kind[cell] <= 3; }
    [[nodiscard]] bool is(int cell, SpecialFlag flag) const { return (special[cell] & flag) != 0; }
    /// Puts a plain piece of `k` on `cell`, a new piece.
    void place(int cell, int k) {
        kind[cell] = k;
        special[cell] = 0;
        locks[cell] = 0;
        marks[cell] = 1;
        piece[cell] = nextPiece++;
    }
    /// The piece on `cell` leaves the board.
    void clear(int cell) {
        kind[cell] = kEmpty;
        special[cell] = 0;
        locks[cell] = 0;
        marks[cell] = 1;
        queue.cross[cell] = queue.fire[cell] = queue.bomb[cell] = false;
        queue.bombWave[cell] = 0;
    }
};

/// An empty board of `level` with the level's formation tiles.
[[nodiscard]] BoardValue emptyBoard(int level);

}  // namespace rules
