// The lessons of levels 1, 4, 7, 9 and 12. While a level's lesson is pending
// its picture tells the player what to do, a blinking frame marks the cells to
// tap, taps elsewhere are refused, the clock and the hint wait and the skill
// buttons do nothing. The flag is saved the moment the lesson ends, so it
// never shows again.

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>

#include "board/zq_sp.h"
#include "engine/core/actions.h"
#include "engine/core/sprite.h"
#include "play/zq_game.h"
#include "profile/zq_app.h"
#include "shell/scaling.h"

namespace {

constexpr int kTeachZ = 6000;

/// The cells a lesson step accepts taps on.
constexpr std::array<int, 3> kFirstGroupCells{4, 5, 6};
constexpr std::array<int, 4> kBombColumnCells{23, 30, 37, 44};
constexpr std::array<int, 6> kGoldBlockCells{5, 6, 12, 13, 19, 20};
constexpr std::array<int, 3> kMiddleColumnCells{17, 24, 31};

/// One lesson picture, with the frame around its cells when it has one.
struct TeachStep {
    const char* picture;
    eng::Vec2 pictureAt;  ///< design point
    eng::Vec2 pictureAnchor;
    const char* frame;  ///< null: no frame
    eng::Vec2 frameAt;
    float frameScaleX;
    float frameScaleY;
    int frameRows = 1;  ///< rows of the board the frame spans
};

constexpr eng::Vec2 kTopLeft{0, 1};

// Level 1, steps 0..3.
constexpr std::array<TeachStep, 4> kLevel1Steps{{
    {"teach10.png", {178, 223}, kTopLeft, "teach_k10.png", {174, 128}, 1.05f, 1.0f, 1},
    {"teach11.png", {145, 357}, kTopLeft, "teach_k20.png", {96, 375}, 1.0f, 1.2f, 4},
    {"teach12.png", {145, 357}, kTopLeft, "teach_k20.png", {96, 375}, 1.0f, 1.2f, 4},
    {"teach13.png", {160, 414}, {0.5f, 1}, nullptr, {}, 1.0f, 1.0f, 1},
}};
constexpr TeachStep kLevel4Step{"teach25.png", {75, 215}, kTopLeft, "teach_k50.png",
                                {217, 213},    1.0f,      1.2f,     3};
constexpr TeachStep kLevel7Step{"teach20.png", {-3, 290}, kTopLeft, "teach_k30.png",
                                {138, 292},    1.0f,      1.2f,     3};
constexpr TeachStep kLevel9Step{"teach22.png", {168, 190}, kTopLeft, nullptr, {}, 1.0f, 1.0f, 1};
constexpr TeachStep kLevel12Step{"teach21.png", {-3, 290}, kTopLeft, "teach_k30.png",
                                 {138, 292},    1.0f,      1.2f,     3};

bool contains(std::span<const int> cells, int cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

/// The flag of a tutorial level; null for every other level.
const bool* teachFlag(const ZQ_App& app, int level) {
    switch (level) {
        case 1:
            return &app.t0_c();
        case 4:
            return &app.t4_c();
        case 7:
            return &app.t7_c();
        case 9:
            return &app.t9_c();
        case 12:
            return &app.t12_c();
        default:
            return nullptr;
    }
}

/// The cells the pending lesson accepts now; empty when any piece will do.
std::span<const int> acceptedCells(int level, int step) {
    switch (level) {
        case 1:
            if (step == 0) return kFirstGroupCells;
            if (step == 1 || step == 2) return kBombColumnCells;
            return {};
        case 4:
            return kGoldBlockCells;
        case 7:
        case 12:
            return kMiddleColumnCells;
        default:
            return {};
    }
}

}  // namespace

void ZQ_Game::completeLesson(int level) {
    ZQ_App& app = *ZQ_App::share();
    const bool* flag = teachFlag(app, level);
    if (flag == nullptr) return;
    app.set(*flag, true);
}

bool ZQ_Game::isTeachPending() const {
    ZQ_App& app = *ZQ_App::share();
    const bool* flag = teachFlag(app, app.curLevel);
    return flag != nullptr && !*flag;
}

namespace {

void addTeachStep(ZQ_Game& game, const TeachStep& step) {
    // check_link may run twice before the next tap (a dead board is reshuffled): one picture only.
    if (game.getChildByTag(ZQ_Game::kTeachPictureTag) != nullptr) return;
    game.hidePraise();
    auto picture = eng::Sprite::withFrame(step.picture);
    picture->setAnchorPoint(step.pictureAnchor);
    picture->setPosition(designPoint(step.pictureAt.x, step.pictureAt.y));
    game.addChild(std::move(picture), kTeachZ, ZQ_Game::kTeachPictureTag);
    if (step.frame == nullptr) return;

    auto frame = eng::Sprite::withFrame(step.frame);
    frame->setAnchorPoint(kTopLeft);
    frame->setPosition(designPoint(step.frameAt.x, step.frameAt.y));
    frame->setScaleX(step.frameScaleX);
    // The board's rows spread out on a phone taller than 16:9 while its pieces
    // keep their size: a frame over several rows grows by the gaps between them.
    const float rows = static_cast<float>(step.frameRows);
    frame->setScaleY(step.frameScaleY * (1.0f + (tallWindowStretch() - 1.0f) * (rows - 1.0f) / rows));
    const eng::Color3 red{255, 0, 0};
    frame->runAction(eng::act::repeatForever(
        eng::act::seq(eng::act::tintTo(0.2f, red), eng::act::tintTo(0.2f, eng::kWhite))));
    game.addChild(std::move(frame), kTeachZ, ZQ_Game::kTeachFrameTag);
}

void removeTeachStep(ZQ_Game& game) {
    game.removeChildByTag(ZQ_Game::kTeachPictureTag, true);
    game.removeChildByTag(ZQ_Game::kTeachFrameTag, true);
}

}  // namespace

void ZQ_Game::teachShowFirst() {
    if (gameState_ != kGamePlaying || !isTeachPending()) return;
    switch (ZQ_App::share()->curLevel) {
        case 1:
            teachStep_ = 0;
            addTeachStep(*this, kLevel1Steps[0]);
            break;
        case 4:
            teachStep_ = 1;
            addTeachStep(*this, kLevel4Step);
            break;
        case 7:
            teachStep_ = 1;
            addTeachStep(*this, kLevel7Step);
            break;
        case 9:
            teachStep_ = 1;
            addTeachStep(*this, kLevel9Step);
            break;
        case 12:
            teachStep_ = 1;
            addTeachStep(*this, kLevel12Step);
            break;
        default:
            break;
    }
}

void ZQ_Game::teachShowAfterWave() {
    if (ZQ_App::share()->curLevel != 1 || !isTeachPending()) return;
    if (teachStep_ >= 1 && teachStep_ <= 3)
        addTeachStep(*this, kLevel1Steps[static_cast<std::size_t>(teachStep_)]);
}

ZQ_Game::TeachGate ZQ_Game::teachTapGate(ZQ_Sp* piece) {
    if (piece == nullptr || !isTeachPending()) return TeachGate::Proceed;
    const int level = ZQ_App::share()->curLevel;
    const int cell = piece->tag() - kPieceTag;
    const std::span<const int> cells = acceptedCells(level, teachStep_);
    if (!cells.empty() && !contains(cells, cell)) return TeachGate::Refuse;

    if (level == 1) {
        if (teachStep_ < 0 || teachStep_ > 3) return TeachGate::Proceed;
        teachStep_ += 1;
        removeTeachStep(*this);
        if (teachStep_ < 4) return TeachGate::Proceed;
        // The closing card only needs a tap to go away; that tap clears nothing.
        completeLesson(level);
        return TeachGate::Swallow;
    }
    if (teachStep_ != 1) return TeachGate::Proceed;
    teachStep_ = 2;
    removeTeachStep(*this);
    completeLesson(level);
    return TeachGate::Proceed;
}

int ZQ_Game::teachRefillKind(int kind) const {
    // Between the bomb's making and its use, new pieces in the marked column
    // keep its kind, so the bomb is always set off by a group.
    const ZQ_App& app = *ZQ_App::share();
    if (app.curLevel == 1 && !app.t0_c() && teachStep_ == 2) return 2;
    return kind;
}

int ZQ_Game::tutorialCellHint() const {
    if (!isTeachPending()) return -1;
    for (const int cell : acceptedCells(ZQ_App::share()->curLevel, teachStep_)) {
        const ZQ_Sp* piece = pieceAt(cell);
        if (piece != nullptr && piece->lockLevel == 0) return cell;
    }
    return -1;
}
