#pragma once
// The cells a special piece reaches when it goes off, in the order its sweep
// visits them: a cross its row and column, a fire every piece of its kind, a
// bomb the eight cells around it (cut at the board's edges).

#include <array>
#include <cstdint>

#include "rules/board_value.h"

namespace rules {

/// Cells in cell order, with their count.
struct Reach {
    std::array<int, kCells> cells{};
    int count = 0;
    void add(int cell) { cells[count++] = cell; }
    [[nodiscard]] const int* begin() const { return cells.data(); }
    [[nodiscard]] const int* end() const { return cells.data() + count; }
};

/// Every cell of the cross's column and row (its own cell included), in cell order.
[[nodiscard]] Reach crossReach(int cell);
/// Every cell holding a piece of `kind`, in cell order.
[[nodiscard]] Reach fireReach(const BoardValue& board, int kind);
/// The neighbours on the board: above, above-left, above-right, below,
/// below-left, below-right, left, right.
[[nodiscard]] Reach bombReach(int cell);
/// What a sweep does to a piece it reaches.
enum class SweepHit {
    GoOff,       ///< a special of the sweep's own kind (not a bomb) goes off at once
    QueueCross,  ///< a cross waits for the chain's cross phase
    QueueFire,   ///< a fire waits for the fire phase
    QueueBomb,   ///< a bomb waits for its wave (queuedBombWave)
    Hit,         ///< a plain piece is hit, and counted for the sweep
};
/// What the sweep of `sweeper` (a Special) does to a piece with the special
/// flags `flags`. A piece that carries two specials is a cross before a fire
/// before a bomb.
[[nodiscard]] SweepHit sweepHit(int sweeper, std::uint8_t flags);
/// The wave a bomb queued by `sweeper` goes off in: the next one after the
/// blast's own, or the first when a cross or fire queued it.
[[nodiscard]] int queuedBombWave(int sweeper, int blastWave);

/// The phases of a chain: the queued crosses go off, then the queued fires,
/// then the queued bombs wave by wave.
enum class ChainPhase { Crosses, Fires, NextBombWave, Over };
/// What follows a wave of bombs: the crosses again, or the fires, while any
/// is queued; else the next wave while bombs wait; else the chain is over.
[[nodiscard]] ChainPhase afterBombWave(bool crossQueued, bool fireQueued, bool bombQueued);

/// The (column, row) step to each of the eight neighbours, in that order.
inline constexpr int kBombSteps[8][2] = {{0, 1},   {-1, 1}, {1, 1},  {0, -1},
                                         {-1, -1}, {1, -1}, {-1, 0}, {1, 0}};

}  // namespace rules
