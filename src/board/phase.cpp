// The one phase of play, read from the board's state, and the one test of
// whether the board is busy that every gate asks.

#include <cmath>

#include "board/zq_board.h"
#include "board/zq_sp.h"

ZQ_Board::Phase ZQ_Board::boardPhase() const {
    if (boardPhase_ == Phase::Falling) return needNew || isRefilling ? Phase::Refilling : Phase::Falling;
    if (boardPhase_ != Phase::AtRest) return boardPhase_;
    if (isBusy) return Phase::Flash;
    // The moves end a step after their phase: a fall, a drop-in, a merging
    // piece's flight, and the entry's glide, which sets no flag at all.
    Phase moving = Phase::AtRest;
    for (const auto& child : children()) {
        const ZQ_Sp* piece = ZQ_Sp::of(*child);
        if (piece == nullptr) continue;
        if (piece->isMerging) return Phase::Fitting;
        if (piece->isMoving) return Phase::Falling;
        if (piece->isAdding) return Phase::Refilling;
        const eng::Vec2 home = ZQ_Sp::cellCentre(piece->col, piece->row);
        if (std::fabs(piece->position().x - home.x) > 0.5f || std::fabs(piece->position().y - home.y) > 0.5f)
            moving = Phase::Entry;
    }
    return moving;
}

bool ZQ_Board::busy() const {
    switch (phase()) {
        case Phase::Built:
        case Phase::AtRest:
        case Phase::TimeOut:
        case Phase::Result:
            return false;
        default:
            return true;
    }
}
