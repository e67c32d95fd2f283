#pragma once
// The cells a special piece reaches when it goes off, in the order its sweep
// visits them: a cross its row and column, a fire every piece of its kind, a
// bomb the eight cells around it (cut at the board's edges).

#include <array>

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
/// The (column, row) step to each of the eight neighbours, in that order.
inline constexpr int kBombSteps[8][2] = {{0, 1},   {-1, 1}, {1, 1},  {0, -1},
                                         {-1, -1}, {1, -1}, {-1, 0}, {1, 0}};

}  // namespace rules
