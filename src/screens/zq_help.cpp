/*
 * Builds four picture pages on a container, hands it to the paging helper as a scroll view, and
 * passes arrow presses and lifted fingers on to that helper. The helper changes helpScroll and
 * helpPage through references, so this class keeps no paging logic of its own.
 */
#include "screens/zq_help.h"

#include <string>

#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "profile/zq_app.h"
#include "screens/screen_art.h"
#include "shell/scaling.h"
#include "ui/widgets.h"

namespace {

/// The screen takes each touch after the scroll view, which drags the pages first.
constexpr int kTouchPriority = 1;

}  // namespace

std::shared_ptr<eng::Scene> ZQ_Help::scene() {
    return sceneOf<ZQ_Help>();
}

std::shared_ptr<ZQ_Help> ZQ_Help::createNode() {
    return createNodeOf<ZQ_Help>();
}

bool ZQ_Help::initRes() {
    // When the base setup fails, the build stops here, before touches are registered or anything
    // is placed.
    if (!initScreen()) return false;
    registerTouches(kTouchPriority, true);

    eng::Director::get().frames().addSheet("img_ui3.plist");
    screens::addMenuBackground(this);
    screens::addFrame(this, "help_n.png", {0.5f, 1.0f}, designPoint(160, 448), 11);
    widgets::addButton(this,
                       {.normal = "btn_back.png",
                        .pressed = "btn_back_sel.png",
                        .position = designPoint(44, 26),
                        .z = 10,
                        .tag = kBackTag,
                        .files = true},
                       bind(&ZQ_Help::help_back));
    paging_.addArrows(bind(&ZQ_Help::pre_page), bind(&ZQ_Help::next_page));

    auto container = paging_.makeContainer();
    paging_.addCards(container.get(), winSize().height / kDesignFrame.height / 2.0f);
    // The page number gives both the picture and its place: k = 2 puts help2.png two design widths
    // to the right of page 0's centre at 160.
    for (int k = 0; k < PageSwipe::kPageCount; ++k) {
        const eng::Vec2 centre = designPoint(kDesignFrame.width * static_cast<float>(k) + 160, 240);
        screens::addFrame(container.get(), "help" + std::to_string(k) + ".png", {0.5f, 0.5f}, centre);
    }
    // Comes last because the move empties `container`, which the cards and the pictures above
    // still needed.
    paging_.addScrollView(std::move(container), this);
    return true;
}

void ZQ_Help::next_page(eng::ButtonItem*) {
    widgets::tw_playEffect("sound/click.wav");
    paging_.next();
}

void ZQ_Help::pre_page(eng::ButtonItem*) {
    widgets::tw_playEffect("sound/click.wav");
    paging_.previous();
}

void ZQ_Help::help_back(eng::ButtonItem*) {
    widgets::tw_playEffect("sound/click2.wav");
    changeScene(ScreenId::Hub);
}

void ZQ_Help::onTouchEnded(const eng::Touch&) {
    paging_.release();
}

void ZQ_Help::keyBackNavigated() {
    help_back(nullptr);
}
