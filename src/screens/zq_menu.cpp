/*
 * Builds the title menu, brings the profile into memory and guards the way out of the game. The
 * title buttons all go through leaveTo, which looks at exitPanelOpen before it changes the scene.
 * That flag, the panel and the dim layer are switched together by showExitPanel, whether a key or
 * a panel button asks for it. The panel's buttons share a single handler that works from tags
 * alone, so the tag ranges for games, close and exit must not overlap.
 */
#include "screens/zq_menu.h"

#include <cstddef>
#include <vector>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/log.h"
#include "engine/core/music.h"
#include "engine/core/sprite.h"
#include "host/host_bridge.h"
#include "profile/zq_app.h"
#include "screens/screen_art.h"
#include "shell/scaling.h"
#include "ui/widgets.h"

namespace {

/// Highest tag of a recommended-game entry in the exit panel.
constexpr int kLastGameTag = 6;
// Each entry's number is its tag, part of its picture's name and the value sent to the host.
// Entries 0 to 3 stay within kLastGameTag, which is how the handler knows them for games.
constexpr int kGameEntries = 4;

}  // namespace

std::shared_ptr<eng::Scene> ZQ_Menu::scene() {
    return sceneOf<ZQ_Menu>();
}

std::shared_ptr<ZQ_Menu> ZQ_Menu::createNode() {
    return createNodeOf<ZQ_Menu>();
}

// Two steps depend on order: the sheets are registered before any art or button names a frame, and
// the profile is loaded before its music setting is read.
bool ZQ_Menu::initRes() {
    if (!initScreen()) return false;

    // Whatever the previous screen played stops here.
    eng::music::stop();
    host::HostBridge::shared().call(host::kEngineClass, "preloadEffect", "()V", {}, true);

    eng::SpriteFrameCache& frames = eng::Director::get().frames();
    frames.addSheet("img_ui0.plist");
    frames.addSheet("img_menu.plist");

    addTitleArt();
    widgets::addButton(this,
                       {.normal = "btn_start.png",
                        .pressed = "btn_start_sel.png",
                        .position = designPoint(160, 140),
                        .z = 10,
                        .tag = kStartTag},
                       bind(&ZQ_Menu::game_start));
    // These two show their "_sel" pictures at rest and the plain ones while held.
    widgets::addButton(this,
                       {.normal = "btn_cj_sel.png",
                        .pressed = "btn_cj.png",
                        .position = designPoint(64, 32),
                        .z = 10,
                        .tag = kAchievementsTag},
                       bind(&ZQ_Menu::game_ChengJiu));
    widgets::addButton(this,
                       {.normal = "btn_tui_sel.png",
                        .pressed = "btn_tui.png",
                        .position = designPoint(256, 32),
                        .z = 10,
                        .tag = kRecommendTag},
                       bind(&ZQ_Menu::game_TuiJian));

    // Must come before the music() test below, which would otherwise go by whatever ZQ_App held
    // before the load.
    loadProfile();
    if (ZQ_App::share()->music()) eng::music::play("sound/game_music.wav");
    // The panel is about to be built hidden, so the flag has to agree with it.
    exitPanelOpen = false;
    addExitPanel();
    return true;
}

void ZQ_Menu::addTitleArt() {
    auto background = eng::Sprite::withFile("game_back.png");
    fitBackground(background.get());
    addChild(std::move(background), 0);

    struct Animated {
        const char* stem;
        const char* firstFrame;
        eng::Vec2 anchor;
        float x, y;
    };
    // Row i of the frame order table animates entry i.
    const Animated animated[] = {
        {"menu_title", "menu_title0.png", {0.5f, 1.0f}, 160, 425},
        {"menu_sp1", "menu_sp10.png", {0.0f, 1.0f}, 25, 270},
        {"menu_sp2", "menu_sp20.png", {0.0f, 1.0f}, 190, 444},
        {"menu_sp3", "menu_sp30.png", {0.0f, 1.0f}, 250, 240},
    };
    // Pairs each entry with its row of kFrameOrder by position, so adding or moving an entry means
    // changing the table in step.
    int index = 0;
    for (const Animated& a : animated) {
        eng::Sprite* sprite = screens::addFrame(this, a.firstFrame, a.anchor, designPoint(a.x, a.y), 10);
        // Four frames of 0.3 s give every figure a cycle of 1.2 s, so they all stay in step.
        sprite->runAction(eng::act::repeatForever(eng::act::animate(loadAct_x(a.stem, 4, 0.3f, index++))));
    }

    // Turns behind the title art, z 9 under z 10. A full 360 degrees in 20 seconds, 18 a second,
    // ends where it began, so the repeat shows no jump.
    eng::Sprite* light = screens::addFrame(this, "menu_light.png", {0.5f, 0.5f}, designPoint(133, 427), 9);
    light->runAction(eng::act::repeatForever(eng::act::rotateBy(20.0f, 360.0f)));
}

// Row 1 is {0, 0, 0, 1}, so "menu_sp1" gives menu_sp10.png three times and then menu_sp11.png. An
// index outside the table, negative ones included, makes at() throw std::out_of_range.
eng::AnimationPtr ZQ_Menu::loadAct_x(const std::string& name, int count, float delay, int index) {
    const auto& order = kFrameOrder.at(static_cast<std::size_t>(index));
    std::vector<eng::SpriteFramePtr> frames;
    // A count above the row's length is cut to the row instead of reading past it.
    for (int i = 0; i < count && i < static_cast<int>(order.size()); ++i) {
        const std::string frame = name + std::to_string(order[static_cast<std::size_t>(i)]) + ".png";
        frames.push_back(widgets::frameOrPicture(frame));
    }
    return std::make_shared<eng::Animation>(std::move(frames), delay);
}

// Built once, hidden, with the screen; opening and closing later only change visibility. The dim
// layer at z 1000 covers the title art and buttons, and the panel at 1001 lies over it.
void ZQ_Menu::addExitPanel() {
    const eng::Size win = winSize();
    auto dim = eng::ColorLayer::create(eng::Color4{0, 0, 0, 150}, win);
    dim->setVisible(false);
    addChild(std::move(dim), kDimTag, kDimTag);

    auto panel = eng::Sprite::withFrame("qp_back.png");
    panel->setAnchorPoint({0.5f, 0.5f});
    panel->setPosition(win.width / 2.0f, win.height / 2.0f);
    panel->setVisible(false);
    // A plain pointer for later use: the screen's node tree owns the panel.
    exitPanel = addChild(std::move(panel), 1001);

    // The panel's children are laid out from its top edge in units of the window's width.
    const float s = win.width / kDesignFrame.width;
    // Heights count upwards from the panel's bottom edge, so a distance below the top is written
    // as h minus that distance.
    const float h = exitPanel->contentSize().height;
    screens::addFrame(exitPanel, "qp_title.png", {0.0f, 1.0f}, {20 * s, h + 13 * s}, 0);
    const auto handler = bind(&ZQ_Menu::gameTuiJian);
    const eng::Vec2 topLeft{0.0f, 1.0f};
    // Rows are 58 units apart, starting 35 below the top: the four entries sit at 35, 93, 151 and
    // 209.
    for (int k = 0; k < kGameEntries; ++k) {
        const std::string frame = "qp_t" + std::to_string(k) + ".png";
        widgets::addButton(exitPanel,
                           {.normal = frame,
                            .position = {100 * s, h - 35 * s - 58 * static_cast<float>(k) * s},
                            .z = 10,
                            .tag = k,
                            .anchor = topLeft},
                           handler);
    }
    // Close and exit use the games' handler too. Their tags, 10 and 11, lie above kLastGameTag, so
    // they are not taken for games.
    widgets::addButton(exitPanel,
                       {.normal = "qp_b1.png",
                        .position = {20 * s, h - 295 * s},
                        .z = 10,
                        .tag = kCloseTag,
                        .anchor = topLeft},
                       handler);
    widgets::addButton(exitPanel,
                       {.normal = "qp_b0.png",
                        .position = {195 * s, h - 295 * s},
                        .z = 10,
                        .tag = kExitTag,
                        .anchor = topLeft},
                       handler);
}

void ZQ_Menu::loadProfile() {
    ZQ_App& profile = *ZQ_App::share();
    if (profile.isHaveSaveFile()) {
        profile.loadGame();
        eng::logLine("............loadGame............");
    } else {
        profile.initGame();
        eng::logLine("............initGame............");
    }
}

// The flag is tested before the click, so a press on a title button behind the open panel makes no
// sound either.
void ZQ_Menu::leaveTo(ScreenId next) {
    if (exitPanelOpen) return;
    widgets::tw_playEffect("sound/click.wav");
    changeScene(next);
}

void ZQ_Menu::game_start(eng::ButtonItem*) {
    leaveTo(ScreenId::Hub);
}

void ZQ_Menu::game_ChengJiu(eng::ButtonItem*) {
    leaveTo(ScreenId::Achievements);
}

void ZQ_Menu::game_TuiJian(eng::ButtonItem*) {
    leaveTo(ScreenId::Recommend);
}

// The one place that opens or closes the panel. The null checks let it run even when the panel or
// the dim layer has not been built.
void ZQ_Menu::showExitPanel(bool shown) {
    exitPanelOpen = shown;
    if (exitPanel != nullptr) exitPanel->setVisible(shown);
    if (eng::Node* dim = getChildByTag(kDimTag)) dim->setVisible(shown);
}

// Only ever opens: pressed again with the panel showing, it leaves it showing. Closing by key is
// left to keyBackNavigated.
void ZQ_Menu::keyBackClicked() {
    ZQ_Screen::keyBackClicked();
    showExitPanel(true);
}

// Opening goes through keyBackClicked, so the base class's handling of the key runs here as well.
void ZQ_Menu::keyBackNavigated() {
    if (exitPanelOpen)
        showExitPanel(false);  // as its close button
    else
        keyBackClicked();
}

// Needs a real item, as the tag decides everything. Tag 2 sends 2 to the host and leaves the panel
// open, 10 closes it, 11 asks the host to quit.
void ZQ_Menu::gameTuiJian(eng::ButtonItem* item) {
    const int t = item->tag();
    if (t <= kLastGameTag) {
        eng::logf("tuiJian %d", t);
        host::HostBridge::shared().call(host::kEngineClass, "tuiJian", "(I)V", {t}, true);
    }
    if (t == kCloseTag) showExitPanel(false);
    // The host ends the application; a host without the operation leaves the panel open.
    if (t == kExitTag) host::HostBridge::shared().call(host::kEngineClass, "keyExit", "()V", {}, false);
}
