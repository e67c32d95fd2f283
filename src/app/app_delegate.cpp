#include "app/app_delegate.h"

#include <algorithm>
#include <string>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/music.h"
#include "engine/core/node.h"
#include "host/host_bridge.h"
#include "play/zq_game.h"
#include "profile/level_setup.h"
#include "profile/zq_app.h"
#include "shell/scaling.h"
#include "shell/screen_id.h"
#include "shell/shop_state.h"

AppDelegate::AppDelegate(bool highDensityAvailable, eng::Size shownIn)
    : highDensityAvailable_(highDensityAvailable), shownIn_(shownIn) {}

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Director& director = eng::Director::get();
    // The view is the drawing surface whose size boot() handed to the director.
    director.setHighDensity(highDensityAvailable_);
    director.setAnimationInterval(1.0 / 60.0);
    solveResolution();

    // Gold the host credits from another thread is queued and wakes the
    // loop; it reaches the profile here, on the engine thread, in the next frame.
    director.setWakeHandler([] { ZQ_App::share()->applyQueuedGold(); });

    director.runWithScene(makeScene(ScreenId::Menu));
    frameLoopRunning_ = true;

    if (launchLevel_ > 0) {
        // The title menu has loaded the profile; the asked-for level replaces it.
        profile::prepareLevel(launchLevel_);
        director.replaceScene(makeScene(ScreenId::Game), 0.5f);
    }
    return true;
}

std::string AppDelegate::resourceSetFor(eng::Size surface, bool highDensity) {
    const float r = aspectRatio(surface);
    const float shortSide = surface.width < surface.height ? surface.width : surface.height;
    if (r == kRatio3x2) return highDensity ? "hd" : "normal";
    if (r == kRatioTall) return "hd";
    return shortSide > kDesignFrame.width ? "hd" : "normal";
}

int AppDelegate::standInDivisorFor(eng::Size surface, eng::Size shownIn) {
    if (surface.width <= 0 || surface.height <= 0 || shownIn.width <= 0 || shownIn.height <= 0) return 1;
    // The surface keeps its shape in the window: the tighter side sets the scale.
    const float scale = std::min(shownIn.width / surface.width, shownIn.height / surface.height);
    return scale <= 0.5f ? 2 : 1;
}

void AppDelegate::solveResolution() {
    eng::Director& director = eng::Director::get();
    // Before a design resolution is set the logical window is the surface.
    const eng::Size surface = director.frameSize();
    eng::logLine("111111111111111111111111111111");
    const float r = aspectRatio(surface);
    const float shortSide = surface.width < surface.height ? surface.width : surface.height;
    const bool highDensity = director.isHighDensity();
    if (r == kRatio3x2) eng::logLine(highDensity ? "111" : "222");
    const std::string resourceSet = resourceSetFor(surface, highDensity);
    director.resources().setResourceDirectory(resourceSet);
    const int divisor = resourceSet == "hd" ? standInDivisorFor(surface, shownIn_) : 1;
    director.resources().setStandInSet("normal", divisor);
    if (divisor > 1) eng::logLine("the window shows the surface at half size: the normal pictures stand in");

    if (!highDensity) {
        eng::logLine("!!!!!!!!!!!! IS_NOT_RETINA");
        // The "normal" pictures are drawn for the 320-wide frame: a 640-wide one
        // would show them at half size in the middle of the window.
        if (shortSide > kDesignFrame.width && resourceSet != "normal") {
            director.setDesignResolution({640.0f, 640.0f * r});
        } else {
            director.setDesignResolution(kDesignFrame);
        }
    }
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director::get().pause();
    frameLoopRunning_ = false;
    if (ZQ_App::share()->music()) eng::music::pause();
}

void AppDelegate::applicationWillEnterForeground() {
    // A window shown again without the focus keeps its clock stopped until it has it.
    if (focused_) eng::Director::get().resume();
    frameLoopRunning_ = true;
    if (ZQ_App::share()->music()) eng::music::resume();
    // Offers completed while the shop was open may have earned gold.
    if (shell::shopShowing) host::HostBridge::shared().call(host::kMainClass, "getGold", "()V", {}, true);
}

void AppDelegate::applicationFocusChanged(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    eng::Director& director = eng::Director::get();
    if (!focused) {
        director.pause();
        pauseRunningLevel();
    } else if (frameLoopRunning_) {
        director.resume();
    }
}

void AppDelegate::applicationPauseRequested() {
    eng::Scene* scene = eng::Director::get().runningScene();
    if (scene == nullptr || scene->children().empty()) return;
    if (auto* game = dynamic_cast<ZQ_Game*>(scene->children().front().get())) game->togglePause();
}

void AppDelegate::pauseRunningLevel() {
    eng::Scene* scene = eng::Director::get().runningScene();
    if (scene == nullptr || scene->children().empty()) return;
    if (auto* game = dynamic_cast<ZQ_Game*>(scene->children().front().get())) game->pauseWhenAtRest();
}
