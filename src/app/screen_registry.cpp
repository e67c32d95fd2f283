#include "app/screen_registry.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "play/zq_game.h"
#include "profile/level_setup.h"
#include "profile/zq_app.h"
#include "screens/zq_main.h"
#include "screens/zq_menu.h"

namespace app {

namespace {

/// A screen by name, and what is done to it after its build to show one of its states.
struct NamedScreen {
    const char* name;
    ScreenId id;
    void (*state)(eng::Node* screen);
};

void asBuilt(eng::Node*) {}

void exitPanelShown(eng::Node* screen) {
    if (auto* menu = dynamic_cast<ZQ_Menu*>(screen)) menu->keyBackClicked();
}

void giftTaken(eng::Node* screen) {
    auto* hub = dynamic_cast<ZQ_Main*>(screen);
    if (hub == nullptr) return;
    if (hub->getChildByTag(ZQ_Main::kGiftTag) == nullptr) {
        eng::logLine("hub-gift: this profile has no gift due today; the hub shows without it");
        return;
    }
    hub->game_lp(nullptr);
}

// Names for the command line, in the order --help lists them.
constexpr NamedScreen kNamedScreens[] = {
    {"menu", ScreenId::Menu, asBuilt}, {"menu-exit", ScreenId::Menu, exitPanelShown},
    {"hub", ScreenId::Hub, asBuilt},   {"hub-gift", ScreenId::Hub, giftTaken},
    {"game", ScreenId::Game, asBuilt},
};

/// The level the level map would start the player on: the last one open.
int lastOpenLevel() {
    const auto& open = ZQ_App::share()->lv_open;
    const auto last = std::find(open.rbegin(), open.rend(), 1);
    return last == open.rend() ? 1 : static_cast<int>(open.rend() - last);
}

}  // namespace

void installScreens() {
    setScreenFactory(buildScreen);
}

std::shared_ptr<eng::Scene> buildScreen(ScreenId id) {
    switch (id) {
        case ScreenId::Menu:
            return ZQ_Menu::scene();
        case ScreenId::Hub:
            return ZQ_Main::scene();
        case ScreenId::Game:
            return ZQ_Game::scene();
        case ScreenId::Story:
            // Until the story screen exists the level starts at once; the ending
            // returns to the title menu.
            if (ZQ_App::share()->isEnding) return ZQ_Menu::scene();
            return ZQ_Game::scene();
        case ScreenId::LevelMap:
            // Until the level map exists the last open level starts at once.
            profile::prepareLevel(lastOpenLevel());
            return ZQ_Game::scene();
        case ScreenId::Advisors:
        case ScreenId::Shop:
        case ScreenId::Settings:
        case ScreenId::Help:
            // Not built yet: the hub, where their Back buttons lead, stands in.
            return ZQ_Main::scene();
        case ScreenId::Achievements:
        case ScreenId::Recommend:
            // Not built yet: the title menu, where their Back buttons lead, stands in.
            return ZQ_Menu::scene();
    }
    return nullptr;
}

std::shared_ptr<eng::Scene> sceneByName(const std::string& name, int level) {
    for (const auto& screen : kNamedScreens) {
        if (name != screen.name) continue;
        if (screen.id == ScreenId::Game) profile::prepareLevel(level > 0 ? level : 1);
        auto scene = buildScreen(screen.id);
        if (scene != nullptr && !scene->children().empty()) screen.state(scene->children().front().get());
        return scene;
    }
    return nullptr;
}

std::vector<std::string> screenNames() {
    std::vector<std::string> names;
    for (const auto& screen : kNamedScreens) names.emplace_back(screen.name);
    return names;
}

}  // namespace app
