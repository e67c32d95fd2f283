#include "app/screen_registry.h"

#include <utility>

#include "data/level_maps.h"
#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "play/zq_game.h"
#include "profile/level_setup.h"
#include "profile/zq_app.h"
#include "screens/zq_achievement.h"
#include "screens/zq_help.h"
#include "screens/zq_level.h"
#include "screens/zq_main.h"
#include "screens/zq_menu.h"
#include "screens/zq_set.h"
#include "screens/zq_shop.h"
#include "screens/zq_skill.h"
#include "screens/zq_story.h"
#include "screens/zq_tuijian.h"

namespace app {

namespace {

/// A screen by name, and what is done to it after its build to show one of its
/// states; `before`, when given, prepares the profile for the build with --level.
struct NamedScreen {
    const char* name;
    ScreenId id;
    void (*state)(eng::Node* screen);
    void (*before)(int level) = nullptr;
    /// Seconds of play before a screenshot is taken: the cross-fade and the entry animations.
    double settleSeconds = 1.5;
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

void advisorHired(eng::Node* screen) {
    auto* advisors = dynamic_cast<ZQ_Skill*>(screen);
    if (advisors == nullptr) return;
    if (!ZQ_App::share()->r0_o()) {
        eng::logLine(
            "advisors-hired: this profile has not hired the first advisor; the screen shows as built");
        return;
    }
    advisors->showPage(0);
    advisors->dealTs(ZQ_Skill::kHired);
}

void conversionShown(eng::Node* screen) {
    if (auto* shop = dynamic_cast<ZQ_Shop*>(screen)) shop->dealTs(ZQ_Shop::kConversion);
}

/// The store's question about the upper product, as its button asks it once
/// the screen shows (the panel opens over the running screen).
void purchaseAsked(eng::Node* screen) {
    auto* shop = dynamic_cast<ZQ_Shop*>(screen);
    if (shop != nullptr) shop->runAction(eng::act::callFunc([shop] { shop->shop_fuc1(nullptr); }));
}

/// The name prompt, as the rename button opens it once the screen shows.
void renameAsked(eng::Node* screen) {
    auto* advisors = dynamic_cast<ZQ_Skill*>(screen);
    if (advisors != nullptr)
        advisors->runAction(eng::act::callFunc([advisors] { advisors->change_name(nullptr); }));
}

void levelChosen(int level) {
    profile::prepareLevel(level > 0 ? level : 1);
}

void endingDue(int) {
    profile::prepareLevel(data::kLevelCount);
}

/// The level's pause panel, opened as the P key opens it: once the board has come in.
void gamePaused(eng::Node* screen) {
    if (auto* game = dynamic_cast<ZQ_Game*>(screen)) game->pauseWhenAtRest();
}

/// The level played to three stars with nothing unlocked on the way, so the
/// result panel shows with the fireworks over its stars.
void levelWonNoAchievements(int level) {
    levelChosen(level);
    ZQ_App* app = ZQ_App::share();
    for (const int& unlocked : app->cj_open()) app->set(unlocked, 1);
}

void gameWon(eng::Node* screen) {
    auto* game = dynamic_cast<ZQ_Game*>(screen);
    if (game == nullptr) return;
    ZQ_App::share()->levelScore = ZQ_App::share()->winScore3;
    game->setUp({.timeLeft = 0});  // the clock ends as soon as the board has come in
}

/// The level ended by its clock short of the first star's score: the result panel of a lost level.
void gameLost(eng::Node* screen) {
    auto* game = dynamic_cast<ZQ_Game*>(screen);
    if (game == nullptr) return;
    ZQ_App::share()->levelScore = ZQ_App::share()->winScore1 / 2;
    game->setUp({.timeLeft = 0});
}

void mapAtBottom(eng::Node* screen) {
    if (auto* map = dynamic_cast<ZQ_Level*>(screen)) map->moveMapTo(0, static_cast<float>(map->scrollRangeY));
}

void levelPrompt(eng::Node* screen) {
    if (auto* map = dynamic_cast<ZQ_Level*>(screen)) map->level_press(ZQ_App::share()->curLevel - 1);
}

/// Both switches pressed off, as a player would (on the screenshot's copy of the profile).
void switchedOff(eng::Node* screen) {
    auto* settings = dynamic_cast<ZQ_Set*>(screen);
    if (settings == nullptr) return;
    if (ZQ_App::share()->music()) settings->set_bg_music_off(nullptr);
    if (ZQ_App::share()->sound()) settings->set_bg_sound_off(nullptr);
}

/// Help page `number` (1 to 4), reached by its next-page button.
template <int number>
void helpOnPage(eng::Node* screen) {
    auto* help = dynamic_cast<ZQ_Help*>(screen);
    for (int page = 1; help != nullptr && page < number; ++page) help->next_page(nullptr);
}

// Names for the command line, in the order --help lists them.
constexpr NamedScreen kNamedScreens[] = {
    {"menu", ScreenId::Menu, asBuilt},
    {"menu-exit", ScreenId::Menu, exitPanelShown},
    {"hub", ScreenId::Hub, asBuilt},
    {"hub-gift", ScreenId::Hub, giftTaken},
    {"map", ScreenId::LevelMap, asBuilt},
    {"map-bottom", ScreenId::LevelMap, mapAtBottom},
    {"map-prompt", ScreenId::LevelMap, levelPrompt, levelChosen},
    {"story", ScreenId::Story, asBuilt, levelChosen},
    {"ending", ScreenId::Ending, asBuilt, endingDue},
    {"game", ScreenId::Game, asBuilt, levelChosen, 2.5},
    {"game-pause", ScreenId::Game, gamePaused, levelChosen, 2.5},
    {"game-result", ScreenId::Game, gameWon, levelWonNoAchievements, 2.9},
    {"game-result-lost", ScreenId::Game, gameLost, levelChosen, 2.9},
    {"settings", ScreenId::Settings, asBuilt},
    {"settings-off", ScreenId::Settings, switchedOff},
    {"help", ScreenId::Help, asBuilt},
    {"help-2", ScreenId::Help, helpOnPage<2>},
    {"help-3", ScreenId::Help, helpOnPage<3>},
    {"help-4", ScreenId::Help, helpOnPage<4>},
    {"recommend", ScreenId::Recommend, asBuilt},
    {"achievements", ScreenId::Achievements, asBuilt},
    {"advisors", ScreenId::Advisors, asBuilt},
    {"advisors-hired", ScreenId::Advisors, advisorHired},
    {"advisors-rename", ScreenId::Advisors, renameAsked},
    {"shop", ScreenId::Shop, asBuilt},
    {"shop-convert", ScreenId::Shop, conversionShown},
    {"shop-buy", ScreenId::Shop, purchaseAsked},
};

}  // namespace

void installScreens() {
    setScreenFactory(buildScreen);
}

namespace {

/// The screen's name in the log (the --screen name of its plain state).
const char* logName(ScreenId id) {
    switch (id) {
        case ScreenId::Menu:
            return "menu";
        case ScreenId::Hub:
            return "hub";
        case ScreenId::Game:
            return "game";
        case ScreenId::Story:
            return "story";
        case ScreenId::Ending:
            return "ending";
        case ScreenId::LevelMap:
            return "map";
        case ScreenId::Settings:
            return "settings";
        case ScreenId::Help:
            return "help";
        case ScreenId::Achievements:
            return "achievements";
        case ScreenId::Recommend:
            return "recommend";
        case ScreenId::Advisors:
        case ScreenId::AdvisorsFromStory:
        case ScreenId::AdvisorsFromResult:
            return "advisors";
        case ScreenId::Shop:
        case ScreenId::ShopFromAdvisors:
            return "shop";
    }
    return "?";
}

}  // namespace

std::shared_ptr<eng::Scene> buildScreen(ScreenId id) {
    eng::logf("screen: %s", logName(id));
    const OpeningScreen opening(id);
    switch (id) {
        case ScreenId::Menu:
            return ZQ_Menu::scene();
        case ScreenId::Hub:
            return ZQ_Main::scene();
        case ScreenId::Game:
            return ZQ_Game::scene();
        case ScreenId::Story:
        case ScreenId::Ending:
            return ZQ_Story::scene();
        case ScreenId::LevelMap:
            return ZQ_Level::scene();
        case ScreenId::Settings:
            return ZQ_Set::scene();
        case ScreenId::Help:
            return ZQ_Help::scene();
        case ScreenId::Achievements:
            return ZQ_Achievement::scene();
        case ScreenId::Recommend:
            return ZQ_TuiJian::scene();
        case ScreenId::Advisors:
        case ScreenId::AdvisorsFromStory:
        case ScreenId::AdvisorsFromResult:
            return ZQ_Skill::scene();
        case ScreenId::Shop:
        case ScreenId::ShopFromAdvisors:
            return ZQ_Shop::scene();
    }
    return nullptr;
}

std::shared_ptr<eng::Scene> sceneByName(const std::string& name, int level) {
    for (const auto& screen : kNamedScreens) {
        if (name != screen.name) continue;
        if (screen.before != nullptr) screen.before(level);
        auto scene = buildScreen(screen.id);
        if (scene != nullptr && !scene->children().empty()) screen.state(scene->children().front().get());
        return scene;
    }
    return nullptr;
}

double settleSecondsOf(const std::string& name) {
    for (const auto& screen : kNamedScreens) {
        if (name == screen.name) return screen.settleSeconds;
    }
    return 1.5;
}

std::vector<std::string> screenNames() {
    std::vector<std::string> names;
    for (const auto& screen : kNamedScreens) names.emplace_back(screen.name);
    return names;
}

}  // namespace app
