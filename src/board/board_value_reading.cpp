// The live board read into the rules' plain value, for callers that play
// turns without the screen from where the play stands.

#include "board/piece_index.h"
#include "board/zq_board.h"
#include "board/zq_sp.h"
#include "profile/zq_app.h"

rules::BoardValue ZQ_Board::boardValue() const {
    const ZQ_App* app = ZQ_App::share();
    rules::BoardValue value = rules::emptyBoard(app->curLevel);
    const PieceView board(*this);
    for (int i = 0; i < kCells; ++i) {
        value.tiles[i] = cellState[i];
        const ZQ_Sp* piece = board.at(i);
        if (piece == nullptr) continue;
        value.place(i, piece->kind);
        value.locks[i] = piece->lockLevel;
        value.special[i] = piece->specialFlags();
    }
    value.tallies = {killNum, crossNum, fireNum, bombNum};
    value.score = app->levelScore;
    value.magic = magic;
    value.magicCap = app->m_v();
    value.comboCount = comboCount;
    value.super = isSuper;
    return value;
}
