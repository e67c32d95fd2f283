// The level's end: once the time-out picture has gone, the play loop computes
// the result (stars and the achievement check), then walks the sequence of
// popups, panel and stars one loop step at a time.

#include <cstddef>
#include <string>

#include "data/level_maps.h"
#include "data/texts.h"
#include "engine/core/label.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "play/zq_game.h"
#include "profile/level_end.h"
#include "profile/zq_app.h"
#include "ui/widgets.h"

void ZQ_Game::computeResult() {
    ZQ_App* app = ZQ_App::share();
    // The whole level end is one batch: the achievements, the rewards and the
    // records reach the file together or not at all.
    const eng::SettingsStore::Batch levelEndSaved;
    if (hud_.scoreLabel != nullptr) hud_.scoreLabel->setString(std::to_string(app->levelScore));

    int stars = 0;
    if (app->levelScore >= app->winScore1 && app->curLevel >= 1 && app->curLevel <= data::kLevelCount) {
        isWin_ = true;
        stars = 1;
        if (app->levelScore >= app->winScore2) stars = 2;
        if (app->levelScore >= app->winScore3) stars = 3;
    }
    widgets::tw_playEffect("sound/score.wav");

    // A won play is counted with its own stars; a lost one leaves the record counted.
    const ZQ_App::ThisPlay play = isWin_ ? ZQ_App::ThisPlay{app->curLevel, stars} : ZQ_App::ThisPlay{};
    for (int k = 0; k < data::kAchievementCount; ++k) {
        if (app->make_cj(k, play)) newCjNum_ += 1;
    }
    eng::logf("have_cj_num = %d", newCjNum_);
    levelEnd_ = profile::settleLevelEnd(*app, app->curLevel, stars);

    gameState_ = kGameAchievements;
    if (newCjNum_ >= 1) haveCj = true;
    eng::logf("have_cj = %d", haveCj ? 1 : 0);
}

void ZQ_Game::resultStep() {
    switch (gameState_) {
        case kGameAchievements:
            achievementPopupStep();
            break;
        case kGameResultPanel:
            showResultPanel();
            break;
        case kGameResultStars:
            showResultStars();
            break;
        default:
            // The panel is sliding in, or the player leaves with a button.
            break;
    }
}
