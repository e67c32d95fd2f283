// The idle hint: after about three idle seconds the first group of three or
// more in cell order pulses, so a stuck player sees a move.

#include "board/piece_index.h"
#include "board/zq_sp.h"
#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "play/zq_game.h"

void ZQ_Game::testGame() {
    if (isPause_ || isBusy || gameState_ != kGamePlaying || isFalling || needNew || isInitDrop() ||
        isRefilling || inSkill0 || inSkill || needFit() || inEffects()) {
        return;
    }
    const PieceView board(*this);
    for (int i = 0; i < kCells; ++i) {
        unmarkAll();
        ZQ_Sp* start = board.at(i);
        if (start == nullptr || start->lockLevel > 0) continue;  // a locked piece is never the start
        recordTap(start);
        const rules::Group group = searchTappedGroup();
        eng::logf("XXX = %d", group.rowCount);
        eng::logf("yyy = %d", group.colCount);
        if (linkNum < 3) continue;

        const bool three = linkNum == 3;
        eng::logLine(three ? "运行3" : "运行4");
        hintPulsing = true;
        for (int j = 0; j < kCells; ++j) {
            ZQ_Sp* piece = board.at(j);
            if (piece == nullptr || piece->linkMark < 2) continue;
            piece->runAction(
                eng::act::tagged(eng::act::repeatForever(eng::act::seq(eng::act::scaleTo(0.5f, 1.3f),
                                                                       eng::act::scaleTo(0.5f, 0.9f))),
                                 ZQ_Sp::kHintTag));
        }
        eng::logLine(three ? "运行3结束" : "运行4结束");
        return;
    }
}
