#pragma once
// The board as a scenario reads it: for each cell the piece standing there
// (by identity, since a refill puts a new piece where an old one left), its
// kind, special, locks, and the formation counters. Two readings taken
// before and after an action tell which pieces left the board and which
// lost locks.

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace eng {
class Node;
}
class ZQ_Game;

namespace harness {

/// Specials as the scenario files name them, by the game's numbers (0 none, 1 bomb, 2 fire, 3 cross).
inline constexpr const char* kSpecialNames[] = {"none", "bomb", "fire", "cross"};

struct BoardReading {
    static constexpr int kCells = 49;
    /// The piece on each cell; expired or absent when the cell is empty.
    std::array<std::weak_ptr<eng::Node>, kCells> pieces;
    /// Kind of each cell's piece; -1 for an empty cell.
    std::array<int, kCells> kinds{};
    /// 0 none, 1 bomb, 2 fire, 3 cross.
    std::array<int, kCells> specials{};
    /// Locks left on each cell's piece, 0..2.
    std::array<int, kCells> locks{};
    /// Formation counter of each cell, 0..4.
    std::array<int, kCells> tiles{};
};

/// Reads the play screen's board; meant for a board at rest, whose pieces carry their cells' tags.
[[nodiscard]] BoardReading readBoard(const ZQ_Game& game);

/// Cells (as numbered in `before`) whose piece is no longer on the board in `after`, ascending.
[[nodiscard]] std::vector<int> removedCells(const BoardReading& before, const BoardReading& after);

/// Cells whose piece lost locks between the readings, with how many, ascending.
/// A piece that left the board had lost all its locks first.
[[nodiscard]] std::vector<std::pair<int, int>> brokenLocks(const BoardReading& before,
                                                           const BoardReading& after);

}  // namespace harness
