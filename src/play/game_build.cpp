// Building the play screen: sheets, background, board, the HUD around the
// board and the hidden panels other parts show later; the play loop's start
// and the screen's tear-down; and the HUD refreshes (magic bar and skill
// buttons, time, score and target stamp).

#include <cmath>
#include <cstdio>

#include "board/zq_sp.h"
#include "data/skill_tables.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "play/zq_game.h"
#include "profile/zq_app.h"
#include "shell/scaling.h"
#include "ui/widgets.h"

namespace {

/// Where the magic frame's rounded left end begins: 28 of its 464 pixels.
constexpr float kMagicFrameRimInset = 28.0f / 464.0f;

// The parent's child list takes over the sprite. The pointer returned is only borrowed, which is
// why onExit() has to clear the ones kept in members.
eng::Sprite* addSprite(eng::Node* parent, std::shared_ptr<eng::Sprite> sprite, eng::Vec2 position,
                       eng::Vec2 anchor, int z, int tag = eng::kNoTag, bool visible = true) {
    sprite->setPosition(position);
    sprite->setAnchorPoint(anchor);
    sprite->setVisible(visible);
    return parent->addChild(std::move(sprite), z, tag);
}

using widgets::setNumberByTag;
using widgets::setVisibleByTag;

// The level goes through data::skillIndex() before it indexes the table. The price shown under a
// button and the readiness test in dealGameMagic() both come from here, so they agree.
int skillCost(const std::array<int, data::kMaxSkillLevel>& table, int skillLevel) {
    return table[data::skillIndex(skillLevel)];
}

}  // namespace

ZQ_Game::ZQ_Game() = default;

ZQ_Game::~ZQ_Game() = default;

// Builds the screen in an order that matters: the sheets come before the sprites that name their
// frames, the background before the HUD that copies its scale, and the time left before the label
// that shows it. Returns false, with nothing built here, when initScreen() fails.
bool ZQ_Game::initRes() {
    ZQ_App* app = ZQ_App::share();
    eng::Director& director = eng::Director::get();

    // Only the desktop's and the browser's Back act here; the phone's keys do nothing in play.
    if (!initScreen()) return false;

    // A yes/no copy taken before play begins; only a value of exactly 1 counts as open.
    for (std::size_t k = 0; k < cjOpenAtStart.size(); ++k) cjOpenAtStart[k] = app->cj_open()[k] == 1;
    overState_ = kOverPlaying;

    for (const char* sheet :
         {"img_game.plist", "efx_xxx.plist", "efx_bomb.plist", "efx_jg1.plist", "teach.plist"}) {
        director.frames().addSheet(sheet);
    }
    // The pause and result panels' sheet is the screen's largest: decoded only once a panel opens.
    director.frames().addSheet("img_stop.plist", eng::PictureLoad::WhenShown);

    auto background = eng::Sprite::withFile("bg.png");
    bgSprite = addChild(std::move(background), 0);
    // Has to be done before buildHud(), which gives the time flash this sprite's scale.
    fitBackground(bgSprite);
    buildBoard();

    // While this state lasts phase() answers Built, unless a reshuffle is running.
    gameState_ = kGameBuilt;
    timeLeft_ = app->levelTime;

    buildHud();
    buildSkillButtons();

    auto score = makeNumberLabel(0, "num_game.png");
    score->setAnchorPoint({0.5f, 1.0f});
    score->setPosition(designPoint(245, 432));
    hud_.scoreLabel = addChild(std::move(score), 2);
    // The score label and the magic number were both built showing 0, so the values are set to
    // match them.
    magic = 0;
    app->levelScore = 0;

    buildPanels();
    return true;
}

// Parts that change during play are kept in hud_ or get a tag to be found by; the rest are placed
// once and then left to the child list.
void ZQ_Game::buildHud() {
    const ZQ_App* app = ZQ_App::share();
    hud_.timeFlash = addSprite(this, eng::Sprite::withFile("time_out_flash.png"), designPoint(160, 389),
                               {0.5f, 1.0f}, kTimeFlashZ, eng::kNoTag, false);
    // Taking over both factors keeps the flash stretched just as the background is.
    hud_.timeFlash->setScaleX(bgSprite->scaleX());
    hud_.timeFlash->setScaleY(bgSprite->scaleY());
    hud_.skillTip = addSprite(this, eng::Sprite::withFrame("skill_ts.png"), designPoint(250, 75),
                              {1.0f, 1.0f}, kSkillTipZ, eng::kNoTag, false);

    auto time = makeNumberLabel(timeLeft_, "num_time.png");
    time->setAnchorPoint({0.5f, 1.0f});
    time->setPosition(designPoint(164, 435));
    hud_.timeLabel = addChild(std::move(time), 5);

    addSprite(this, eng::Sprite::withFrame("ui_mb.png"), designPoint(34, 444), {0.0f, 1.0f}, 0);
    addSprite(this, eng::Sprite::withFrame("ui_fs.png"), designPoint(272, 444), {0.0f, 1.0f}, 0);
    widgets::addImageNum(this, app->winScore1, "num_game.png", designPoint(80, 432), {0.5f, 1.0f}, 2, 1);
    addSprite(this, eng::Sprite::withFrame("iocn_gold.png"), designPoint(200, 462), {0.0f, 0.5f}, 0);
    widgets::addImageNum(this, app->g_n(), "num_game_gold.png", designPoint(240, 461), {0.0f, 0.5f}, 2, 1);
    const eng::Sprite* magicFrame =
        addSprite(this, eng::Sprite::withFrame("ui_time_bar0.png"), designPoint(-8, 65), {0.0f, 1.0f}, 5);
    addSprite(this, eng::Sprite::withFrame("ui_time_bar2.png"), designPoint(-8, 65), {0.0f, 1.0f}, 3);
    // Anchored at its right end, so the x position is where the filled part stops. dealGameMagic()
    // moves only that x.
    hud_.magicFill =
        addSprite(this, eng::Sprite::withFrame("ui_time_bar1.png"), designPoint(16, 65), {1.0f, 1.0f}, 4);
    // The fill slides in from the left under the frame: cut off where the
    // frame's rounded end begins, it never shows outside the frame.
    eng::Rect magicBar = magicFrame->boundingBox();
    // The left edge moves in and the width shrinks by the same amount, so the right edge stays
    // where it was. A frame 232 wide loses 14 on the left and keeps 218.
    const float rimInset = magicBar.size.width * kMagicFrameRimInset;
    magicBar.origin.x += rimInset;
    magicBar.size.width -= rimInset;
    hud_.magicFill->setClipInParent(magicBar);
    hud_.timeOutSprite = addSprite(this, eng::Sprite::withFile("time_out.png"), designPoint(160, 240),
                                   {0.5f, 0.5f}, kTimeOutZ, eng::kNoTag, false);
    // Kept hidden at a hundredth of its size; do_over_state() removes it for good.
    hud_.timeOutSprite->setScale(0.01f);
    hud_.targetBadge = addSprite(this, eng::Sprite::withFrame("dabiao.png"), designPoint(68, 463),
                                 {0.0f, 1.0f}, kTargetBadgeZ, eng::kNoTag, false);
    // Starts at three times its size so that showScore() can shrink it to normal like a stamp
    // coming down.
    hud_.targetBadge->setScale(3.0f);
    addSprite(this, eng::Sprite::withFile("num_game_magic_fh.png"), designPoint(118, 45), {0.5f, 0.5f}, 6);
    // The cap grows rightwards from 122 and the current magic leftwards from 114, so however many
    // digits they have, neither runs over the sign at 118.
    widgets::addImageNum(this, app->m_v(), "num_game_magic.png", designPoint(122, 45), {0.0f, 0.5f}, 6,
                         kMagicCapTag);
    widgets::addImageNum(this, 0, "num_game_magic.png", designPoint(114, 45), {1.0f, 0.5f}, 6, kMagicNowTag);
}

// Stacks three buttons for each advisor on the same spot: not hired, short of magic, and ready.
// Each tag is a base plus 0 or 1 for the advisor, and visibility alone decides which button is
// seen, so no more than one of a stack should be visible at a time.
void ZQ_Game::buildSkillButtons() {
    const ZQ_App* app = ZQ_App::share();
    widgets::addButton(this,
                       {.normal = "skill_null.png",
                        .position = designPoint(246, 43),
                        .z = 6,
                        .tag = kSkillNotHiredTag,
                        .visible = false},
                       handle(&ZQ_Game::game_magic_no));
    widgets::addButton(this,
                       {.normal = "skill_null.png",
                        .position = designPoint(295, 43),
                        .z = 6,
                        .tag = kSkillNotHiredTag + 1,
                        .visible = false},
                       handle(&ZQ_Game::game_magic_no));
    widgets::addButton(this,
                       {.normal = "skill0_no.png",
                        .position = designPoint(246, 43),
                        .z = 6,
                        .tag = kSkillShortTag,
                        .visible = false},
                       handle(&ZQ_Game::game_magic_no_magic));
    widgets::addButton(this,
                       {.normal = "skill1_no.png",
                        .position = designPoint(295, 43),
                        .z = 6,
                        .tag = kSkillShortTag + 1,
                        .visible = false},
                       handle(&ZQ_Game::game_magic_no_magic));
    widgets::addButton(this,
                       {.normal = "skill0_ok.png",
                        .position = designPoint(246, 43),
                        .z = 6,
                        .tag = kSkillReadyTag,
                        .visible = false},
                       handle(&ZQ_Game::game_magic));
    widgets::addButton(this,
                       {.normal = "skill1_ok.png",
                        .position = designPoint(295, 43),
                        .z = 6,
                        .tag = kSkillReadyTag + 1,
                        .visible = false},
                       handle(&ZQ_Game::game_magic));
    widgets::addImageNum(this, skillCost(data::sk0_need_magic, app->r0_s_l()), "num_game_magic.png",
                         designPoint(246, 20), {0.5f, 1.0f}, 6, kSkillCostTag);
    widgets::addImageNum(this, skillCost(data::sk1_need_magic, app->r1_s_l()), "num_game_magic.png",
                         designPoint(295, 20), {0.5f, 1.0f}, 6, kSkillCostTag + 1);
    // Both prices start hidden so that the loop below only has to show what applies.
    setVisibleByTag(this, kSkillCostTag, false);
    setVisibleByTag(this, kSkillCostTag + 1, false);
    // Each advisor shows its short-of-magic button and cost once hired, the empty seat otherwise.
    for (int advisor = 0; advisor < 2; ++advisor) {
        const bool hired = advisor == 0 ? app->r0_o() : app->r1_o();
        if (hired) {
            // A hired advisor starts as short of magic; dealGameMagic() changes to the ready
            // button once the price is covered.
            setVisibleByTag(this, kSkillShortTag + advisor, true);
            setVisibleByTag(this, kSkillCostTag + advisor, true);
        } else {
            setVisibleByTag(this, kSkillNotHiredTag + advisor, true);
        }
    }
}

// Creates everything that opens later up front and hidden, so that showing it only takes a change
// of visibility or position. The pause button is the exception: it is in use from the start.
void ZQ_Game::buildPanels() {
    auto dim = eng::ColorLayer::create(eng::Color4{0, 0, 0, 100});
    dim->setVisible(false);
    // The tag is also used as the z order, here and for the pause and result panels, so changing
    // one of these tags changes what is drawn on top.
    addChild(std::move(dim), kDimTag, kDimTag);
    eng::Sprite* pausePanel = addSprite(this, eng::Sprite::withFrame("ui_zt_bg.png"), designPoint(160, 440),
                                        {0.5f, 1.0f}, kPausePanelTag, kPausePanelTag, false);
    buildPausePanel(pausePanel);
    widgets::addButton(this,
                       {.normal = "ui_zt.png",
                        .pressed = "ui_zt_sel.png",
                        .position = designPoint(23, 460),
                        .z = kPauseButtonZ,
                        .tag = kPauseButtonTag},
                       handle(&ZQ_Game::game_stop));
    eng::Sprite* resultPanel = addSprite(this, eng::Sprite::withFrame("result_bg.png"), designPoint(160, 960),
                                         {0.5f, 1.0f}, kResultPanelTag, kResultPanelTag, false);
    buildResultPanel(resultPanel);
    // Its children sit at points of its own 640-px picture, in both sets: on a
    // window narrower than that (the normal set's 320) the whole panel is
    // shown smaller, every child in its place.
    if (resultPanel != nullptr && resultPanel->contentSize().width > winSize().width) {
        // A panel 640 wide on a window 320 wide gets scale 0.5. On a wider window it keeps its own
        // size and is not enlarged.
        resultPanel->setScale(winSize().width / resultPanel->contentSize().width);
    }

    const eng::Vec2 centre{winSize().width / 2, winSize().height / 2};
    hud_.resetPanel = addSprite(this, eng::Sprite::withFrame("game_reset.png"), centre, {0.5f, 0.5f},
                                kResetPanelZ, eng::kNoTag, false);
    hud_.resetNoMagicPanel = addSprite(this, eng::Sprite::withFrame("reset_no_magic.png"), centre,
                                       {0.5f, 0.5f}, kResetPanelZ, eng::kNoTag, false);
    widgets::initTsLayer(this);
    hud_.oooBanner[0] = addSprite(this, eng::Sprite::withFrame("game_ooo0.png"), designPoint(51, 404),
                                  {0.0f, 1.0f}, kBannerZ, eng::kNoTag, false);
    hud_.oooBanner[1] = addSprite(this, eng::Sprite::withFrame("game_ooo1.png"), designPoint(122, 415),
                                  {0.0f, 1.0f}, kBannerZ, eng::kNoTag, false);
    hud_.oooBanner[2] = addSprite(this, eng::Sprite::withFrame("game_ooo2.png"), designPoint(223, 402),
                                  {0.0f, 1.0f}, kBannerZ, eng::kNoTag, false);
}

// The play loop starts here and not in initRes(), so no step runs while the change of screens is
// still under way.
void ZQ_Game::onEnterTransitionDidFinish() {
    schedule(
        "updateGame", [this] { updateGame(); }, kStepInterval);
    eng::Layer::onEnterTransitionDidFinish();
}

// leaveScreen() comes first, then every borrowed pointer is cleared. The null tests in the HUD
// refreshes below depend on this: a call that comes after the screen is left finds null instead of
// a removed node.
void ZQ_Game::onExit() {
    leaveScreen();
    // The node members pointed into the children just dropped.
    bgSprite = nullptr;
    hud_.scoreLabel = hud_.timeLabel = nullptr;
    hud_.magicFill = hud_.timeFlash = hud_.timeOutSprite = hud_.targetBadge = hud_.skillTip = nullptr;
    hud_.oooBanner.fill(nullptr);
    hud_.resetPanel = hud_.resetNoMagicPanel = nullptr;
}

// phase() knows nothing of the pause or of isTsOpen_, so both are tested here as well.
bool ZQ_Game::isAtRest() const {
    return phase() == Phase::AtRest && !isPause_ && !isTsOpen_;
}

// The first match wins, so the order of the tests is the order of precedence. If the time runs out
// while a skill is active, the answer is TimeOut and not Skill; the board's own phase counts only
// when nothing above it applies.
ZQ_Board::Phase ZQ_Game::phase() const {
    // A reshuffle runs in every state of the screen, the result's included.
    if (isResetting()) return Phase::Reshuffling;
    if (gameState_ == kGameBuilt) return Phase::Built;
    // Both tests compare by order, so the state constants must keep their sequence. When
    // do_over_state() sets kOverResultDue, the answer changes from TimeOut to Result.
    if (gameState_ > kGamePlaying || overState_ >= kOverResultDue) return Phase::Result;
    if (overState_ == kOverTimeOut) return Phase::TimeOut;
    if (inSkill0 || inSkill) return Phase::Skill;
    return boardPhase();
}

// The picture is a strip of ten equally wide digits beginning with '0'. A strip 200 pixels wide
// gives glyphs of 20; a width that is no multiple of ten is rounded down.
std::shared_ptr<eng::NumberLabel> ZQ_Game::makeNumberLabel(int value, const std::string& digitFile) {
    const eng::Size strip = eng::Director::get().textures().load(digitFile)->pixelSize();
    const int glyphWidth = static_cast<int>(strip.width / 10.0f);
    const int glyphHeight = static_cast<int>(strip.height);
    return eng::NumberLabel::create(std::to_string(value), digitFile, glyphWidth, glyphHeight, '0');
}

// The handler holds a plain pointer to this screen, so it must not be called after the screen is
// gone.
widgets::Handler ZQ_Game::handle(void (ZQ_Game::*member)(eng::ButtonItem*)) {
    return [this, member](eng::ButtonItem* item) { (this->*member)(item); };
}

// Brings the bar, the number and the skill buttons into line with `magic`. It has to be called
// after each change of that value, since nothing here watches it.
void ZQ_Game::dealGameMagic() {
    ZQ_App* app = ZQ_App::share();
    if (hud_.magicFill != nullptr) {
        // A full bar ends at 224 in design units, scaled to the window's width. On a window twice
        // the design width that is 448, so 30 magic out of 60 puts the end at 224.
        const float full = winSize().width / kDesignFrame.width * 224.0f;
        // With a cap of zero the bar is empty, which also avoids dividing by zero.
        const float x =
            app->m_v() > 0 ? full * static_cast<float>(magic) / static_cast<float>(app->m_v()) : 0.0f;
        hud_.magicFill->setPosition({x, hud_.magicFill->position().y});
    }
    setNumberByTag(this, kMagicNowTag, magic);
    // An advisor who is not hired is skipped, which leaves the empty seat showing. For a hired one
    // the two buttons always get opposite visibility, and having exactly the price is enough to be
    // ready.
    if (app->r0_o()) {
        const bool ready = magic >= skillCost(data::sk0_need_magic, app->r0_s_l());
        setVisibleByTag(this, kSkillShortTag, !ready);
        setVisibleByTag(this, kSkillReadyTag, ready);
    }
    if (app->r1_o()) {
        const bool ready = magic >= skillCost(data::sk1_need_magic, app->r1_s_l());
        setVisibleByTag(this, kSkillShortTag + 1, !ready);
        setVisibleByTag(this, kSkillReadyTag + 1, ready);
    }
}

void ZQ_Game::showTimeLeft() {
    if (hud_.timeLabel == nullptr) return;
    char text[16];
    // Pads to two digits: 9 is shown as "09", 10 as "10".
    std::snprintf(text, sizeof text, timeLeft_ <= 9 ? "0%d" : "%d", timeLeft_);
    hud_.timeLabel->setString(text);
}

void ZQ_Game::updateTimeFlash() {
    if (hud_.timeFlash == nullptr) return;
    if (timeLeft_ <= 10) {
        // The blinking repeats by itself, so later calls with 10 or less must not start a second
        // one on top of it.
        if (hud_.isTimeFlashing) return;
        hud_.isTimeFlashing = true;
        hud_.timeFlash->setVisible(true);
        hud_.timeFlash->runAction(
            eng::act::repeatForever(eng::act::seq(eng::act::fadeOut(0.8f), eng::act::fadeIn(0.8f))));
        return;
    }
    // With more than 10 left again the blinking ends, and clearing the flag lets it start anew the
    // next time the clock runs low.
    hud_.isTimeFlashing = false;
    hud_.timeFlash->stopAllActions();
    hud_.timeFlash->setVisible(false);
}

void ZQ_Game::do_over_state() {
    eng::logLine("do_over_state");
    if (hud_.timeOutSprite != nullptr) {
        hud_.timeOutSprite->removeFromParent(true);
        // The pointer is cleared along with the removal, so a second call skips the sprite and
        // only sets the state again.
        hud_.timeOutSprite = nullptr;
    }
    overState_ = kOverResultDue;
}

void ZQ_Game::showScore() {
    ZQ_App* app = ZQ_App::share();
    if (hud_.scoreLabel != nullptr) hud_.scoreLabel->setString(std::to_string(app->levelScore));
    // Reaching the target exactly counts. The flag makes the stamp appear once, however often the
    // score is refreshed afterwards.
    if (app->levelScore >= app->winScore1 && !hud_.isTargetReached) {
        hud_.isTargetReached = true;
        if (hud_.targetBadge != nullptr) {
            hud_.targetBadge->setVisible(true);
            hud_.targetBadge->runAction(eng::act::scaleTo(0.1f, 1.0f));
        }
    }
}

void ZQ_Game::showResetPanel() {
    if (hud_.resetPanel == nullptr) return;
    // A notice shown again while up stays up until the last one's 0.5 s are over.
    hud_.resetPanel->runAction(
        eng::act::seq(eng::act::show(), eng::act::delay(0.5f), eng::act::callFunc([this] {
                          // Must run before the count is read, so that the test sees the number of
                          // notices still open after this one has ended.
                          resetOver();
                          if (resetNoticesShowing == 0 && hud_.resetPanel != nullptr)
                              hud_.resetPanel->setVisible(false);
                      })));
}

void ZQ_Game::showNoMagicPanel() {
    if (hud_.resetNoMagicPanel == nullptr) return;
    // Hides the panel before resetNoMagicOver() is called. Unlike the reset notice it consults no
    // count, so an earlier showing's end also hides a later one.
    hud_.resetNoMagicPanel->runAction(eng::act::seq(eng::act::show(), eng::act::delay(1.5f), eng::act::hide(),
                                                    eng::act::callFunc([this] { resetNoMagicOver(); })));
}
