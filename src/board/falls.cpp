// Falls and refills: once a clear is over the gaps are computed column by
// column, the pieces above fall into them, and new pieces drop in from above
// the board; then the settle step books the wave.

#include "rules/falls.h"
#include "board/game_random.h"
#include "board/piece_index.h"
#include "board/zq_board.h"
#include "board/zq_sp.h"
#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "profile/zq_app.h"
#include "ui/widgets.h"

void ZQ_Board::dealStep() {
    // At rest on a board a reshuffle gave up on: the clock runs, then it is tried again.
    if (isReshuffling && boardPhase_ == Phase::AtRest) {
        retestDeadBoard();
        return;
    }
    if (!canDoDeal()) return;
    eng::logLine("can_do_deal");
    // A merging piece still flies.
    if (anyPiece([](const ZQ_Sp& piece) { return piece.linkMark >= 2; })) return;
    eng::logLine("can_deal");

    // Falls are whole cells, counted in design points; the rules compute them
    // (a lock on its tile closes its column), the pieces take them on.
    constexpr int pitch = static_cast<int>(cellPitch);
    const PieceView board(*this);
    for (int i = 0; i < kCells; ++i) {
        if (board.at(i) == nullptr) setMapData(i, 0);
    }
    const rules::Falls falls = rules::computeFalls(boardValue());
    for (int i = 0; i < kCells; ++i) {
        ZQ_Sp* piece = board.at(i);
        if (piece == nullptr || piece->lockLevel > 0) continue;
        piece->fallDist = falls.rows[i] * pitch;
        piece->row -= falls.rows[i];
    }
    for (int c = 0; c < kSide; ++c) colNewCount[c] = falls.newInColumn[c];
    for (int i = 0; i < kCells; ++i) setMapData(i, 1);
    setBoardPhase(Phase::Falling);
}

void ZQ_Board::fallAndRefillStep() {
    bool falling = false;
    for (const auto& child : children()) {
        ZQ_Sp* piece = ZQ_Sp::of(*child);
        if (piece == nullptr || piece->fallDist <= 0) continue;
        falling = true;
        if (!piece->isMoving) piece->moveDown();
    }
    isFalling = falling;
    if (isFalling) return;

    needNew = false;
    for (int c = 0; c < kSide; ++c) needNew = needNew || colNewCount[c] > 0;
    if (needNew) {
        isRefilling = true;
        GameRandom random;
        random.beforeRefill();
        const int level = ZQ_App::share()->curLevel;
        for (int c = 0; c < kSide; ++c) {
            for (int k = 0; k < colNewCount[c]; ++k) {
                // The lesson of level 1 may keep a column's kind, before the rules for 4 and gold.
                const int kind =
                    rules::refillKindFrom(teachRefillKind(rules::refillDraw(random)), level, random);
                auto made = ZQ_Sp::createNode(ZQ_Sp::frameName(kind, ZQ_Sp::kRestFrame), kind);
                if (made == nullptr) continue;
                ZQ_Sp* piece = made.get();
                // Stacked above the top edge in the order of their target rows.
                piece->setPosition(cellPoint(c, colNewCount[c] - k, kRefillOffset));
                piece->col = c;
                piece->row = kSide - 1 - k;
                addPiece(std::move(made), kPieceZ, kPieceTag + (kSide - 1 - k) * kSide + c);
                piece->actAddNew();
                if (piece->isFruit()) addGlow(piece, ZQ_Sp::kHighlightFrame);
            }
        }
        colNewCount.fill(0);
        needNew = false;
    } else {
        isRefilling = true;
    }

    if (!isRefilling) return;
    const bool adding = anyPiece(&ZQ_Sp::isAdding);
    isRefilling = adding;
    isBusy = adding;
    if (adding) return;
    widgets::tw_playEffect("sound/add_new.wav");
    setBoardPhase(Phase::AtRest);
    check_link();
}
