/*
 * Builds a fixed list of picture rows, each with a button, and passes the chosen row's number to
 * the host. Rows and buttons come from one loop, and the button's tag is the only link between a
 * press and its game.
 */
#include "screens/zq_tuijian.h"

#include <string>

#include "engine/core/director.h"
#include "host/host_bridge.h"
#include "profile/zq_app.h"
#include "screens/screen_art.h"
#include "shell/scaling.h"
#include "ui/widgets.h"

namespace {

/// The list frame's top edge on the design frame; the games are laid out down from it.
constexpr float kListTop = 420.0f;

}  // namespace

std::shared_ptr<eng::Scene> ZQ_TuiJian::scene() {
    return sceneOf<ZQ_TuiJian>();
}

std::shared_ptr<ZQ_TuiJian> ZQ_TuiJian::createNode() {
    return createNodeOf<ZQ_TuiJian>();
}

bool ZQ_TuiJian::initRes() {
    if (!initScreen()) return false;
    eng::Director::get().frames().addSheet("img_tuijian.plist");

    screens::addMenuBackground(this);
    screens::addFrame(this, "tj_title.png", {0.5f, 1.0f},
                      designPoint(kDesignFrame.width / 2, kDesignFrame.height));
    screens::addFrame(this, "tj_bg.png", {0.5f, 1.0f}, designPoint(160, kListTop))->setScale(1.2f);
    // Rows lie 80 design units apart, measured down from kListTop at the pitch of the unstretched
    // list picture. In a 640 by 1440 window that is about 190 points a row, where designPoint
    // would give 240 and let the rows drift off the frame.
    for (int k = 0; k < kGameCount; ++k) {
        const float step = 80.0f * static_cast<float>(k);
        screens::addFrame(this, "tj_name" + std::to_string(k) + "_and.png", {0.0f, 1.0f},
                          designPointFrom(kListTop, 80, 400 - step));
        widgets::addButton(this,
                           {.normal = "tj_dl.png",
                            .position = designPointFrom(kListTop, 220, 375 - step),
                            .z = 10,
                            .tag = kFirstDownloadTag + k},
                           bind(&ZQ_TuiJian::tj_download));
    }
    // Its tag is the second download button's too; nothing looks either up.
    widgets::addButton(this,
                       {.normal = "btn_back.png",
                        .pressed = "btn_back_sel.png",
                        .position = designPoint(44, 26),
                        .z = 10,
                        .tag = kBackTag,
                        .files = true},
                       bind(&ZQ_TuiJian::tj_back));
    return true;
}

// Undoes the tag sum of the loop: tag 12 gives game 2. `item` is read, so unlike tj_back this
// handler cannot be called with null. The signature "(I)V" means one int and no result, and must
// match the argument list.
void ZQ_TuiJian::tj_download(eng::ButtonItem* item) {
    widgets::tw_playEffect("sound/click.wav");
    const int game = item->tag() - kFirstDownloadTag;
    host::HostBridge::shared().call(host::kEngineClass, "tuiJian", "(I)V", {game}, true);
}

void ZQ_TuiJian::tj_back(eng::ButtonItem*) {
    widgets::tw_playEffect("sound/click2.wav");
    changeScene(ScreenId::Menu);
}

void ZQ_TuiJian::keyBackNavigated() {
    tj_back(nullptr);
}
