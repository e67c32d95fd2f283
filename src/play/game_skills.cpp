// The advisors' skill buttons in play: the gate every press passes, the tip
// for an advisor not hired yet, and the rewind that adds seconds at once.
// The lightning is in game_skills_lightning.cpp.

#include <algorithm>
#include <cstddef>
#include <string>

#include "data/skill_tables.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/label.h"
#include "engine/core/layer.h"
#include "lang/catalogue.h"
#include "play/zq_game.h"
#include "profile/zq_app.h"
#include "shell/scaling.h"
#include "ui/widgets.h"

namespace {

constexpr int kSkillShortNoticeTag = 5100;
constexpr int kSkillShortNoticeZ = ZQ_Game::kResetPanelZ;  // over the board, as its other notices

/// Why a grey skill button does nothing: the magic its skill costs against what
/// the player holds, and, where the bar can never hold that much, where to raise it.
std::string skillShortText(int advisor, int cost, int magic, int capacity) {
    const char* skill = advisor == 0 ? lang::tr("闪电") : lang::tr("轮回");
    if (capacity < cost)
        return lang::formatted(lang::tr("%s需要%d点魔法值，魔法上限只有%d点：请在顾问界面升级魔法值"), skill,
                               cost, capacity);
    return lang::formatted(lang::tr("%s需要%d点魔法值，现在只有%d点"), skill, cost, magic);
}

/// A dark strip with the text, above the skill buttons, gone after two seconds.
void showSkillShortNotice(eng::Node* screen, const std::string& text) {
    screen->removeChildByTag(kSkillShortNoticeTag, true);
    const eng::Size win = eng::Director::get().winSize();
    const float fit = win.width / 640.0f;
    auto strip = eng::ColorLayer::create(eng::Color4{58, 34, 20, 225}, {win.width, 84 * fit});
    strip->setPosition(0, designPoint(0, 70).y);
    auto label = eng::TextLabel::create(text, "Courier-Bold", 24 * fit, {win.width - 40 * fit, 80 * fit});
    label->setColor(eng::Color3{255, 240, 200});
    label->setPosition(win.width / 2, 42 * fit);
    strip->addChild(std::move(label));
    eng::Node* shown = screen->addChild(std::move(strip), kSkillShortNoticeZ, kSkillShortNoticeTag);
    shown->runAction(eng::act::seq(eng::act::delay(2.0f), eng::act::hide()));
}

}  // namespace

bool ZQ_Game::passSkillGate() {
    ZQ_App* app = ZQ_App::share();
    // The board must be at rest: a lightning's struck pieces clear without
    // `isBusy`, and a second press over a board still clearing would leave it stuck.
    if (busy() || isPause_ || gameState_ != kGamePlaying || overState_ != kOverPlaying) return false;
    // Level 9 teaches the skills: any skill press completes its lesson and then counts as usual.
    if (app->curLevel == 9 && !app->t9_c() && teachStep_ == 1) {
        teachStep_ += 1;
        removeChildByTag(kTeachPictureTag, true);
        completeLesson(9);
    }
    return !isTeachPending();
}

void ZQ_Game::game_magic_no_magic(eng::ButtonItem* item) {
    if (!passSkillGate() || item == nullptr) return;
    const ZQ_App* app = ZQ_App::share();
    const int advisor = item->tag() == kSkillShortTag ? 0 : 1;
    const int cost = advisor == 0 ? data::sk0_need_magic[data::skillIndex(app->r0_s_l())]
                                  : data::sk1_need_magic[data::skillIndex(app->r1_s_l())];
    showSkillShortNotice(this, skillShortText(advisor, cost, magic, app->m_v()));
}

void ZQ_Game::game_magic_no(eng::ButtonItem* item) {
    if (!passSkillGate() || item == nullptr || hud_.skillTip == nullptr) return;
    if (item->tag() == kSkillNotHiredTag) {
        hud_.skillTip->setPosition(designPoint(250, 75));
    } else if (item->tag() == kSkillNotHiredTag + 1) {
        hud_.skillTip->setPosition(designPoint(290, 75));
    } else {
        return;
    }
    // The next touch anywhere hides it again.
    hud_.skillTip->setVisible(true);
    hud_.isSkillTipShown = true;
}

void ZQ_Game::game_magic(eng::ButtonItem* item) {
    if (!passSkillGate() || item == nullptr) return;
    widgets::tw_playEffect("sound/power0.mp3");
    if (item->tag() == kSkillReadyTag) {
        fireLightning();
    } else if (item->tag() == kSkillReadyTag + 1) {
        fireRewind();
    }
}

void ZQ_Game::fireRewind() {
    ZQ_App* app = ZQ_App::share();
    const std::size_t level = data::skillIndex(app->r1_s_l());
    idleTicks = 0;
    magic -= data::sk1_need_magic[level];
    dealGameMagic();

    // The current second starts again.
    timeLeft_ += data::rewindSeconds[level];
    timeTick_ = 0;
    if (hud_.timeLabel == nullptr) return;
    const eng::Color3 red{255, 0, 0};
    hud_.timeLabel->runAction(eng::act::repeat(
        eng::act::seq(eng::act::tintTo(0.05f, red), eng::act::tintTo(0.05f, eng::kWhite)), 3));
    // No leading zero here; the play loop's next tick brings it back under ten.
    hud_.timeLabel->setString(std::to_string(timeLeft_));
}
