// The settle step that books a finished clear as score and magic, the dead
// board and its reshuffle, and the shake that reshuffles at will for magic.

#include "board/game_random.h"
#include "board/piece_index.h"
#include "board/zq_board.h"
#include "board/zq_sp.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "host/host_bridge.h"
#include "profile/zq_app.h"
#include "rules/turn.h"

namespace {

constexpr int kShakeCost = 20;
constexpr float kShakeThreshold = 18.0f;

float readAccelerometerX() {
    const auto value =
        host::HostBridge::shared().call(host::kEngineClass, "getAccelerometerX", "()F", {}, false);
    if (!value) return 0.0f;
    if (const float* f = std::get_if<float>(&*value)) return *f;
    return 0.0f;
}

}  // namespace

void ZQ_Board::check_link() {
    ZQ_App* app = ZQ_App::share();
    eng::logLine("********* check_link *********");
    countGroups();
    // The rules book the move's tallies (rules::settle) and tell a dead board.
    rules::BoardValue booked = boardValue();
    if (!rules::settle(booked)) {
        isReshuffling = false;  // a reshuffle that gave up earlier is over: the board lives again
    } else {
        resetGame();
    }
    eng::logf("############ cross_num = %d #############", crossNum);
    eng::logf("############ fire_num = %d  #############", fireNum);
    eng::logf("############ bomb_num = %d  #############", bombNum);
    eng::logf("############ kill_num = %d  #############", killNum);

    // Only the tapped group's own members score; pieces hit by sweeps bring magic.
    app->levelScore = booked.score;
    allNum = killNum + bombNum + fireNum + crossNum;
    showScore();
    eng::logf("########## all_num = %d ###########", allNum);
    magic = booked.magic;
    dealGameMagic();
    settleTotals.killNum += killNum;
    settleTotals.crossNum += crossNum;
    settleTotals.fireNum += fireNum;
    settleTotals.bombNum += bombNum;
    allNum = killNum = fireNum = crossNum = bombNum = 0;
    teachShowAfterWave();
}

void ZQ_Board::resetGame() {
    eng::logLine("游戏重置");
    idleTicks = 0;
    hintArmed = true;
    setBoardPhase(Phase::Reshuffling);
    isReshuffling = true;
    deadBoardWait = 0;
    ++resetNoticesShowing;
    showResetPanel();
}

void ZQ_Board::resetOver() {
    // A notice shown for an earlier reshuffle ends while a later one draws:
    // only the later one's own notice may give it up.
    if (resetNoticesShowing > 0 && --resetNoticesShowing > 0) return;
    if (isResetting()) setBoardPhase(Phase::AtRest);
}

void ZQ_Board::retestDeadBoard() {
    if (++deadBoardWait < kDeadBoardRetestSteps) return;
    deadBoardWait = 0;
    countGroups();
    if (hasTappableGroup()) {
        isReshuffling = false;
    } else {
        resetGame();
    }
}

void ZQ_Board::resetGameNoMagic() {
    if (isNoMagicShowing) return;
    isNoMagicShowing = true;
    eng::logLine("游戏重置没魔法");
    showNoMagicPanel();
}

void ZQ_Board::resetNoMagicOver() {
    isNoMagicShowing = false;
}

void ZQ_Board::setPieceKindPictures(ZQ_Sp* piece, int kind) {
    auto& frames = eng::Director::get().frames();
    const int own = piece->isBomb ? ZQ_Sp::kBombFrame : piece->isFire ? ZQ_Sp::kFireFrame : ZQ_Sp::kRestFrame;
    const int overlay = piece->isBomb   ? ZQ_Sp::kBombFrame
                        : piece->isFire ? ZQ_Sp::kFireFrame
                                        : ZQ_Sp::kHighlightFrame;
    piece->setDisplayFrame(frames.findOrLoadFile(ZQ_Sp::frameName(kind, own)));
    if (auto* glow = dynamic_cast<eng::Sprite*>(piece->getChildByTag(ZQ_Sp::kGlowTag))) {
        glow->setDisplayFrame(frames.findOrLoadFile(ZQ_Sp::frameName(kind, overlay)));
    }
}

void ZQ_Board::reshuffleStep() {
    // One draw of the rules' reshuffle a step; the pieces take their new kinds.
    rules::BoardValue drawn = boardValue();
    GameRandom random;
    rules::drawKinds(drawn, random);
    const PieceView board(*this);
    for (int i = 0; i < kCells; ++i) {
        ZQ_Sp* piece = board.at(i);
        if (piece == nullptr || !piece->isFruit()) continue;  // gold keeps its kind
        const int kind = drawn.kind[i];
        piece->kind = kind;
        // Right after the entry the top rows may still be gliding in: only the loops
        // stop. A bomb's or fire's loop would go on showing its old kind's frames.
        if (afterEntry) {
            piece->stopActionByTag(ZQ_Sp::kIdleTag);
            piece->stopActionByTag(ZQ_Sp::kBombLoopTag);
            piece->stopActionByTag(ZQ_Sp::kFireLoopTag);
        } else {
            // A flash or pulse cut short here would leave its scale and tint behind.
            piece->stopAllActions();
            piece->setScale(1.0f);
            piece->setColor(eng::kWhite);
        }
        setPieceKindPictures(piece, kind);
    }
    countGroups();
    if (!hasTappableGroup()) {
        eng::logLine("继续重置");
        return;
    }
    isReshuffling = false;
    afterEntry = false;
    eng::logLine("重置完毕");
    setBoardPhase(Phase::AtRest);
    check_link();
}

void ZQ_Board::makeAccelerate() {
    // Not while the board moves, nor during a reshuffle; nor over a clear the
    // time-out froze half-way (the board's own phase stays where it stood).
    if (busy() || boardPhase() != Phase::AtRest) return;
    const float a = readAccelerometerX();
    const float b = readAccelerometerX();
    const float c = readAccelerometerX();
    const auto shaken = [](float v) { return v > kShakeThreshold || v < -kShakeThreshold; };
    const bool shaking = shaken(a) || shaken(b) || shaken(c);
    if (shakeStillHeld) {
        shakeStillHeld = shaking;
        return;
    }
    if (!shaking) return;
    eng::logLine("$$$$$$$$$$$$$$$$");
    if (magic >= kShakeCost) {
        magic -= kShakeCost;
        shakeStillHeld = true;
        dealGameMagic();
        resetGame();
    } else {
        resetGameNoMagic();
    }
}
