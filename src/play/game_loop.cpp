// The play loop: one step every 0.03 s. Its order is what keeps the phases of
// a clear from overlapping: shake poll, reshuffle, pause gate, result hand-over,
// board entry, then the play step (hint, time, combo, super mode, and the
// first phase of a clear that is under way). The tap starts here too: the HUD
// takes its look, then the board the tap.

#include "board/zq_sp.h"
#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "play/zq_game.h"
#include "profile/zq_app.h"
#include "ui/widgets.h"

void ZQ_Game::updateGame() {
    ++loopSteps_;
    makeAccelerate();
    if (isResetting()) {
        if (isReshuffling) reshuffleStep();
        return;
    }
    if (pauseWanted && !busy()) pauseWhenAtRest();
    if (isPause_ || isTsOpen_ || overState_ == kOverTimeOut) return;
    if (overState_ == kOverResultDue) {
        if (gameState_ == kGamePlaying) computeResult();
        overState_ = kOverResultDone;
        return;
    }
    if (gameState_ == kGameBuilt) {
        gameState_ = kGamePlaying;
        return;
    }
    if (gameState_ > kGamePlaying) {
        resultStep();
        return;
    }
    if (isInitDrop()) {
        boardEntryStep();
        return;
    }
    playStep();
}

void ZQ_Game::boardEntryStep() {
    eng::logLine("is_init_game");
    if (initDropRow < kSide) {
        for (int col = 0; col < kSide; ++col) {
            ZQ_Sp* piece = pieceAt(initDropRow * kSide + col);
            if (piece != nullptr && piece->awaitDrop) {
                piece->actAddNew_init();
                piece->awaitDrop = false;
            }
        }
        widgets::tw_playEffect("sound/add_new.wav");
    }
    initDropRow += 1;

    if (anyPiece(&ZQ_Sp::awaitDrop)) return;
    setBoardPhase(Phase::AtRest);
    teachShowFirst();
    afterEntry = true;
    check_link();
}

void ZQ_Game::playStep() {
    if (!inBombPhase && !isTeachPending() && hintArmed && hasTapped) {
        idleTicks += 1;
        if (idleTicks > kHintIdleSteps) {
            idleTicks = 0;
            testGame();
            hintArmed = false;
        }
    }

    if (hud_.timeLabel != nullptr) hud_.timeLabel->setVisible(true);
    if (timeLeft_ <= 0) {
        timeUp();
        return;
    }
    overState_ = kOverPlaying;
    timeTick_ += 1;
    // The clock stands still while a tutorial is pending; the tick keeps counting.
    if (timeTick_ > kStepsPerSecond - 1 && !isTeachPending()) {
        timeLeft_ -= 1;
        timeTick_ = 0;
        showTimeLeft();
    }
    updateTimeFlash();

    if (comboCount > 0) {
        comboTicks += 1;
        if (comboTicks > kComboSteps) {
            comboCount = 0;
            comboTicks = 0;
        }
    }
    if (isSuper) {
        superTicks += 1;
        if (superTicks > kSuperSteps) {
            isSuper = false;
            removeChildByTag(kSuperBottomTag, true);
            removeChildByTag(kSuperTopTag, true);
        }
    }
    phaseTicks += 1;
    if (phaseTicks > 999) phaseTicks = 0;

    if (inSkill0) {
        skill0Step();
    } else if (isChecking()) {
        checkClear();
    } else if (inEffects()) {
        dealEffects();
    } else if (needFit()) {
        if (!anyPiece(&ZQ_Sp::isMerging)) {
            tempFuncFit();
            setBoardPhase(Phase::Dealing);
        }
    } else if (isDropping()) {
        fallAndRefillStep();
    } else {
        dealStep();
    }
}

void ZQ_Game::timeUp() {
    eng::logLine("######");
    hideSkillTip();
    // A pause still waiting for the board is dropped: the result comes first.
    pauseWanted = false;
    showPauseButtonDown(false);
    clearLeftoversForResult();
    if (hud_.timeFlash != nullptr) {
        hud_.timeFlash->stopAllActions();
        hud_.timeFlash->setVisible(false);
    }
    hud_.isTimeFlashing = false;
    overState_ = kOverTimeOut;
    if (hud_.timeOutSprite != nullptr) {
        hud_.timeOutSprite->setVisible(true);
        hud_.timeOutSprite->runAction(eng::act::seq(eng::act::scaleTo(0.1f, 1.0f), eng::act::delay(1.0f),
                                                    eng::act::callFunc([this] { do_over_state(); })));
    } else {
        // Without the picture the hand-over still happens, at once.
        do_over_state();
    }
}

void ZQ_Game::clearLeftoversForResult() {
    // The board stops with the clock, and a clear caught half-way would stay
    // frozen in its glow under the result. Its pieces are booked or not
    // already; only their look goes. The super frame goes out with the clock.
    removeChildByTag(kSuperBottomTag, true);
    removeChildByTag(kSuperTopTag, true);
    const bool clearing = isChecking() || inEffects() || needFit() || canDoDeal();
    for (int cell = 0; cell < kCells; ++cell) {
        ZQ_Sp* piece = pieceAt(cell);
        if (piece == nullptr) continue;
        if (piece->isCleared || piece->isMerging || (clearing && piece->linkMark >= 2)) {
            piece->stopAllActions();
            piece->setVisible(false);
        }
    }
}

bool ZQ_Game::onTouchBegan(const eng::Touch& touch) {
    if (hud_.isSkillTipShown) hideSkillTip();
    return ZQ_Board::onTouchBegan(touch);
}

bool ZQ_Game::screenTakesTaps() const {
    // Once time is up the board is frozen: gameState stays kGamePlaying while the
    // time-out picture shows, so overState decides, or a late tap would still score.
    return !isPause_ && gameState_ == kGamePlaying && overState_ == kOverPlaying;
}
