/*
 * Gives a screen its touches, keys, size and opening id when it is built, and on exit drops its
 * children and the textures they leave unused.
 */
#include "ui/zq_screen.h"

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "ui/widgets.h"

ZQ_Screen::~ZQ_Screen() {
    // Pictures only this screen showed are not worth keeping.
    eng::Director& director = eng::Director::get();
    if (director.hasBackend()) director.textures().purgeUnused();
}

bool ZQ_Screen::initScreen() {
    registerTouches(0, true);
    setKeysEnabled(true);
    winSize_ = eng::Director::get().winSize();
    setContentSize(winSize_);
    // Copied now because the id lasts only as long as the OpeningScreen around the build.
    openedAs_ = screenBeingOpened();
    return true;
}

bool ZQ_Screen::onTouchBegan(const eng::Touch&) {
    return true;
}

void ZQ_Screen::keyBackClicked() {
    eng::logLine("Android- KeyBackClicked!");
}

void ZQ_Screen::keyMenuClicked() {
    eng::logLine("Android- keyMenuClicked!");
}

void ZQ_Screen::onExit() {
    leaveScreen();
    eng::logLine("exit");
}

void ZQ_Screen::leaveScreen() {
    unscheduleAll();
    // The children go before the purge below, so that they no longer hold their textures.
    removeAllChildren(true);
    unregisterTouches();
    eng::Director::get().textures().purgeUnused();
    eng::Layer::onExit();
}
