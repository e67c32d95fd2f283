#pragma once
// Groups: what a tap on a piece finds, the special its shape leaves, the
// board-wide count, and the dead-board test.

#include "rules/board_value.h"

namespace rules {

/// What the group search found from one piece.
struct Group {
    /// Members (0 when the cell is empty); marks of members are raised to 2 or more.
    int linkNum = 0;
    /// Members in the start piece's row and column, itself counted once in each.
    int rowCount = 0;
    int colCount = 0;
    /// What the group leaves if tapped there (kNoSpecial below four, or for gold).
    int special = kNoSpecial;
};

/// Unmarks every cell.
void unmarkAll(BoardValue& board);

/// The group a tap on `cell` finds, searched on the marks as they stand and
/// left raised on them (the clear takes the marked pieces): its size, its
/// counts through the tapped piece and the special it leaves. An empty cell
/// reads as linkNum 0.
Group searchTap(BoardValue& board, int cell);

/// The group a tap on `cell` finds, on a copy of the marks. Locked pieces
/// cannot be tapped: a locked or empty cell reads as linkNum 0.
[[nodiscard]] Group groupAt(const BoardValue& board, int cell);

/// The special a group leaves, from its size and its counts through the tapped piece.
[[nodiscard]] int specialForShape(int linkNum, int rowCount, int colCount, bool goldGroup);

/// The order in which the check of a cleared group sets the group's own
/// specials off: every cross, then every fire, then every bomb, each in cell order.
inline constexpr int kCheckOrder[3] = {kCrossSpecial, kFireSpecial, kBombSpecial};

/// What the check of a cleared group does with a member that is neither a
/// fire nor a bomb (those went off).
enum class MemberFate {
    Hit,      ///< hit where it stands (a locked one loses a lock and stays)
    FliesIn,  ///< flies into the tapped cell and leaves the board
};
/// A group of three, gold and locked members are hit; the free fruit of a
/// group of four or more fly into the tapped cell, where its special is made.
[[nodiscard]] MemberFate memberFate(int linkNum, int kind, int locks);

/// The score a tapped group of three or more brings at once.
[[nodiscard]] int sizeBonus(int linkNum);

/// The board-wide count: every group once, from its first piece in cell
/// order; returns the largest. Leaves the marks of all groups raised, and
/// in `lastCount` what the count found from cell 48 (0 when it is empty).
int largestGroup(BoardValue& board, int* lastCount = nullptr);

/// Whether some tap can clear a group: three or more with a free piece to
/// tap. A board without one is dead and is reshuffled.
[[nodiscard]] bool hasTappableGroup(const BoardValue& board);

}  // namespace rules
