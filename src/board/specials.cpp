// Special pieces: making the group's special in the tapped cell, the sweeps
// of crosses, fires and bombs, and the chain phases that set queued specials
// off in order (crosses, then fires, then bombs wave by wave), one phase every
// few loop steps so that a chain unfolds on screen.

#include <optional>

#include "board/piece_index.h"
#include "board/zq_board.h"
#include "board/zq_sp.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "profile/saturating.h"
#include "profile/zq_app.h"
#include "rules/group.h"
#include "rules/sweeps.h"
#include "shell/scaling.h"
#include "ui/widgets.h"

namespace {

void book(const int& counter, int count) {
    if (count > 0) ZQ_App::share()->set(counter, profile::saturatingAdd(counter, count));
}

}  // namespace

class ZQ_Board::ChainStep {
  public:
    explicit ChainStep(ZQ_Board& board) : board_(board) {
        if (board.chainIndex != nullptr) return;
        own_.emplace(board);
        board.chainIndex = &*own_;
    }
    ~ChainStep() {
        if (!own_) return;
        board_.chainIndex = nullptr;
        ZQ_App* app = ZQ_App::share();
        book(app->do_cross_num(), board_.goneOff.cross);
        book(app->do_fire_num(), board_.goneOff.fire);
        book(app->do_bomb_num(), board_.goneOff.bomb);
        board_.goneOff = {};
    }
    ChainStep(const ChainStep&) = delete;
    ChainStep& operator=(const ChainStep&) = delete;

    [[nodiscard]] const PieceIndex& board() const { return *board_.chainIndex; }

  private:
    ZQ_Board& board_;
    std::optional<PieceIndex> own_;  ///< made by the outermost step only
};

int ZQ_Board::specialZ(int special) {
    if (special == kFireSpecial) return kFireZ;
    if (special == kBombSpecial || special == kCrossSpecial) return kSpecialZ;
    return kPieceZ;
}

// Turns a plain piece into the given special. Bombs and fires lose the idle loop, which would
// compete with their own loop for the picture; a cross keeps it and wears a mark at its centre.
// With kNoSpecial the piece stays plain.
void ZQ_Board::dressSpecial(ZQ_Sp* piece, int special) {
    const std::string prefix = piece->framePrefix();
    if (special == kBombSpecial || special == kFireSpecial) {
        addGlow(piece, special == kBombSpecial ? ZQ_Sp::kBombFrame : ZQ_Sp::kFireFrame);
        piece->stopActionByTag(ZQ_Sp::kIdleTag);
        if (special == kBombSpecial) {
            piece->set_act_ex(prefix, ZQ_Sp::kBombFrame, 1, 0.5f, ZQ_Sp::kBombLoopTag);
            piece->isBomb = true;
        } else {
            piece->set_act_ex(prefix, ZQ_Sp::kFireFrame, ZQ_Sp::kFireFrameCount, 0.1f, ZQ_Sp::kFireLoopTag);
            piece->isFire = true;
        }
    } else if (special == kCrossSpecial) {
        eng::logf("生成十字 %.1f", static_cast<double>(piece->contentSize().width));
        auto mark = eng::Sprite::withFrame("efx_cross0.png");
        mark->setPosition({piece->contentSize().width / 2, piece->contentSize().height / 2});
        eng::Sprite* markNode = piece->addChild(std::move(mark), ZQ_Sp::kCrossMarkZ, ZQ_Sp::kCrossMarkTag);
        markNode->runAction(
            eng::act::seq(eng::act::animate(loadAct("efx_cross", 3, 0.1f)),
                          eng::act::callFuncN([this](eng::Node* n) { sp_act_over_efx_cross(n); })));
        addGlow(piece, ZQ_Sp::kHighlightFrame);
        piece->isCross = true;
    }
    if (piece->parent() == this) reorderChild(piece, specialZ(special));
}

void ZQ_Board::sp_act_over_efx_cross(eng::Node* mark) {
    mark->runAction(eng::act::animate(loadAct_ex("efx_cross", 2, 1, 0.5f)));
}

void ZQ_Board::tempFuncFit() {
    eng::logLine("start_fit");
    eng::logLine("start_fit-----------");
    gameShowOOO(1);
    auto made = ZQ_Sp::createNode(ZQ_Sp::frameName(tapKind, ZQ_Sp::kRestFrame), tapKind);
    if (made == nullptr) return;
    ZQ_Sp* piece = made.get();
    piece->setPosition({tapX, tapY});
    piece->col = (tapTag - kPieceTag) % kSide;
    piece->row = (tapTag - kPieceTag) / kSide;
    addPiece(std::move(made), specialZ(specialToMake), tapTag);
    setMapData(tapTag - kPieceTag, 1);
    dressSpecial(piece, specialToMake);
}

void ZQ_Board::startChain() {
    inCrossPhase = true;
    inFirePhase = false;
    inBombPhase = false;
    setBoardPhase(Phase::Chain);
}

void ZQ_Board::goOff(ZQ_Sp* piece, int special, int& counter) {
    // Copied first, since the hit may remove the piece and end its life. The hit in turn comes
    // before the sweep: each sweep builds its own index, where a removed piece no longer shows up,
    // so two free crosses in one row do not keep setting each other off.
    const float x = piece->position().x;
    const float y = piece->position().y;
    const int tag = piece->tag();
    const int kind = piece->kind;
    hitPiece(piece);
    counter += 1;
    if (special == kCrossSpecial) {
        tempFuncCross(x, y, tag);
    } else if (special == kFireSpecial) {
        tempFuncFire(x, y, kind);
    } else {
        tempFuncBomb(x, y, tag);
    }
}

void ZQ_Board::fireGroupSpecials() {
    // Three passes in cell order: the group's crosses, then its fires, then its bombs.
    const ChainStep step(*this);
    const PieceIndex& board = step.board();
    for (const int special : rules::kCheckOrder) {
        for (int i = 0; i < kCells; ++i) {
            ZQ_Sp* piece = board.at(i);
            if (piece == nullptr || piece->linkMark < 2) continue;
            const bool match = special == kCrossSpecial  ? piece->isCross
                               : special == kFireSpecial ? piece->isFire
                                                         : piece->isBomb;
            if (!match) continue;
            startChain();
            if (special == kBombSpecial) blastWave = 0;
            goOff(piece, special, killNum);
        }
    }
}

void ZQ_Board::meetSweep(ZQ_Sp* piece, int sweeper, int& counter) {
    switch (rules::sweepHit(sweeper, piece->specialFlags())) {
        case rules::SweepHit::GoOff:
            goOff(piece, sweeper, counter);
            break;
        case rules::SweepHit::QueueCross:
            piece->crossQueued = true;
            break;
        case rules::SweepHit::QueueFire:
            piece->fireQueued = true;
            break;
        case rules::SweepHit::QueueBomb:
            piece->bombQueued = true;
            piece->bombWave = rules::queuedBombWave(sweeper, blastWave);
            break;
        case rules::SweepHit::Hit:
            hitPiece(piece);
            counter += 1;
            break;
    }
}

void ZQ_Board::tempFuncCross(float x, float y, int tag) {
    const ChainStep step(*this);
    gameShowOOO(2);
    ++goneOff.cross;
    addCrossEfx(x, y);
    const PieceIndex& board = step.board();
    for (const int i : rules::crossReach(tag - kPieceTag)) {
        if (ZQ_Sp* piece = board.at(i)) meetSweep(piece, kCrossSpecial, crossNum);
    }
}

void ZQ_Board::tempFuncFire(float x, float y, int kind) {
    const ChainStep step(*this);
    gameShowOOO(2);
    ++goneOff.fire;
    addFireEfx(x, y);
    const PieceIndex& board = step.board();
    for (const int i : rules::fireReach(boardValue(), kind)) {
        ZQ_Sp* piece = board.at(i);
        if (piece == nullptr) continue;
        // Every piece the fire reaches burns, but a fire it sets off shows its own.
        if (rules::sweepHit(kFireSpecial, piece->specialFlags()) != rules::SweepHit::GoOff)
            addFireEfx(piece->position().x, piece->position().y);
        meetSweep(piece, kFireSpecial, fireNum);
    }
}

void ZQ_Board::tempFuncBomb(float x, float y, int tag) {
    const ChainStep step(*this);
    const PieceIndex& board = step.board();
    gameShowOOO(2);
    widgets::tw_playEffect("sound/bomb.wav");
    ++goneOff.bomb;
    addBombEfx(x, y);

    const eng::Size win = eng::Director::get().winSize();
    // One cell's pitch in window points, the design frame stretched onto the window.
    const float dx = cellPitch / kDesignFrame.width * win.width;
    const float dy = cellPitch / kDesignFrame.height * win.height;
    const int c = tag - kPieceTag;
    for (const int n : rules::bombReach(c)) {
        // The blast shows on every cell it reaches, a piece there or not.
        const int dCol = rules::colOf(n) - rules::colOf(c);
        const int dRow = rules::rowOf(n) - rules::rowOf(c);
        addBombEfx(x + dx * static_cast<float>(dCol), y + dy * static_cast<float>(dRow));
        if (ZQ_Sp* piece = board.at(n)) meetSweep(piece, kBombSpecial, bombNum);
    }
}

bool ZQ_Board::setOffQueued(int special) {
    const bool cross = special == kCrossSpecial;
    bool any = false;
    const ChainStep step(*this);
    const PieceIndex& board = step.board();
    for (int i = 0; i < kCells; ++i) {
        ZQ_Sp* piece = board.at(i);
        if (piece == nullptr || !(cross ? piece->crossQueued : piece->fireQueued)) continue;
        any = true;
        goOff(piece, special, cross ? crossNum : fireNum);
    }
    return any;
}

void ZQ_Board::dealEffects() {
    eng::logf(".......deal_efxing.....%d", phaseTicks);
    if (inCrossPhase) {
        if (phaseTicks <= 2) return;
        eng::logLine(".......check_efx_cross.....");
        if (!setOffQueued(kCrossSpecial)) {
            inCrossPhase = false;
            inFirePhase = true;
            phaseTicks = 0;
        }
        return;
    }
    if (inFirePhase) {
        if (phaseTicks <= 2) return;
        eng::logLine(".......check_efx_fire.....");
        if (!setOffQueued(kFireSpecial)) {
            inFirePhase = false;
            inBombPhase = true;
            bombWaveNow = 1;
            phaseTicks = 0;
        }
        return;
    }
    if (!inBombPhase || phaseTicks < 3) return;
    eng::logLine(".......check_efx_bomb.....");
    {
        const ChainStep step(*this);
        const PieceIndex& board = step.board();
        for (int i = 0; i < kCells; ++i) {
            ZQ_Sp* piece = board.at(i);
            if (piece == nullptr || !piece->bombQueued || piece->bombWave != bombWaveNow) continue;
            const float x = piece->position().x;
            const float y = piece->position().y;
            const int tag = piece->tag();
            const bool staysOnBoard = piece->lockLevel > 0;
            hitPiece(piece);
            bombNum += 1;
            // A locked bomb stays queued and goes off again in the next wave.
            if (staysOnBoard) piece->bombWave = bombWaveNow + 1;
            blastWave = bombWaveNow;
            tempFuncBomb(x, y, tag);
        }
    }
    inBombPhase = false;

    phaseTicks = 0;
    switch (rules::afterBombWave(anyPiece(&ZQ_Sp::crossQueued), anyPiece(&ZQ_Sp::fireQueued),
                                 anyPiece(&ZQ_Sp::bombQueued))) {
        case rules::ChainPhase::Crosses:
            inCrossPhase = true;
            break;
        case rules::ChainPhase::Fires:
            inFirePhase = true;
            break;
        case rules::ChainPhase::NextBombWave:
            inBombPhase = true;
            bombWaveNow += 1;
            break;
        case rules::ChainPhase::Over:
            setBoardPhase(linkNum == 3 ? Phase::Dealing : Phase::Fitting);
            break;
    }
}
