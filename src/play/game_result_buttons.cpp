// The ways out of a level: replay, the level map, the hub, the next level and
// the advisors screen. While an achievement popup is open, or some are still
// to be shown, the buttons that leave the result wait.

#include <cstddef>

#include "data/level_maps.h"
#include "data/level_scores.h"
#include "play/zq_game.h"
#include "profile/zq_app.h"
#include "shell/screen_id.h"
#include "ui/widgets.h"
#include "ui/zq_screen.h"

void ZQ_Game::game_restart(eng::ButtonItem* /*item*/) {
    if (isTsOpen_ || newCjNum_ > 0) return;
    widgets::tw_playEffect("sound/click.wav");
    // The profile still holds the level, its thresholds and its time.
    changeScene(ScreenId::Game);
}

void ZQ_Game::game_to_lv(eng::ButtonItem* /*item*/) {
    if (isTsOpen_ || newCjNum_ > 0) return;
    widgets::tw_playEffect("sound/click.wav");
    changeScene(ScreenId::LevelMap);
}

void ZQ_Game::game_exit(eng::ButtonItem* /*item*/) {
    widgets::tw_playEffect("sound/click.wav");
    changeScene(ScreenId::Hub);
}

void ZQ_Game::game_next(eng::ButtonItem* /*item*/) {
    if (isTsOpen_ || newCjNum_ > 0) return;
    ZQ_App* app = ZQ_App::share();
    widgets::tw_playEffect("sound/click.wav");
    if (app->curLevel <= data::kLevelCount - 1) {
        app->curLevel += 1;
        const auto index = static_cast<std::size_t>(app->curLevel - 1);
        app->winScore1 = data::game_win_numX[index];
        app->winScore2 = data::game_win_numX2[index];
        app->winScore3 = data::game_win_numX3[index];
        app->levelTime = data::levelTimes[index];
        changeScene(ScreenId::Story);
    } else {
        // The last level was played: the story tells the ending.
        changeScene(ScreenId::Ending);
    }
}

void ZQ_Game::over_to_skill(eng::ButtonItem* /*item*/) {
    widgets::tw_playEffect("sound/click.wav");
    changeScene(ScreenId::AdvisorsFromResult);
}
