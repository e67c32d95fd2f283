#pragma once
// The level maps: formation tiles and locks of every level, and the fixed
// starting boards of the levels that teach something. Both tables keep one
// block of 49 entries per level with the rows stored from the top of the
// screen down; the helpers below take the board's own cell numbering
// (index = row * 7 + col, row 0 at the bottom).

#include <array>

namespace data {

inline constexpr int kLevelCount = 30;
inline constexpr int kBoardSide = 7;
inline constexpr int kCellCount = kBoardSide * kBoardSide;

/// Map code of every cell of every level: −1 plain, 0 and 1 formation tiles,
/// 2 and 3 formation tiles whose piece starts with one or two locks.
extern const std::array<int, kLevelCount * kCellCount> mapIndex;

/// Starting boards of levels 1, 4, 7 and 12 in their storage codes: 16 or
/// more is the kind value − 12 (gold is 17); below 16, v is the fruit v mod 4,
/// with 4–7 a bomb, 8–11 a fire and 12–15 a cross. Other levels' blocks are 0.
extern const std::array<int, kLevelCount * kCellCount> presetMap;

/// Position of a board cell inside its level's block of either table.
[[nodiscard]] int tableIndex(int level, int cell);

/// Map code (−1..3) of board cell `cell` (0..48, row 0 at the bottom) of
/// level `level` (1..30). Out-of-range arguments read as a plain cell.
[[nodiscard]] int mapCode(int level, int cell);

/// Whether `level` starts from a fixed board instead of a random deal.
[[nodiscard]] bool hasPreset(int level);

/// One piece of a fixed starting board.
struct PresetPiece {
    int kind = 0;  ///< 0..3 fruit, 5 gold
    bool bomb = false;
    bool fire = false;
    bool cross = false;
};

/// Decodes a stored preset value.
[[nodiscard]] PresetPiece decodePreset(int stored);

/// The preset piece of board cell `cell` of `level`; a fruit of kind 0 for a
/// level without a preset or an out-of-range argument.
[[nodiscard]] PresetPiece presetPiece(int level, int cell);

}  // namespace data
