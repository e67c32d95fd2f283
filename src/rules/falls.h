#pragma once
// Falls and refills: once a clear is over each column's pieces fall into the
// gaps below them, down to a locked piece at most (a lock closes its column
// while its tile's counter is above 0, and the gaps below it wait), and new
// pieces fill the top of each column.

#include <array>

#include "rules/board_value.h"
#include "rules/random.h"

namespace rules {

struct Falls {
    /// Rows each cell's piece falls (0 for empty, locked and resting pieces).
    std::array<int, kCells> rows{};
    /// New pieces each column needs at its top.
    std::array<int, kSide> newInColumn{};
    [[nodiscard]] bool anyFall() const {
        for (int r : rows) {
            if (r > 0) return true;
        }
        return false;
    }
};

/// The falls of the board as it stands.
[[nodiscard]] Falls computeFalls(const BoardValue& board);
/// Moves the falling pieces down (with all they carry).
void applyFalls(BoardValue& board, const Falls& falls);

/// The kind of a piece dealt on `cell` when the level starts at random.
[[nodiscard]] int dealKind(int level, int tile, Random& random);
/// The kind of a new piece dropped in after a clear: refillKindFrom(refillDraw()).
[[nodiscard]] int refillKind(int level, Random& random);
/// A new piece's first draw, 0..5.
[[nodiscard]] int refillDraw(Random& random);
/// The kind a first draw gives: a 4 is drawn again among the fruit, and gold
/// stays only on levels after 3, and there half the time.
[[nodiscard]] int refillKindFrom(int draw, int level, Random& random);
/// Drops the new pieces in, column by column from the top row down. Returns how many.
int refill(BoardValue& board, const Falls& falls, Random& random);

/// The board a level starts with: its map's tiles and locks, its preset or a random deal.
[[nodiscard]] BoardValue dealLevel(int level, Random& random);

}  // namespace rules
