#pragma once
// What a test or a benchmark does to a play that no player can: a few named
// operations on the play screen's private state, and the hooks it answers
// for the board, asked for directly. Only tests and benchmarks include this;
// the play screen names it as its one friend.

#include <string>

#include "play/zq_game.h"

class PlayProbe {
  public:
    /// Forgets a pause press remembered while the board was busy, and the
    /// pause button's pressed look, as though it was never pressed.
    static void forgetPauseRequest(ZQ_Game& game) {
        game.pauseWanted = false;
        game.showPauseButtonDown(false);
    }

    /// The play screen's answers to what the board asks of its screen, asked
    /// for directly, as a rule would ask for them.
    struct Hooks {
        ZQ_Game& game;
        void addParEfx(const std::string& name, float x, float y, int z, int tag) {
            game.addParEfx(name, x, y, z, tag);
        }
        void addGoldEfx(float x, float y) { game.addGoldEfx(x, y); }
        void addBombEfx(float x, float y) { game.addBombEfx(x, y); }
        void addFireEfx(float x, float y) { game.addFireEfx(x, y); }
        void addCrossEfx(float x, float y) { game.addCrossEfx(x, y); }
        void addLockEfx(float x, float y) { game.addLockEfx(x, y); }
        void addZhenEfx(float x, float y, int kind) { game.addZhenEfx(x, y, kind); }
        void gameShowOOO(int n) { game.gameShowOOO(n); }
    };
    static Hooks hooks(ZQ_Game& game) { return {game}; }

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
