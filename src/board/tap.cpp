// The tap: its gates, the hit test, the search of the tapped group and what
// the group's size and shape start (flash, clear, merge into a special), with
// the size bonus and the combo row that leads to super mode.

#include "board/piece_index.h"
#include "board/zq_board.h"
#include "board/zq_sp.h"
#include "engine/core/log.h"
#include "profile/zq_app.h"
#include "rules/group.h"
#include "ui/widgets.h"

bool ZQ_Board::onTouchBegan(const eng::Touch& touch) {
    const eng::Vec2 at = convertToNodeSpace(touch.location);

    if (isResetting()) {
        eng::logLine("reseetIng");
        return true;
    }
    eng::logf("touchIng = %d", isBusy ? 1 : 0);
    if (busy() || !screenTakesTaps()) return true;

    linkNum = 0;
    resetPieceMarks();

    // Locked pieces cannot be tapped; the first free piece in cell order under the finger is.
    const PieceView board(*this);
    ZQ_Sp* tapped = nullptr;
    for (int i = 0; i < kCells && tapped == nullptr; ++i) {
        ZQ_Sp* piece = board.at(i);
        if (piece != nullptr && piece->lockLevel == 0 && piece->boundingBox().contains(at)) tapped = piece;
    }
    if (tapped == nullptr) return true;

    hasTapped = true;
    if (teachTapGate(tapped) != TeachGate::Proceed) return true;

    recordTap(tapped);
    const rules::Group group = searchTappedGroup();
    eng::logf("touch link_num = %d", linkNum);
    eng::logf("XXX = %d", group.rowCount);
    eng::logf("yyy = %d", group.colCount);

    const int started = startGroup(tapped, group);
    eng::logf("tempGameNum = %d", started);
    if (linkNum >= 3) {
        widgets::tw_playEffect("sound/xiao_chu.mp3");
        countCombo();
    }
    return true;
}

int ZQ_Board::startGroup(ZQ_Sp* tapped, const rules::Group& group) {
    const PieceView board(*this);
    int started = 0;
    if (linkNum == 1) {
        funcXiaoChu2(tapped);
        started = 1;
    } else if (linkNum == 2) {
        isBusy = true;
        for (int i = 0; i < kCells; ++i) {
            ZQ_Sp* piece = board.at(i);
            if (piece != nullptr && piece->linkMark >= 2) {
                funcXiaoChu2(piece);
                ++started;
            }
        }
    } else {
        ZQ_App::share()->levelScore += rules::sizeBonus(linkNum);
        isBusy = true;
        setBoardPhase(Phase::Clearing);
        hintArmed = true;
        for (int i = 0; i < kCells; ++i) {
            ZQ_Sp* piece = board.at(i);
            if (piece == nullptr || piece->linkMark < 2) continue;
            ++started;
            if (piece->kind == ZQ_Sp::kGold) {
                funcXiaoChuXXX(piece);
            } else if (linkNum == 3) {
                funcXiaoChu3(piece);
            } else {
                piece->isMerging = true;
                funcXiaoChu4(piece);
                specialToMake = group.special;
            }
        }
    }
    return started;
}

void ZQ_Board::countCombo() {
    // Groups cleared in super mode neither add to the row nor lengthen the mode.
    if (isSuper) return;
    comboCount += 1;
    comboTicks = 0;
    if (comboCount >= kSuperCombo) {
        isSuper = true;
        superTicks = 0;
        addSuperEfx();
    }
}

void ZQ_Board::resetPieceMarks() {
    const PieceView board(*this);
    for (int i = 0; i < kCells; ++i) {
        if (ZQ_Sp* piece = board.at(i)) {
            piece->linkMark = 1;
            if (hintPulsing) piece->stopActionByTag(ZQ_Sp::kHintTag);
            piece->setScale(1.0f);
        }
    }
    hintPulsing = false;
}

// Must run before startGroup, which may replace the kNoSpecial set here. The values are copied
// because tempFuncFit needs them when the tapped piece may be gone. Column and row come from the
// tag: with 7 cells a side, an offset of 16 gives column 2, row 2.
void ZQ_Board::recordTap(ZQ_Sp* piece) {
    specialToMake = kNoSpecial;
    tapX = piece->position().x;
    tapY = piece->position().y;
    tapTag = piece->tag();
    tapKind = piece->kind;
    idleTicks = 0;
    tapCol = (tapTag - kPieceTag) % kSide;
    tapRow = (tapTag - kPieceTag) / kSide;
    eng::logf("tempWWW＝ %d", tapCol);
    eng::logf("tempHHH＝ %d", tapRow);
}
