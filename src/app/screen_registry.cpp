#include "app/screen_registry.h"

#include <functional>
#include <utility>

#include "play/zq_game.h"
#include "screens/zq_menu.h"
#include "shell/level_setup.h"

namespace app {

namespace {

using SceneMaker = std::function<std::shared_ptr<eng::Scene>(int level)>;

const std::vector<std::pair<std::string, SceneMaker>>& registry() {
    static const std::vector<std::pair<std::string, SceneMaker>> screens = {
        {"menu", [](int) { return ZQ_Menu::scene(); }},
        {"game",
         [](int level) {
             shell::prepareLevel(level > 0 ? level : 1);
             return ZQ_Game::scene();
         }},
    };
    return screens;
}

}  // namespace

std::shared_ptr<eng::Scene> sceneByName(const std::string& name, int level) {
    for (const auto& [known, make] : registry()) {
        if (known == name) return make(level);
    }
    return nullptr;
}

std::vector<std::string> screenNames() {
    std::vector<std::string> names;
    for (const auto& entry : registry()) names.push_back(entry.first);
    return names;
}

}  // namespace app
