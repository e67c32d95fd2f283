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

    PieceView index;
    rules::BoardValue value;
};

}  // namespace

rules::Group ZQ_Board::searchTappedGroup() {
    LiveMarks live(*this);
    const rules::Group group = rules::searchTap(live.value, tapRow * kSide + tapCol);
    live.writeBack();
    linkNum = group.linkNum;
    return group;
}

void ZQ_Board::unmarkAll() {
    const PieceView board(*this);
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

ZQ_Board::GroupReading ZQ_Board::groupAt(int cell) const {
    const rules::Group group = rules::groupAt(boardValue(), cell);
    return {group.linkNum, group.rowCount, group.colCount, group.special};
}
