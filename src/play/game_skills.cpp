// The advisors' skill buttons in play: the gate every press passes, the tip
// for an advisor not hired yet, and the rewind that adds seconds at once.
// The lightning is in game_skills_lightning.cpp.

#include <algorithm>
#include <cstddef>
#include <string>

#include "data/skill_tables.h"
#include "engine/core/actions.h"
#include "engine/core/label.h"
#include "play/zq_game.h"
#include "profile/zq_app.h"
#include "shell/scaling.h"

bool ZQ_Game::passSkillGate() {
    ZQ_App* app = ZQ_App::share();
    // The board must be at rest: a lightning's struck pieces clear without
    // `isBusy`, and a second press over a board still clearing would leave it stuck.
    if (busy() || isPause || gameState != kGamePlaying || overState != kOverPlaying) return false;
    // Level 9 teaches the skills: any skill press completes its lesson and then counts as usual.
    if (app->curLevel == 9 && !app->t9_c && teachStep == 1) {
        teachStep += 1;
        removeChildByTag(kTeachPictureTag, true);
        completeLesson(9);
    }
    return !isTeachPending();
}

void ZQ_Game::game_magic_no_magic(eng::ButtonItem* /*item*/) {
    // Short of magic: the press is silent.
    (void)passSkillGate();
}

void ZQ_Game::game_magic_no(eng::ButtonItem* item) {
    if (!passSkillGate() || item == nullptr || skillTip == nullptr) return;
    if (item->tag() == kSkillNotHiredTag) {
        skillTip->setPosition(designPoint(250, 75));
    } else if (item->tag() == kSkillNotHiredTag + 1) {
        skillTip->setPosition(designPoint(290, 75));
    } else {
        return;
    }
    // The next touch anywhere hides it again.
    skillTip->setVisible(true);
    isSkillTipShown = true;
}

void ZQ_Game::game_magic(eng::ButtonItem* item) {
    if (!passSkillGate() || item == nullptr) return;
    ZQ_App::share()->tw_playEffect("sound/power0.mp3");
    if (item->tag() == kSkillReadyTag) {
        fireLightning();
    } else if (item->tag() == kSkillReadyTag + 1) {
        fireRewind();
    }
}

void ZQ_Game::fireRewind() {
    ZQ_App* app = ZQ_App::share();
    const std::size_t level = data::skillIndex(app->r1_s_l);
    idleTicks = 0;
    magic -= data::sk1_need_magic[level];
    dealGameMagic();

    // The current second starts again.
    timeLeft += data::rewindSeconds[level];
    timeTick = 0;
    if (timeLabel == nullptr) return;
    const eng::Color3 red{255, 0, 0};
    timeLabel->runAction(eng::act::repeat(
        eng::act::seq(eng::act::tintTo(0.05f, red), eng::act::tintTo(0.05f, eng::kWhite)), 3));
    // No leading zero here; the play loop's next tick brings it back under ten.
    timeLabel->setString(std::to_string(timeLeft));
}
