// The group search is a fixed family of twelve steps, not a flood fill: a
// step never turns straight back and the two-direction steps never turn to a
// third side. The order of the steps fixes the marks.

#include "rules/group.h"

#include <algorithm>

namespace rules {

namespace {

/// The twelve search steps: each links the same-kind neighbour in its
/// direction, if unmarked, and follows on with the steps listed below.
enum Step : int {
    kUp,
    kDown,
    kLeft,
    kRight,
    kUpLeft,
    kUpRight,
    kDownLeft,
    kDownRight,
    kLeftUp,
    kLeftDown,
    kRightUp,
    kRightDown
};
constexpr Step U = kUp, D = kDown, L = kLeft, R = kRight, UL = kUpLeft, UR = kUpRight, DL = kDownLeft,
               DR = kDownRight, LU = kLeftUp, LD = kLeftDown, RU = kRightUp, RD = kRightDown;
constexpr int kNoStep = -1;

struct StepRule {
    int dCol;
    int dRow;
    int follow[3];
};

// Direction of each step, and the steps that follow from the piece it linked.
constexpr StepRule kRules[12] = {
    {0, -1, {U, RU, LU}},      // check_sp_u
    {0, +1, {D, RD, LD}},      // check_sp_d
    {-1, 0, {L, UL, DL}},      // check_sp_l
    {+1, 0, {R, UR, DR}},      // check_sp_r
    {0, -1, {U, L, kNoStep}},  // check_sp_u_l
    {0, -1, {U, R, kNoStep}},  // check_sp_u_r
    {0, +1, {D, L, kNoStep}},  // check_sp_d_l
    {0, +1, {D, R, kNoStep}},  // check_sp_d_r
    {-1, 0, {L, U, kNoStep}},  // check_sp_l_u
    {-1, 0, {L, D, kNoStep}},  // check_sp_l_d
    {+1, 0, {R, U, kNoStep}},  // check_sp_r_u
    {+1, 0, {R, D, kNoStep}},  // check_sp_r_d
};

void runStep(const std::array<int, kCells>& kind, std::array<int, kCells>& marks, int& count, Step step,
             int col, int row) {
    const StepRule& rule = kRules[step];
    const int cell = cellOf(col, row);
    if (kind[cell] == kEmpty) return;
    const int toCol = col + rule.dCol;
    const int toRow = row + rule.dRow;
    if (!onBoard(toCol, toRow)) return;
    const int to = cellOf(toCol, toRow);
    if (kind[to] == kEmpty || marks[to] != 1 || kind[to] != kind[cell]) return;
    ++marks[to];
    ++marks[cell];
    ++count;
    for (int next : rule.follow) {
        if (next != kNoStep) runStep(kind, marks, count, static_cast<Step>(next), toCol, toRow);
    }
}

int search(const std::array<int, kCells>& kind, std::array<int, kCells>& marks, int cell) {
    int count = 1;
    const int col = colOf(cell);
    const int row = rowOf(cell);
    for (Step first : {U, D, L, R}) runStep(kind, marks, count, first, col, row);
    return count;
}

/// The group of `linkNum` marked from `cell`: its counts through `cell` and its special.
Group shapeOf(const BoardValue& board, const std::array<int, kCells>& marks, int cell, int linkNum) {
    Group group;
    group.linkNum = linkNum;
    group.rowCount = 1;
    group.colCount = 1;
    for (int i = 0; i < kCells; ++i) {
        if (i == cell || marks[i] < 2) continue;
        if (rowOf(i) == rowOf(cell)) ++group.rowCount;
        if (colOf(i) == colOf(cell)) ++group.colCount;
    }
    group.special = specialForShape(linkNum, group.rowCount, group.colCount, board.kind[cell] == kGold);
    return group;
}

}  // namespace

void unmarkAll(BoardValue& board) {
    board.marks.fill(1);
}

int specialForShape(int linkNum, int rowCount, int colCount, bool goldGroup) {
    if (linkNum < 4 || goldGroup) return kNoSpecial;
    if (rowCount >= 3 && colCount >= 3) return kCrossSpecial;
    if (rowCount >= 5 || colCount >= 5) return kFireSpecial;
    return kBombSpecial;
}

MemberFate memberFate(int linkNum, int kind, int locks) {
    return linkNum == 3 || kind == kGold || locks > 0 ? MemberFate::Hit : MemberFate::FliesIn;
}

int sizeBonus(int linkNum) {
    if (linkNum == 3) return 6;
    if (linkNum == 4) return 10;
    if (linkNum == 5) return 20;
    if (linkNum == 6) return 50;
    return 100;
}

Group searchTap(BoardValue& board, int cell) {
    if (!board.has(cell)) return {};
    return shapeOf(board, board.marks, cell, search(board.kind, board.marks, cell));
}

Group groupAt(const BoardValue& board, int cell) {
    Group group;
    if (cell < 0 || cell >= kCells || !board.has(cell) || board.locks[cell] > 0) return group;
    // Every search step links a same-kind neighbour in its row or column: a
    // piece with none stands alone (the built-in player asks this of every cell).
    const int col = colOf(cell);
    const int row = rowOf(cell);
    const auto sameKind = [&](int c, int r) {
        return onBoard(c, r) && board.kind[cellOf(c, r)] == board.kind[cell];
    };
    if (!sameKind(col, row + 1) && !sameKind(col, row - 1) && !sameKind(col - 1, row) &&
        !sameKind(col + 1, row)) {
        return {1, 1, 1, kNoSpecial};
    }
    std::array<int, kCells> marks;
    marks.fill(1);
    return shapeOf(board, marks, cell, search(board.kind, marks, cell));
}

int largestGroup(BoardValue& board, int* lastCount) {
    unmarkAll(board);
    int largest = 0;
    int count = 0;
    for (int i = 0; i < kCells; ++i) {
        count = board.has(i) ? search(board.kind, board.marks, i) : 0;
        largest = std::max(largest, count);
    }
    if (lastCount != nullptr) *lastCount = count;
    return largest;
}

bool hasTappableGroup(const BoardValue& board) {
    std::array<int, kCells> marks;
    for (int i = 0; i < kCells; ++i) {
        if (!board.has(i) || board.locks[i] > 0) continue;
        marks.fill(1);
        if (search(board.kind, marks, i) >= 3) return true;
    }
    return false;
}

}  // namespace rules
