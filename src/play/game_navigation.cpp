// Stand-ins for the screens not built yet; see game_navigation.h.

#include "play/game_navigation.h"

#include "play/zq_game.h"
#include "profile/zq_app.h"
#include "screens/zq_menu.h"

namespace play_nav {

std::shared_ptr<eng::Scene> levelMapScene() {
    return ZQ_Menu::scene();
}

std::shared_ptr<eng::Scene> hubScene() {
    return ZQ_Menu::scene();
}

std::shared_ptr<eng::Scene> storyScene() {
    // The story screen would show the caption and then start the level itself.
    if (ZQ_App::share()->isEnding) return ZQ_Menu::scene();
    return ZQ_Game::scene();
}

std::shared_ptr<eng::Scene> advisorsScene() {
    return ZQ_Menu::scene();
}

}  // namespace play_nav
