// The play loop: one step every 0.03 s. Its order is what keeps the phases of
// a clear from overlapping: shake poll, reshuffle, pause gate, result hand-over,
// board entry, then the play step (hint, time, combo, super mode, and the
// first phase of a clear that is under way).

#include "board/piece_index.h"
#include "board/zq_sp.h"
#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "engine/core/random_clock.h"
#include "play/zq_game.h"
#include "profile/zq_app.h"
#include "shell/scaling.h"

// Each gate returns, so an earlier state holds back all the later ones. makeAccelerate comes
// before the isResetting test because a shake can start a reshuffle there, whose first pass then
// runs in this same step.
void ZQ_Game::updateGame() {
    ZQ_App* app = ZQ_App::share();
    ++loopSteps;
    makeAccelerate();
    if (app->isResetting) {
        if (isReshuffling) reshuffleStep();
        return;
    }
    if (isPause || isTsOpen || overState == 1) return;
    if (overState == 2) {
        if (gameState == 2) computeResult();
        overState += 1;
        return;
    }
    if (gameState == 0) {
        gameState = 2;
        return;
    }
    if (gameState >= 3) {
        resultStep();
        return;
    }
    if (isInitDrop) {
        boardEntryStep();
        return;
    }
    playStep();
}

void ZQ_Game::boardEntryStep() {
    eng::logLine("is_init_game");
    if (initDropRow <= 6) {
        for (int col = 0; col < kSide; ++col) {
            ZQ_Sp* piece = pieceAt(initDropRow * kSide + col);
            if (piece != nullptr && piece->awaitDrop) {
                piece->actAddNew_init();
                piece->awaitDrop = false;
            }
        }
        ZQ_App::share()->tw_playEffect("sound/add_new.wav");
    }
    initDropRow += 1;

    isInitDrop = false;
    for (const auto& child : children()) {
        const auto* piece = dynamic_cast<const ZQ_Sp*>(child.get());
        if (piece != nullptr && piece->awaitDrop) isInitDrop = true;
    }
    if (isInitDrop) return;
    teachShowFirst();
    // check_link may find no group of three and start a reshuffle; with this flag on,
    // reshuffleStep stops only the loops and lets the entry glides finish.
    afterEntry = true;
    check_link();
}

void ZQ_Game::playStep() {
    if (!inBombPhase && !isTeachPending() && hintArmed && hasTapped) {
        // The hint comes after 101 counted steps, about 3 s at 0.03 s each. recordTap restarts the
        // count. Once shown, hintArmed stays off until a group of three or more or a reshuffle
        // sets it again.
        idleTicks += 1;
        if (idleTicks > 100) {
            idleTicks = 0;
            testGame();
            hintArmed = false;
        }
    }

    if (timeLabel != nullptr) timeLabel->setVisible(true);
    if (timeLeft <= 0) {
        timeUp();
        return;
    }
    overState = 0;
    timeTick += 1;
    // The clock stands still while a tutorial is pending; the tick keeps counting.
    if (timeTick > kStepsPerSecond - 1 && !isTeachPending()) {
        // Extra ticks are dropped, not carried over: after a tutorial that lasted 200 steps, the
        // first step without it takes one second off and restarts the tick at 0.
        timeLeft -= 1;
        timeTick = 0;
        showTimeLeft();
    }
    updateTimeFlash();

    if (comboCount > 0) {
        comboTicks += 1;
        // countCombo zeroes comboTicks, so the next group has to come within 35 steps, about 1 s,
        // or the row starts over.
        if (comboTicks > 35) {
            comboCount = 0;
            comboTicks = 0;
        }
    }
    if (isSuper) {
        superTicks += 1;
        // Super mode lasts 281 steps, about 8.4 s. countCombo ignores groups meanwhile, and the
        // row that led here lapses long before the end, so the next one starts from zero.
        if (superTicks > 280) {
            isSuper = false;
            removeChildByTag(90000, true);
            removeChildByTag(90001, true);
        }
    }
    phaseTicks += 1;
    if (phaseTicks > 999) phaseTicks = 0;

    // One branch runs per step, and the order matters: a chain finishes before the special is
    // made, and the special is in place before the drop is computed. With all the flags off,
    // dealStep returns without doing anything.
    if (inSkill0) {
        skill0Step();
    } else if (isChecking) {
        checkClear();
    } else if (inEffects) {
        dealEffects();
    } else if (needFit) {
        bool merging = false;
        for (const auto& child : children()) {
            const auto* piece = dynamic_cast<const ZQ_Sp*>(child.get());
            if (piece != nullptr && piece->isMerging) merging = true;
        }
        if (!merging) {
            tempFuncFit();
            canDoDeal = true;
            needFit = false;
        }
    } else if (isDropping) {
        fallAndRefillStep();
    } else {
        dealStep();
    }
}

void ZQ_Game::timeUp() {
    eng::logLine("######");
    if (timeFlash != nullptr) {
        timeFlash->stopAllActions();
        timeFlash->setVisible(false);
    }
    isTimeFlashing = false;
    // overState 1 stops updateGame at its gate, so timeUp does not run again while the picture
    // grows for 0.1 s and stays for 1 s.
    overState = 1;
    if (timeOutSprite != nullptr) {
        timeOutSprite->setVisible(true);
        timeOutSprite->runAction(eng::act::seq(eng::act::scaleTo(0.1f, 1.0f), eng::act::delay(1.0f),
                                               eng::act::callFunc([this] { do_over_state(); })));
    } else {
        // Without the picture the hand-over still happens, at once.
        do_over_state();
    }
}

void ZQ_Game::dealStep() {
    ZQ_App* app = ZQ_App::share();
    if (canDoDeal) {
        eng::logLine("can_do_deal");
        canDeal = true;
        for (const auto& child : children()) {
            const auto* piece = dynamic_cast<const ZQ_Sp*>(child.get());
            if (piece != nullptr && piece->linkMark >= 2) canDeal = false;  // a merging piece still flies
        }
    }
    if (!canDeal) return;
    eng::logLine("can_deal");

    const PieceIndex board(*this);
    for (int i = 0; i < kCells; ++i) {
        if (board.at(i) == nullptr) app->setMapData(i, 0);
    }
    // Rows count up from the bottom, and each gap adds one pitch of 41 points. With only rows 0
    // and 1 empty, the piece of row 2 gets fallDist 82 and row 0, and colNewCount ends at 2.
    for (int c = 0; c < kSide; ++c) {
        fallOffset = 0;
        colNewCount[c] = 0;
        for (int r = 0; r < kSide; ++r) {
            const int i = r * kSide + c;
            if (app->getMapData(i) == 0) {
                gapSeen = true;
                colNewCount[c] += 1;
            } else if (ZQ_Sp* piece = board.at(i)) {
                if (piece->lockLevel > 0) {
                    // A lock on its tile closes the column: nothing falls past it
                    // and the gaps below it wait for a later computation.
                    if (cellState[i] > 0) {
                        // With gaps in rows 1 and 5 and a closing lock in row 3, the piece of row
                        // 2 falls by 41, then both counts restart, so only the gap in row 5 is
                        // refilled.
                        fallOffset = 0;
                        colNewCount[c] = 0;
                    }
                } else {
                    piece->fallDist = fallOffset;
                    piece->row -= fallOffset / 41;
                }
                gapSeen = false;
            }
            if (gapSeen) fallOffset += 41;
        }
    }
    // All cells are marked filled for the next clear. A gap left under a lock is found again then,
    // because the index has no piece for it.
    for (int i = 0; i < kCells; ++i) app->setMapData(i, 1);
    canDeal = false;
    isDropping = true;
    canDoDeal = false;
}

void ZQ_Game::fallAndRefillStep() {
    bool falling = false;
    for (const auto& child : children()) {
        auto* piece = dynamic_cast<ZQ_Sp*>(child.get());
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
        eng::rnd::srand48(static_cast<long>(eng::clock::now()));
        for (int c = 0; c < kSide; ++c) {
            for (int k = 0; k < colNewCount[c]; ++k) {
                const int kind = refillKind();
                auto made = ZQ_Sp::createNode(ZQ_Sp::frameName(kind, 0), kind);
                // Without a node the cell stays empty and counts as a gap in the next dealStep.
                if (made == nullptr) continue;
                ZQ_Sp* piece = made.get();
                // Stacked above the top edge in the order of their target rows.
                piece->setPosition(designPoint(34.0f + 41.0f * static_cast<float>(c),
                                               501.0f + 41.0f * static_cast<float>(colNewCount[c] - k)));
                piece->col = c;
                // With two new pieces in a column, k = 0 starts at a design height of 583 and is
                // meant for row 6, k = 1 at 542 for row 5.
                piece->row = 6 - k;
                addChild(std::move(made), kPieceZ, kPieceTag + (6 - k) * kSide + c);
                piece->actAddNew();
                if (piece->isFruit()) addGlow(piece, 2);
            }
        }
        colNewCount.fill(0);
        needNew = false;
    } else {
        // When nothing has to be added, this lets the step run on to its end; otherwise the return
        // below would leave isDropping set and check_link would not be reached.
        isRefilling = true;
    }

    if (!isRefilling) return;
    bool adding = false;
    for (const auto& child : children()) {
        const auto* piece = dynamic_cast<const ZQ_Sp*>(child.get());
        if (piece != nullptr && piece->isAdding) adding = true;
    }
    isRefilling = adding;
    isBusy = adding;
    if (adding) return;
    ZQ_App::share()->tw_playEffect("sound/add_new.wav");
    isDropping = false;
    check_link();
}
