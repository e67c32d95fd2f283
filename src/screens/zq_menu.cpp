#include "screens/zq_menu.h"

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/music.h"
#include "engine/core/sprite.h"
#include "host/host_bridge.h"
#include "profile/level_setup.h"
#include "profile/zq_app.h"
#include "shell/scaling.h"
#include "shell/screen_id.h"

std::shared_ptr<eng::Scene> ZQ_Menu::scene() {
    return sceneOf<ZQ_Menu>();
}

std::shared_ptr<ZQ_Menu> ZQ_Menu::createNode() {
    return createNodeOf<ZQ_Menu>();
}

bool ZQ_Menu::initRes() {
    if (!initScreen()) return false;

    // Whatever the previous screen played stops here.
    eng::music::stop();
    host::HostBridge::shared().call(host::kEngineClass, "preloadEffect", "()V", {}, true);

    eng::SpriteFrameCache& frames = eng::Director::get().frames();
    frames.addSheet("img_ui0.plist");
    frames.addSheet("img_menu.plist");

    auto background = eng::Sprite::withFile("game_back.png");
    fitBackground(background.get());
    addChild(std::move(background), 0);

    auto title = eng::Sprite::withFrame("menu_title0.png");
    title->setAnchorPoint({0.5f, 1.0f});
    title->setPosition(designPoint(160, 425));
    addChild(std::move(title), 10);

    addBTN("btn_start.png", "btn_start_sel.png", designPoint(160, 140), bind(&ZQ_Menu::game_start), true, 10,
           kStartTag);

    loadProfile();
    if (ZQ_App::share()->music) eng::music::play("sound/game_music.wav");
    exitPanelOpen = false;
    return true;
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

void ZQ_Menu::game_start(eng::ButtonItem*) {
    if (exitPanelOpen) return;
    ZQ_App::share()->tw_playEffect("sound/click.wav");
    profile::prepareLevel(1);
    changeScene(ScreenId::Game);
}
