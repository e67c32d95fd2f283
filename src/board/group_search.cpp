// The group search on the live board. The rules (rules/group.h) hold the
// search itself, the game's fixed family of twelve steps; here the pieces'
// kinds and marks are read into the rules' value and the marks written back.
// Every rule that needs a group (tap, hint, settle, reshuffle, the built-in
// player's reading) runs these same steps.

#include <algorithm>

#include "board/piece_index.h"
#include "board/zq_board.h"
#include "board/zq_sp.h"
#include "engine/core/log.h"
#include "rules/group.h"

namespace {

/// The live pieces' kinds and marks as the rules read them.
struct LiveMarks {
    explicit LiveMarks(const ZQ_Board& game) : index(game) {
        value.kind.fill(rules::kEmpty);
        for (int i = 0; i < ZQ_Board::kCells; ++i) {
            if (const ZQ_Sp* piece = index.at(i)) {
                value.kind[i] = piece->kind;
                value.marks[i] = piece->linkMark;
            }
        }
    }
    /// The marks the search raised, back onto the pieces.
    void writeBack() const {
        for (int i = 0; i < ZQ_Board::kCells; ++i) {
            if (ZQ_Sp* piece = index.at(i)) piece->linkMark = value.marks[i];
        }
    }

    PieceIndex index;
    rules::BoardValue value;
};

/// One search step on the live pieces; returns the pieces it linked.
int runLive(const ZQ_Board& game, rules::SearchStep step, int col, int row) {
    LiveMarks live(game);
    const int linked = rules::searchStep(live.value, step, col, row);
    live.writeBack();
    return linked;
}

}  // namespace

void ZQ_Board::check_sp_u(int col, int row) {
    linkNum += runLive(*this, rules::kUp, col, row);
}
void ZQ_Board::check_sp_d(int col, int row) {
    linkNum += runLive(*this, rules::kDown, col, row);
}
void ZQ_Board::check_sp_l(int col, int row) {
    linkNum += runLive(*this, rules::kLeft, col, row);
}
void ZQ_Board::check_sp_r(int col, int row) {
    linkNum += runLive(*this, rules::kRight, col, row);
}
void ZQ_Board::check_sp_u_l(int col, int row) {
    linkNum += runLive(*this, rules::kUpLeft, col, row);
}
void ZQ_Board::check_sp_u_r(int col, int row) {
    linkNum += runLive(*this, rules::kUpRight, col, row);
}
void ZQ_Board::check_sp_d_l(int col, int row) {
    linkNum += runLive(*this, rules::kDownLeft, col, row);
}
void ZQ_Board::check_sp_d_r(int col, int row) {
    linkNum += runLive(*this, rules::kDownRight, col, row);
}
void ZQ_Board::check_sp_l_u(int col, int row) {
    linkNum += runLive(*this, rules::kLeftUp, col, row);
}
void ZQ_Board::check_sp_l_d(int col, int row) {
    linkNum += runLive(*this, rules::kLeftDown, col, row);
}
void ZQ_Board::check_sp_r_u(int col, int row) {
    linkNum += runLive(*this, rules::kRightUp, col, row);
}
void ZQ_Board::check_sp_r_d(int col, int row) {
    linkNum += runLive(*this, rules::kRightDown, col, row);
}

void ZQ_Board::searchGroupFrom(int col, int row) {
    LiveMarks live(*this);
    linkNum = rules::searchGroup(live.value, row * kSide + col);
    live.writeBack();
}

void ZQ_Board::unmarkAll() {
    const PieceIndex board(*this);
    for (int i = 0; i < kCells; ++i) {
        if (ZQ_Sp* piece = board.at(i)) piece->linkMark = 1;
    }
}

void ZQ_Board::countGroups() {
    LiveMarks live(*this);
    for (int i = 0; i < kCells; ++i) {
        if (!live.value.has(i)) eng::logLine("********* NULL *********");
    }
    // Marks stay between cells, so each group is counted once, from its first piece.
    maxLinkNum = rules::largestGroup(live.value, &linkNum);
    live.writeBack();
}

bool ZQ_Board::hasTappableGroup() const {
    return rules::hasTappableGroup(boardValue());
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
    return rules::specialForShape(groupSize, rowCount, colCount, goldGroup);
}

ZQ_Board::GroupReading ZQ_Board::groupAt(int cell) const {
    const rules::Group group = rules::groupAt(boardValue(), cell);
    return {group.linkNum, group.rowCount, group.colCount, group.special};
}
