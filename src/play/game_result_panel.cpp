// The result panel: built hidden above the window with the screen, slid in
// when the level has ended, filled with the level's score and rewards, and
// crowned with the stars this play earned.

#include <array>
#include <cstddef>
#include <string>

#include "data/level_maps.h"
#include "data/skill_tables.h"
#include "engine/core/actions.h"
#include "engine/core/label.h"
#include "engine/core/log.h"
#include "engine/core/menu.h"
#include "engine/core/sprite.h"
#include "lang/language.h"
#include "play/zq_game.h"
#include "profile/zq_app.h"
#include "shell/scaling.h"
#include "ui/widgets.h"

namespace {

// Tags of the panel's children.
constexpr int kWonTitleTag = 10;
constexpr int kLostTitleTag = 11;
constexpr int kEmptyStarTag = 100;
constexpr int kFullStarTag = 200;
constexpr int kScoreNumberTag = 300;
constexpr int kGoldCaptionTag = 400;
constexpr int kRewardBandTag = 420;
constexpr int kGoldNumberTag = 410;
constexpr int kMedalCaptionTag = 500;
constexpr int kMedalNumberTag = 510;
constexpr int kNextButtonTag = 600;
constexpr int kRetryButtonTag = 700;
constexpr int kLevelsButtonTag = 710;
constexpr int kAdvisorButtonTag = 800;
constexpr int kAdvisorHintTag = 801;
constexpr int kPlainTag = 1;

/// x of the three stars' centres in the panel, before their common shift of −40.
constexpr std::array<float, 3> kStarX{214, 372, 528};

/// The row of buttons: x of the first of four, their pitch, and its height below the panel's top.
constexpr float kFirstButtonX = 130;
constexpr float kButtonPitch = 120;
constexpr float kButtonRowDrop = 535;

/// A sheet frame placed on the panel at a point of the panel's own space.
eng::Sprite* addPicture(eng::Node* panel, const char* frame, eng::Vec2 at, eng::Vec2 anchor, int z, int tag,
                        bool visible) {
    auto sprite = eng::Sprite::withFrame(frame);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(at);
    sprite->setVisible(visible);
    return panel->addChild(std::move(sprite), z, tag);
}

using widgets::setNumberByTag;
using widgets::setVisibleByTag;

/// The panel's buttons take touches only where the player sees them come to
/// rest: a quick tap meant for the popup before must not land on them mid-slide.
void setButtonsLive(eng::Node* panel, bool live) {
    if (panel == nullptr) return;
    for (const auto& child : panel->children()) {
        auto* button = dynamic_cast<eng::Menu*>(child.get());
        if (button != nullptr && button->item() != nullptr) button->item()->setEnabled(live);
    }
}

}  // namespace

void ZQ_Game::buildResultPanel(eng::Node* panel) {
    if (panel == nullptr) return;
    ZQ_App* app = ZQ_App::share();
    // The children sit at points of the panel's own picture, not of the design frame.
    const float h = panel->contentSize().height;
    const eng::Vec2 topLeft{0, 1};
    const eng::Vec2 topRight{1, 1};
    const eng::Vec2 topCentre{0.5f, 1};
    const eng::Vec2 centre{0.5f, 0.5f};

    addPicture(panel, "result_title0.png", {0, h + 35}, topLeft, 1, kWonTitleTag, false);
    addPicture(panel, "result_title1.png", {0, h + 35}, topLeft, 1, kLostTitleTag, false);
    eng::Sprite* word = addPicture(panel, "result_guan.png", {570, h - 30}, topLeft, 1, kPlainTag, true);
    const eng::Node* number = widgets::addImageNum(panel, app->curLevel, "num_result_x0.png", {568, h - 28},
                                                   topRight, 1, kPlainTag);
    // Chinese reads the number before its word (3关), English the word first (Lv 3).
    if (lang::current() == lang::Language::English && word != nullptr && number != nullptr) {
        word->setAnchorPoint(topRight);
        word->setPosition({568 - number->contentSize().width * number->scaleX() - 4, h - 30});
    }
    for (std::size_t i = 0; i < kStarX.size(); ++i) {
        const eng::Vec2 at{kStarX[i] - 40, h - 90};
        const int offset = static_cast<int>(i);
        addPicture(panel, "result_star0.png", at, topCentre, 1, kEmptyStarTag + offset, true);
        addPicture(panel, "result_star1.png", at, topCentre, 2, kFullStarTag + offset, false);
    }
    addPicture(panel, "result_ggfs.png", {90, 348}, topLeft, 1, kPlainTag, true);
    widgets::addImageNum(panel, app->winScore1, "num_result.png", {391, 339}, topLeft, 1, kPlainTag);
    addPicture(panel, "result_sjfs.png", {80, 258}, topLeft, 1, kPlainTag, true);
    widgets::addImageNum(panel, app->levelScore, "num_result.png", {391, 249}, topLeft, 1, kScoreNumberTag);
    addPicture(panel, "result_reward_bg.png", {320, 142}, centre, 0, kRewardBandTag, true);
    addPicture(panel, "result_jb.png", {90, 163}, topLeft, 1, kGoldCaptionTag, true);
    widgets::addImageNum(panel, 0, "num_result_x1.png", {220, 156}, topLeft, 1, kGoldNumberTag);
    addPicture(panel, "result_jp.png", {300, 163}, topLeft, 1, kMedalCaptionTag, true);
    widgets::addImageNum(panel, 0, "num_result_x1.png", {420, 156}, topLeft, 1, kMedalNumberTag);

    const float buttonY = h - kButtonRowDrop;
    const auto buttonAt = [buttonY](int slot) {
        return eng::Vec2{kFirstButtonX + kButtonPitch * static_cast<float>(slot), buttonY};
    };
    addPicture(panel, "result_skill_x.png", buttonAt(0), centre, 1, kAdvisorHintTag, false);
    widgets::addButton(panel,
                       {.normal = "result_skill.png",
                        .position = buttonAt(0),
                        .z = 2,
                        .tag = kAdvisorButtonTag,
                        .visible = false},
                       [this](eng::ButtonItem* item) { over_to_skill(item); });
    widgets::addButton(panel,
                       {.normal = "result_restart.png",
                        .pressed = "result_restart_sel.png",
                        .position = buttonAt(1),
                        .z = 1,
                        .tag = kRetryButtonTag},
                       handle(&ZQ_Game::game_restart));
    widgets::addButton(panel,
                       {.normal = "result_lb.png",
                        .pressed = "result_lb_sel.png",
                        .position = buttonAt(2),
                        .z = 1,
                        .tag = kLevelsButtonTag},
                       handle(&ZQ_Game::game_to_lv));
    // The next level is offered only once the level is won.
    widgets::addButton(panel,
                       {.normal = "result_next.png",
                        .pressed = "result_next_sel.png",
                        .position = buttonAt(3),
                        .z = 1,
                        .tag = kNextButtonTag,
                        .visible = false},
                       handle(&ZQ_Game::game_next));
}

namespace {

/// A lost level offers three buttons, not four: they close up at the same
/// pitch, centred on the panel, so that no gap stands where 下一关 would be.
void centreLostButtonRow(eng::Node* panel) {
    const float y = panel->contentSize().height - kButtonRowDrop;
    const float first = panel->contentSize().width / 2 - kButtonPitch;
    const std::array<std::array<int, 2>, 3> slots{{{kAdvisorButtonTag, kAdvisorHintTag},
                                                   {kRetryButtonTag, kRetryButtonTag},
                                                   {kLevelsButtonTag, kLevelsButtonTag}}};
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        const eng::Vec2 at{first + kButtonPitch * static_cast<float>(slot), y};
        for (const int tag : slots[slot]) {
            if (eng::Node* node = panel->getChildByTag(tag)) node->setPosition(at);
        }
    }
}

}  // namespace

void ZQ_Game::showResultPanel() {
    ZQ_App* app = ZQ_App::share();
    gameState_ = kGamePanelSliding;

    eng::Node* panel = getChildByTag(kResultPanelTag);
    setVisibleByTag(this, kDimTag, true);
    if (panel == nullptr) {
        // Without a panel there is nothing to slide; the rewards are still paid.
        eng::logLine("result panel missing");
    } else {
        panel->setVisible(true);
        setButtonsLive(panel, false);
        setVisibleByTag(panel, kAdvisorButtonTag, true);
        if (eng::Node* hint = panel->getChildByTag(kAdvisorHintTag)) {
            hint->stopAllActions();
            hint->setVisible(false);
            // Measured with the purse as it was before this level end paid.
            const int gold = levelEnd_.goldBefore;
            const int medals = levelEnd_.medalsBefore;
            const bool canHire =
                (!app->r0_o() && gold >= data::role_need_gold[0] && medals >= data::role_need_jp[0]) ||
                (!app->r1_o() && gold >= data::role_need_gold[1] && medals >= data::role_need_jp[1]);
            if (canHire) {
                hint->setVisible(true);
                hint->runAction(
                    eng::act::repeatForever(eng::act::seq(eng::act::fadeIn(0.5f), eng::act::fadeOut(0.5f))));
            }
        }
        panel->runAction(eng::act::seq(eng::act::moveBy(0.1f, designPoint(0, -kDesignFrame.height)),
                                       eng::act::callFunc([this] { do_game_state(); })));
    }

    if (isWin_) {
        payWinRewards();
        if (levelEnd_.stars == 3) {
            widgets::tw_playEffect("sound/win_per.wav");
        } else {
            widgets::tw_playEffect("sound/win.wav");
        }
    } else {
        setVisibleByTag(panel, kLostTitleTag, true);
        for (const int tag :
             {kRewardBandTag, kGoldCaptionTag, kGoldNumberTag, kMedalCaptionTag, kMedalNumberTag}) {
            setVisibleByTag(panel, tag, false);
        }
        if (panel != nullptr) centreLostButtonRow(panel);
        setNumberByTag(panel, kScoreNumberTag, app->levelScore);
        widgets::tw_playEffect("sound/lose.wav");
    }
    if (panel == nullptr) do_game_state();
}

void ZQ_Game::payWinRewards() {
    eng::Node* panel = getChildByTag(kResultPanelTag);
    if (panel != nullptr) {
        // The full stars grow in from three times their size.
        for (int i = 0; i < 3; ++i) {
            if (eng::Node* star = panel->getChildByTag(kFullStarTag + i)) {
                star->setScale(3.0f);
                star->setOpacity(0);
            }
        }
    }
    setVisibleByTag(panel, kWonTitleTag, true);
    for (int i = 0; i < 3; ++i) setVisibleByTag(panel, kEmptyStarTag + i, true);
    setNumberByTag(panel, kScoreNumberTag, ZQ_App::share()->levelScore);
    eng::logf("add_num = %d", levelEnd_.gold);
    setNumberByTag(panel, kGoldNumberTag, levelEnd_.gold);
    if (levelEnd_.firstWin) setNumberByTag(panel, kMedalNumberTag, levelEnd_.medals);
    setVisibleByTag(panel, kNextButtonTag, true);
}

void ZQ_Game::do_game_state() {
    gameState_ = kGameResultStars;
    setButtonsLive(getChildByTag(kResultPanelTag), true);
}

void ZQ_Game::showResultStars() {
    gameState_ = kGameOver;

    eng::Node* panel = isWin_ ? getChildByTag(kResultPanelTag) : nullptr;
    if (panel != nullptr) {
        for (int i = 0; i < 3 && levelEnd_.stars > i; ++i) {
            eng::Node* star = panel->getChildByTag(kFullStarTag + i);
            if (star == nullptr) continue;
            star->setVisible(true);
            star->runAction(
                eng::act::seq(eng::act::delay(0.2f * static_cast<float>(i + 1)),
                              eng::act::together(eng::act::scaleTo(0.1f, 1.0f), eng::act::fadeIn(0.1f)),
                              eng::act::callFuncN([this](eng::Node* landed) { do_star_over(landed); })));
        }
    }
}

void ZQ_Game::do_star_over(eng::Node* star) {
    if (star == nullptr || star->parent() == nullptr) return;
    // The star's position is a point of the result panel, which is scaled and
    // has slid in from below; a fixed rise above that point misses the stars on
    // most windows. The burst goes where the star shows on the screen.
    addYhEfxAt(convertToNodeSpace(star->parent()->convertToWorldSpace(star->position())));
}
