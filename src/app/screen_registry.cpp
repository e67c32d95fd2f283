#include "app/screen_registry.h"

#include <utility>

#include "play/zq_game.h"
#include "profile/level_setup.h"
#include "profile/zq_app.h"
#include "screens/zq_menu.h"

namespace app {

namespace {

struct NamedScreen {
    const char* name;
    ScreenId id;
};

// Names for the command line, in the order --help lists them.
constexpr NamedScreen kNamedScreens[] = {
    {"menu", ScreenId::Menu},
    {"game", ScreenId::Game},
};

}  // namespace

void installScreens() {
    setScreenFactory(buildScreen);
}

std::shared_ptr<eng::Scene> buildScreen(ScreenId id) {
    switch (id) {
        case ScreenId::Menu:
            return ZQ_Menu::scene();
        case ScreenId::Game:
            return ZQ_Game::scene();
        case ScreenId::Story:
            // Until the story screen exists the level starts at once; the ending
            // returns to the title menu.
            if (ZQ_App::share()->isEnding) return ZQ_Menu::scene();
            return ZQ_Game::scene();
        case ScreenId::Hub:
        case ScreenId::LevelMap:
        case ScreenId::Advisors:
        case ScreenId::Shop:
        case ScreenId::Achievements:
        case ScreenId::Settings:
        case ScreenId::Help:
        case ScreenId::Recommend:
            // Not built yet: the title menu stands in.
            return ZQ_Menu::scene();
    }
    return nullptr;
}

std::shared_ptr<eng::Scene> sceneByName(const std::string& name, int level) {
    for (const auto& screen : kNamedScreens) {
        if (name != screen.name) continue;
        if (screen.id == ScreenId::Game) profile::prepareLevel(level > 0 ? level : 1);
        return buildScreen(screen.id);
    }
    return nullptr;
}

std::vector<std::string> screenNames() {
    std::vector<std::string> names;
    for (const auto& screen : kNamedScreens) names.emplace_back(screen.name);
    return names;
}

}  // namespace app
