// The group search. A group is whatever this fixed family of twelve steps
// reaches from the tapped piece, in this order: a step never turns straight
// back and the two-direction steps never turn to a third side. A path through
// a group never needs either move, so in practice it reaches what a flood fill
// would; the order of the steps is what matters (it fixes the marks and the
// log). Every rule that needs a group (tap, hint,
// settle, reshuffle, the built-in player's reading) runs these same steps.

#include <algorithm>
#include <array>

#include "board/piece_index.h"
#include "board/zq_board.h"
#include "board/zq_sp.h"
#include "engine/core/log.h"

namespace {

enum Step { U, D, L, R, UL, UR, DL, DR, LU, LD, RU, RD, kNoStep };

struct StepRule {
    int dCol;
    int dRow;
    Step follow[3];
};

// Direction of each step, and the steps that follow from the piece it linked.
constexpr std::array<StepRule, 12> kRules{{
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
}};

/// The pieces on the board, read once: no piece comes or goes during a search.
struct LiveBoard {
    std::array<ZQ_Sp*, ZQ_Board::kCells> pieces{};
    int* linkNum = nullptr;

    bool has(int cell) const { return pieces[cell] != nullptr; }
    int kind(int cell) const { return pieces[cell]->kind; }
    int mark(int cell) const { return pieces[cell]->linkMark; }
    void raise(int cell) { ++pieces[cell]->linkMark; }
};

/// Kinds and marks copied out, for reading a group without touching the board.
struct ScratchBoard {
    std::array<int, ZQ_Board::kCells> kinds{};  // -1: no piece
    std::array<int, ZQ_Board::kCells> marks{};
    int* linkNum = nullptr;

    bool has(int cell) const { return kinds[cell] >= 0; }
    int kind(int cell) const { return kinds[cell]; }
    int mark(int cell) const { return marks[cell]; }
    void raise(int cell) { ++marks[cell]; }
};

template <class Board>
void runStep(Board& board, Step step, int col, int row) {
    const StepRule& rule = kRules[step];
    const int cell = row * ZQ_Board::kSide + col;
    if (!board.has(cell)) return;
    const int toCol = col + rule.dCol;
    const int toRow = row + rule.dRow;
    // The piece stands on the edge it moves towards.
    if (toCol < 0 || toCol >= ZQ_Board::kSide || toRow < 0 || toRow >= ZQ_Board::kSide) return;
    const int to = toRow * ZQ_Board::kSide + toCol;
    if (!board.has(to) || board.mark(to) != 1 || board.kind(to) != board.kind(cell)) return;
    board.raise(to);
    board.raise(cell);
    ++*board.linkNum;
    for (Step next : rule.follow) {
        if (next != kNoStep) runStep(board, next, toCol, toRow);
    }
}

template <class Board>
void searchFrom(Board& board, int col, int row) {
    *board.linkNum = 1;
    runStep(board, U, col, row);
    runStep(board, D, col, row);
    runStep(board, L, col, row);
    runStep(board, R, col, row);
}

LiveBoard liveBoard(const ZQ_Board& game, int& linkNum) {
    LiveBoard board;
    const PieceIndex index(game);
    for (int i = 0; i < ZQ_Board::kCells; ++i) board.pieces[i] = index.at(i);
    board.linkNum = &linkNum;
    return board;
}

void runLive(ZQ_Board& game, Step step, int col, int row) {
    LiveBoard board = liveBoard(game, game.linkNum);
    runStep(board, step, col, row);
}

}  // namespace

void ZQ_Board::check_sp_u(int col, int row) {
    runLive(*this, U, col, row);
}
void ZQ_Board::check_sp_d(int col, int row) {
    runLive(*this, D, col, row);
}
void ZQ_Board::check_sp_l(int col, int row) {
    runLive(*this, L, col, row);
}
void ZQ_Board::check_sp_r(int col, int row) {
    runLive(*this, R, col, row);
}
void ZQ_Board::check_sp_u_l(int col, int row) {
    runLive(*this, UL, col, row);
}
void ZQ_Board::check_sp_u_r(int col, int row) {
    runLive(*this, UR, col, row);
}
void ZQ_Board::check_sp_d_l(int col, int row) {
    runLive(*this, DL, col, row);
}
void ZQ_Board::check_sp_d_r(int col, int row) {
    runLive(*this, DR, col, row);
}
void ZQ_Board::check_sp_l_u(int col, int row) {
    runLive(*this, LU, col, row);
}
void ZQ_Board::check_sp_l_d(int col, int row) {
    runLive(*this, LD, col, row);
}
void ZQ_Board::check_sp_r_u(int col, int row) {
    runLive(*this, RU, col, row);
}
void ZQ_Board::check_sp_r_d(int col, int row) {
    runLive(*this, RD, col, row);
}

void ZQ_Board::searchGroupFrom(int col, int row) {
    LiveBoard board = liveBoard(*this, linkNum);
    searchFrom(board, col, row);
}

void ZQ_Board::unmarkAll() {
    const PieceIndex board(*this);
    for (int i = 0; i < kCells; ++i) {
        if (ZQ_Sp* piece = board.at(i)) piece->linkMark = 1;
    }
}

void ZQ_Board::countGroups() {
    int count = 0;
    LiveBoard board = liveBoard(*this, count);
    for (ZQ_Sp* piece : board.pieces) {
        if (piece != nullptr) piece->linkMark = 1;
    }
    maxLinkNum = 0;
    // Marks stay between cells, so each group is counted once, from its first piece.
    for (int i = 0; i < kCells; ++i) {
        count = 0;
        if (board.pieces[i] == nullptr) {
            eng::logLine("********* NULL *********");
        } else {
            searchFrom(board, i % kSide, i / kSide);
            maxLinkNum = std::max(maxLinkNum, count);
        }
        linkNum = count;
    }
}

bool ZQ_Board::hasTappableGroup() const {
    int count = 0;
    ScratchBoard board;
    board.linkNum = &count;
    std::array<bool, kCells> tappable{};
    const PieceIndex index(*this);
    for (int i = 0; i < kCells; ++i) {
        const ZQ_Sp* piece = index.at(i);
        board.kinds[i] = piece != nullptr ? piece->kind : -1;
        tappable[i] = piece != nullptr && piece->lockLevel == 0;
    }
    // A group counts only when a tap can start it: from one of its free pieces.
    for (int i = 0; i < kCells; ++i) {
        if (!tappable[i]) continue;
        board.marks.fill(1);
        searchFrom(board, i % kSide, i / kSide);
        if (count >= 3) return true;
    }
    return false;
}

void ZQ_Board::countShape(int& rowCount, int& colCount) const {
    rowCount = 1;
    colCount = 1;
    const PieceIndex board(*this);
    for (int i = 0; i < kCells; ++i) {
        const ZQ_Sp* piece = board.at(i);
        if (piece == nullptr || piece->linkMark < 2 || piece->tag() == tapTag) continue;
        if (piece->row == tapRow) ++rowCount;
        if (piece->col == tapCol) ++colCount;
    }
}

int ZQ_Board::specialForShape(int groupSize, int rowCount, int colCount, bool goldGroup) {
    if (groupSize < 4 || goldGroup) return kNoSpecial;
    if (rowCount >= 3 && colCount >= 3) return kCrossSpecial;
    if (rowCount >= 5 || colCount >= 5) return kFireSpecial;
    return kBombSpecial;
}

ZQ_Board::GroupReading ZQ_Board::groupAt(int cell) const {
    GroupReading reading;
    if (cell < 0 || cell >= kCells) return reading;
    const ZQ_Sp* tapped = pieceAt(cell);
    if (tapped == nullptr || tapped->lockLevel > 0) return reading;

    int count = 0;
    ScratchBoard board;
    board.linkNum = &count;
    const PieceIndex index(*this);
    for (int i = 0; i < kCells; ++i) {
        const ZQ_Sp* piece = index.at(i);
        board.kinds[i] = piece != nullptr ? piece->kind : -1;
        board.marks[i] = 1;
    }
    const int col = cell % kSide;
    const int row = cell / kSide;
    searchFrom(board, col, row);

    reading.linkNum = count;
    reading.rowCount = 1;
    reading.colCount = 1;
    for (int i = 0; i < kCells; ++i) {
        if (i == cell || board.marks[i] < 2) continue;
        if (i / kSide == row) ++reading.rowCount;
        if (i % kSide == col) ++reading.colCount;
    }
    reading.specialToMake =
        specialForShape(count, reading.rowCount, reading.colCount, tapped->kind == ZQ_Sp::kGold);
    return reading;
}
