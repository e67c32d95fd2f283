/*
 * Builds a board piece, starts its looping pictures and runs its timed moves. Setup goes through
 * createNode and initSp, which resets the state and begins the idle loop. Each move is a short
 * action sequence whose last step calls the matching stop method, and that method updates the
 * flags or tag others read. The moves rely on col, row and fallDist, so the caller sets these
 * before starting one.
 */
#include "board/zq_sp.h"

#include <cstdio>

#include "board/zq_board.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "shell/scaling.h"

namespace {

// Every picture of a piece is looked up as a sheet frame first; a missing one
// is registered from its picture file so later look-ups find it.
eng::SpriteFramePtr frameOrFile(const std::string& name) {
    return eng::Director::get().frames().findOrLoadFile(name);
}

// Frame numbers are consecutive from first: prefix "sp2_" with first 3 and n 3 gives sp2_3.png,
// sp2_4.png and sp2_5.png.
eng::AnimationPtr framesOf(const std::string& prefix, int first, int n, float delay) {
    std::vector<eng::SpriteFramePtr> frames;
    frames.reserve(static_cast<std::size_t>(n));
    for (int i = first; i < first + n; ++i)
        frames.push_back(frameOrFile(prefix + std::to_string(i) + ".png"));
    return std::make_shared<eng::Animation>(std::move(frames), delay);
}

}  // namespace

ZQ_Sp::~ZQ_Sp() = default;

std::shared_ptr<ZQ_Sp> ZQ_Sp::createNode(const std::string& frame, int kind) {
    auto piece = std::make_shared<ZQ_Sp>();
    if (!piece->initSp(frame, kind)) return nullptr;
    return piece;
}

bool ZQ_Sp::initSp(const std::string& frame, int kindIn) {
    if (!initWithFrame(frameOrFile(frame))) return false;
    // kind has to be stored before the code below, since isFruit and framePrefix both read it.
    kind = kindIn;
    linkMark = 1;
    fallDist = 0;
    isMoving = false;
    awaitDrop = true;
    isAdding = false;
    isBomb = isFire = isCross = false;
    isCleared = false;
    isMerging = false;
    lockLevel = 0;
    bombQueued = false;
    bombWave = 0;
    fireQueued = false;
    crossQueued = false;

    const eng::Vec2 centre{contentSize().width / 2, contentSize().height / 2};
    // Both locks start hidden to match lockLevel 0; changing lockLevel alone does not show them. A
    // gold piece gets no lock children, and its loop lasts 0.6 + 0.1 + 1.0 = 1.7 seconds.
    if (isFruit()) {
        auto lock0 = eng::Sprite::withFile("lock0.png");
        lock0->setPosition(centre);
        lock0->setVisible(false);
        addChild(std::move(lock0), kLockZ, kLock0Tag);
        auto lock1 = eng::Sprite::withFile("lock1.png");
        lock1->setPosition(centre);
        lock1->setVisible(false);
        addChild(std::move(lock1), kLockZ, kLock1Tag);
        set_act_ex(framePrefix(), kRestFrame, 1, 0.5f, kIdleTag);
    } else {
        // The gold piece turns once, shows its face a moment and rests a second.
        runAction(eng::act::tagged(
            eng::act::repeatForever(eng::act::seq(eng::act::animate(framesOf(framePrefix(), 0, 6, 0.1f)),
                                                  eng::act::animate(framesOf(framePrefix(), 0, 1, 0.1f)),
                                                  eng::act::delay(1.0f))),
            kIdleTag));
    }
    return true;
}

void ZQ_Sp::set_act_ex(const std::string& prefix, int first, int n, float delay, int tag) {
    runAction(
        eng::act::tagged(eng::act::repeatForever(eng::act::animate(framesOf(prefix, first, n, delay))), tag));
}

// The distance is read once here, and every fall takes 0.05 seconds, whether fallDist is 41 or 82.
void ZQ_Sp::moveDown() {
    isMoving = true;
    const float drop = designPoint(0, static_cast<float>(fallDist)).y;
    runAction(eng::act::seq(eng::act::delay(0.001f), eng::act::moveBy(0.05f, {0, -drop}),
                            eng::act::callFunc([this] { moveStop(); })));
}

void ZQ_Sp::moveStop() {
    fallDist = 0;
    // row and col must already name the landing cell: row 2, col 3 gives cell 2 * 7 + 3 = 17.
    setTag(ZQ_Board::kPieceTag + row * ZQ_Board::kSide + col);
    isMoving = false;
}

void ZQ_Sp::actAddNew() {
    isAdding = true;
    runAction(eng::act::seq(eng::act::moveTo(0.1f, cellCentre(col, row)),
                            eng::act::callFunc([this] { addNewStop(); })));
}

void ZQ_Sp::addNewStop() {
    isAdding = false;
}

// Leaves isAdding alone; awaitDrop stays true until the move has ended.
void ZQ_Sp::actAddNew_init() {
    runAction(eng::act::seq(eng::act::moveTo(0.1f, cellCentre(col, row)),
                            eng::act::callFunc([this] { addNewStop_init(); })));
}

void ZQ_Sp::addNewStop_init() {
    awaitDrop = false;
}

std::string ZQ_Sp::framePrefix() const {
    return "sp" + std::to_string(kind) + "_";
}

std::string ZQ_Sp::frameName(int kind, int n) {
    return "sp" + std::to_string(kind) + "_" + std::to_string(n) + ".png";
}

eng::Vec2 ZQ_Sp::cellCentre(int col, int row) {
    return ZQ_Board::cellPoint(col, row);
}
