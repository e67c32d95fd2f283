#pragma once
// What a test or a benchmark does to a play that no player can, each as one
// named operation on the play screen's private state. Only tests and
// benchmarks include this; the play screen names it as its one friend.

#include "play/zq_game.h"

class PlayProbe {
  public:
    /// Forgets a pause press remembered while the board was busy, and the
    /// pause button's pressed look, as though it was never pressed.
    static void forgetPauseRequest(ZQ_Game& game) {
        game.pauseWanted = false;
        game.showPauseButtonDown(false);
    }

    /// Puts a level whose result has run back to the moment the result is
    /// due (time up, nothing computed, no popup shown), to run it again.
    static void rewindToResultDue(ZQ_Game& game) {
        game.gameState_ = ZQ_Game::kGamePlaying;
        game.overState_ = ZQ_Game::kOverResultDue;
        game.isWin_ = game.haveCj = game.cjTsShowing_ = false;
        game.newCjNum_ = 0;
        game.cjCursor = 0;
    }
};
