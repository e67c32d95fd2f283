// The pause button and the pause panel with its four ways on: continue,
// replay, the level map and the hub.

#include "board/piece_index.h"
#include "board/zq_sp.h"
#include "engine/core/log.h"
#include "play/zq_game.h"
#include "profile/zq_app.h"
#include "shell/scaling.h"
#include "ui/widgets.h"

namespace {

/// The panel's four buttons share one tag.
constexpr int kPanelButtonZ = 11;
constexpr int kPanelButtonTag = 10;

}  // namespace

void ZQ_Game::buildPausePanel(eng::Node* panel) {
    if (panel == nullptr) return;
    // The panel's picture keeps its size on a phone taller than 16:9: so do the gaps between its buttons.
    widgets::addButton(panel,
                       {.normal = "ui_jxyx.png",
                        .pressed = "ui_jxyx_sel.png",
                        .position = pictureDesignPoint(104, 254),
                        .z = kPanelButtonZ,
                        .tag = kPanelButtonTag},
                       handle(&ZQ_Game::game_resume));
    widgets::addButton(panel,
                       {.normal = "ui_cwbg.png",
                        .pressed = "ui_cwbg_sel.png",
                        .position = pictureDesignPoint(104, 192),
                        .z = kPanelButtonZ,
                        .tag = kPanelButtonTag},
                       handle(&ZQ_Game::game_restart));
    widgets::addButton(panel,
                       {.normal = "ui_gkxz.png",
                        .pressed = "ui_gkxz_sel.png",
                        .position = pictureDesignPoint(104, 130),
                        .z = kPanelButtonZ,
                        .tag = kPanelButtonTag},
                       handle(&ZQ_Game::game_to_lv));
    widgets::addButton(panel,
                       {.normal = "ui_hzjm.png",
                        .pressed = "ui_hzjm_sel.png",
                        .position = pictureDesignPoint(104, 48),
                        .z = kPanelButtonZ,
                        .tag = kPanelButtonTag},
                       handle(&ZQ_Game::game_exit));
}

void ZQ_Game::game_stop(eng::ButtonItem* /*item*/) {
    hideSkillTip();
    // Once time is up the result is under way, the time-out picture included:
    // a panel then would only hold it up, or leave the level without its result.
    if (gameState_ != kGamePlaying || overState_ != kOverPlaying || isPause_ || pauseWanted) return;
    widgets::tw_playEffect("sound/click.wav");
    if (busy()) {
        // The board is never paused mid-chain: the press waits for rest, and
        // the button stays down meanwhile so the player sees it was taken.
        pauseWanted = true;
        showPauseButtonDown(true);
        return;
    }
    showPausePanel();
}

void ZQ_Game::showPauseButtonDown(bool down) {
    auto* button = dynamic_cast<eng::Menu*>(getChildByTag(kPauseButtonTag));
    if (button != nullptr && button->item() != nullptr) button->item()->setSelected(down);
}

void ZQ_Game::hideSkillTip() {
    if (hud_.skillTip != nullptr) hud_.skillTip->setVisible(false);
    hud_.isSkillTipShown = false;
}

void ZQ_Game::showPausePanel() {
    pauseWanted = false;
    showPauseButtonDown(false);
    hideSkillTip();
    // No idle hint pulses on under the panel; its count starts again after the pause.
    const PieceIndex board(*this);
    for (int i = 0; i < kCells; ++i) {
        if (ZQ_Sp* piece = board.at(i);
            piece != nullptr && piece->getActionByTag(ZQ_Sp::kHintTag) != nullptr) {
            piece->stopActionByTag(ZQ_Sp::kHintTag);
            piece->setScale(1.0f);
        }
    }
    idleTicks = 0;
    isPause_ = true;
    eng::logLine("pause: the panel opens");
    if (eng::Node* dim = getChildByTag(kDimTag)) dim->setVisible(true);
    if (eng::Node* panel = getChildByTag(kPausePanelTag)) panel->setVisible(true);
}

void ZQ_Game::pauseWhenAtRest() {
    // Only a level in play pauses: not its result, nor a lesson that already holds the clock.
    pauseWanted = false;
    showPauseButtonDown(false);
    if (gameState_ != kGamePlaying || overState_ != kOverPlaying || isPause_ || isTsOpen_) {
        // A level built but not begun (its first loop step is still to come) pauses once it begins.
        if (gameState_ == kGameBuilt && overState_ == kOverPlaying && !isPause_) pauseWanted = true;
        return;
    }
    if (busy()) {
        pauseWanted = true;
        return;
    }
    showPausePanel();
}

void ZQ_Game::game_resume(eng::ButtonItem* /*item*/) {
    widgets::tw_playEffect("sound/click.wav");
    if (eng::Node* dim = getChildByTag(kDimTag)) dim->setVisible(false);
    if (eng::Node* panel = getChildByTag(kPausePanelTag)) panel->setVisible(false);
    if (isPause_) eng::logLine("pause: play goes on");
    isPause_ = false;
}

void ZQ_Game::togglePause() {
    if (isPause_)
        game_resume(nullptr);
    else
        pauseWhenAtRest();
}

void ZQ_Game::keyBackNavigated() {
    if (isPause_) {
        game_resume(nullptr);
    } else if (isTsOpen_) {
        ts_close(nullptr);
    } else if (gameState_ >= kGamePanelSliding) {
        game_to_lv(nullptr);  // the result panel's way back
    } else {
        game_stop(nullptr);
    }
}
