// Clearing a tapped group: the clear animations and their end call-backs, the
// hit rule (a locked piece loses one lock instead of leaving) and the check
// that the play loop runs once every member's animation is over.

#include <functional>
#include <utility>

#include "board/piece_index.h"
#include "board/zq_board.h"
#include "board/zq_sp.h"
#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "profile/zq_app.h"
#include "rules/group.h"
#include "rules/hits.h"
#include "ui/widgets.h"

namespace {

constexpr eng::Color3 kYellow{255, 255, 0};

// Pieces without a glow child are passed over, so callers need not check the kind first.
void showGlow(ZQ_Sp* piece, bool visible) {
    if (eng::Node* glow = piece->getChildByTag(ZQ_Sp::kGlowTag)) glow->setVisible(visible);
}

/// A fruit of a clearing group glows and, unless special or locked, shows its
/// highlight at scale 1.1; 0.2 s later `done` marks it cleared.
void startClearGlow(ZQ_Sp* piece, std::function<void()> done) {
    showGlow(piece, true);
    if (!piece->isSpecial() && piece->lockLevel == 0) {
        // The idle animation is stopped first so that it does not go on setting frames against the
        // highlight.
        piece->stopActionByTag(ZQ_Sp::kIdleTag);
        piece->set_act_ex(piece->framePrefix(), ZQ_Sp::kHighlightFrame, 1, 0.5f, ZQ_Sp::kHighlightTag);
        piece->setScale(1.1f);
    }
    piece->runAction(eng::act::seq(eng::act::delay(0.2f), eng::act::callFunc(std::move(done))));
}

}  // namespace

void ZQ_Board::funcXiaoChu2(ZQ_Sp* piece) {
    widgets::tw_playEffect("sound/wu_xiao.mp3");
    if (piece->isFruit() && !piece->isSpecial()) {
        piece->stopActionByTag(ZQ_Sp::kIdleTag);
        piece->set_act_ex(piece->framePrefix(), ZQ_Sp::kHighlightFrame, 1, 0.5f, ZQ_Sp::kHighlightTag);
    }
    piece->setScale(1.2f);
    piece->setColor(kYellow);
    piece->runAction(
        eng::act::seq(eng::act::delay(0.3f), eng::act::callFunc([this, piece] { tempFuncX(piece); })));
}

// Undoes each change funcXiaoChu2 made, ending the highlight before the idle look restarts.
// Clearing isBusy comes last, once the piece looks normal again.
void ZQ_Board::tempFuncX(ZQ_Sp* piece) {
    piece->setScale(1.0f);
    piece->setColor(eng::kWhite);
    if (piece->isFruit() && !piece->isSpecial()) {
        piece->stopActionByTag(ZQ_Sp::kHighlightTag);
        piece->set_act_ex(piece->framePrefix(), ZQ_Sp::kRestFrame, 1, 0.5f, ZQ_Sp::kIdleTag);
    }
    isBusy = false;
}

void ZQ_Board::funcXiaoChu3(ZQ_Sp* piece) {
    startClearGlow(piece, [this, piece] { tempFunc0(piece); });
}

void ZQ_Board::funcXiaoChu4(ZQ_Sp* piece) {
    eng::logLine("funcXiaoChu4");
    startClearGlow(piece, [this, piece] { tempFunc1(piece); });
}

// The plain variant: it needs neither a glow nor a highlight frame, so it does not look at the
// kind, and it ends in tempFunc0 like funcXiaoChu3.
void ZQ_Board::funcXiaoChuXXX(ZQ_Sp* piece) {
    piece->setScale(1.2f);
    piece->setColor(kYellow);
    piece->runAction(
        eng::act::seq(eng::act::delay(0.2f), eng::act::callFunc([this, piece] { tempFunc0(piece); })));
}

void ZQ_Board::tempFunc0(ZQ_Sp* piece) {
    // checkClear holds back until each marked piece has this flag.
    piece->isCleared = true;
    // In super mode every cleared fruit goes off as a bomb in the check.
    if (isSuper && piece->isFruit()) piece->isBomb = true;
}

void ZQ_Board::tempFunc1(ZQ_Sp* piece) {
    piece->isCleared = true;
    if (isSuper && piece->isFruit()) piece->isBomb = true;
}

// End of the flight into the tapped cell. The tile and map were already updated when the flight
// began, so only the piece itself is left to remove.
void ZQ_Board::tempFunc2(ZQ_Sp* piece) {
    eng::logf("merge over %d", piece->tag());
    piece->removeFromParent(true);
}

void ZQ_Board::hitPiece(ZQ_Sp* piece) {
    ZQ_App* app = ZQ_App::share();
    if (piece->lockLevel > 0) {
        piece->isMerging = false;
        piece->linkMark = 1;
        showGlow(piece, false);
        piece->lockLevel -= 1;
        addLockEfx(piece->position().x, piece->position().y);
        app->levelScore += rules::lockBreakScore(piece->lockLevel);
        if (piece->lockLevel == 0) {
            if (eng::Node* lock0 = piece->getChildByTag(ZQ_Sp::kLock0Tag)) lock0->setVisible(false);
        } else {
            if (eng::Node* lock0 = piece->getChildByTag(ZQ_Sp::kLock0Tag)) lock0->setVisible(true);
            if (eng::Node* lock1 = piece->getChildByTag(ZQ_Sp::kLock1Tag)) lock1->setVisible(false);
        }
        return;
    }
    const int cell = piece->tag() - kPieceTag;
    dealZhen(cell);
    setMapData(cell, 0);
    piece->removeFromParent(true);
}

void ZQ_Board::checkClear() {
    eng::logLine("start_check");
    bool waiting = false;
    const PieceView waitBoard(*this);
    for (int i = 0; i < kCells; ++i) {
        const ZQ_Sp* piece = waitBoard.at(i);
        if (piece != nullptr && piece->linkMark >= 2 && !piece->isCleared) {
            eng::logf("tag = %d", piece->tag());
            waiting = true;
        }
    }
    if (waiting) return;
    eng::logLine("check");

    const bool groupOfThree = linkNum == 3;
    setBoardPhase(groupOfThree ? Phase::Dealing : Phase::Fitting);
    inCrossPhase = inFirePhase = inBombPhase = false;
    fireGroupSpecials();

    const PieceIndex board(*this);
    for (int i = 0; i < kCells; ++i) {
        ZQ_Sp* piece = board.at(i);
        if (piece == nullptr || piece->linkMark < 2 || piece->isFire || piece->isBomb) continue;
        const float x = piece->position().x;
        const float y = piece->position().y;
        if (groupOfThree) {
            addParEfx("", x, y, kSparkleZ, kSparkleTag);
            if (piece->kind == ZQ_Sp::kGold) addGoldEfx(x, y);
            hitPiece(piece);
            killNum += 1;
            gameShowOOO(0);
            continue;
        }
        if (rules::memberFate(linkNum, piece->kind, piece->lockLevel) == rules::MemberFate::FliesIn) {
            // It stays marked while it flies into the tapped cell; the deal waits for it.
            dealZhen(i);
            setMapData(i, 0);
            piece->runAction(eng::act::seq(eng::act::moveTo(0.1f, {tapX, tapY}),
                                           eng::act::callFunc([this, piece] { tempFunc2(piece); })));
        } else if (piece->kind == ZQ_Sp::kGold) {
            addParEfx("", x, y, kSparkleZ, kSparkleTag);
            addGoldEfx(x, y);
            hitPiece(piece);
            // A gold group makes no special (it holds none to set a chain off).
            if (!inEffects()) setBoardPhase(Phase::Dealing);
        } else {
            piece->isMerging = false;  // a locked member stays where it is
            hitPiece(piece);
        }
        killNum += 1;
    }
    if (groupOfThree) phaseTicks = 0;
}
