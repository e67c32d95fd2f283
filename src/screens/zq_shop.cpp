// The shop's build, its purchases through the host's store, the offer page
// and the way back. The conversion of medals is in zq_shop_conversion.cpp.

#include "screens/zq_shop.h"

#include <cstddef>
#include <optional>
#include <utility>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "host/host_bridge.h"
#include "profile/saturating.h"
#include "profile/zq_app.h"
#include "screens/screen_art.h"
#include "shell/scaling.h"
#include "shell/screen_id.h"
#include "shell/shop_state.h"
#include "ui/widgets.h"

namespace {

constexpr int kButtonZ = 10;
constexpr float kStepInterval = 0.03f;

/// The purchase started last and not yet credited. It outlives the visit: a
/// host that reports it paid after the player left and came back is credited
/// with the product that was bought, not with product 0 of the new visit.
std::optional<int> awaitedProduct;

}  // namespace

std::shared_ptr<eng::Scene> ZQ_Shop::scene() {
    return sceneOf<ZQ_Shop>();
}

std::shared_ptr<ZQ_Shop> ZQ_Shop::createNode() {
    return createNodeOf<ZQ_Shop>();
}

bool ZQ_Shop::isShow() {
    return shell::shopShowing;
}

bool ZQ_Shop::initRes() {
    shell::shopShowing = true;
    buyOk = false;
    converNum = 1;
    isTsOpen = false;
    buyIndex = awaitedProduct.value_or(0);
    if (!initScreen()) return false;
    eng::Director::get().frames().addSheet("img_shop.plist");

    screens::addMenuBackground(this);
    const eng::Vec2 board = designPoint(160, 240);
    screens::addFrame(this, "shop_bg.png", {0.5f, 0.5f}, board);
    screens::addFrame(this, "shop_n.png", {0.5f, 0.5f}, designPoint(160, 423));

    // The buttons stand on the board's own rows (50 pt apart, drawn in its picture), at the
    // right end inside them: placed by the window's height they drifted off the rows on tall phones.
    const float pt = winSize().width / kDesignFrame.width;
    const auto onRow = [&](float rowY) { return eng::Vec2{board.x + 88.0f * pt, board.y + rowY * pt}; };
    widgets::addButton(this,
                       {.normal = "shop_cz.png",
                        .pressed = "shop_cz_sel.png",
                        .position = onRow(52),
                        .z = kButtonZ,
                        .tag = kButtonTag},
                       bind(&ZQ_Shop::shop_fuc1));
    widgets::addButton(this,
                       {.normal = "shop_cz.png",
                        .pressed = "shop_cz_sel.png",
                        .position = onRow(2),
                        .z = kButtonZ,
                        .tag = kButtonTag},
                       bind(&ZQ_Shop::shop_fuc4));
    widgets::addButton(this,
                       {.normal = "shop_dh.png",
                        .pressed = "shop_dh_sel.png",
                        .position = onRow(-48),
                        .z = kButtonZ,
                        .tag = kButtonTag},
                       bind(&ZQ_Shop::shop_conver));
    widgets::addButton(this,
                       {.normal = "btn_back.png",
                        .pressed = "btn_back_sel.png",
                        .position = designPoint(44, 26),
                        .z = kButtonZ,
                        .tag = kButtonTag,
                        .files = true},
                       bind(&ZQ_Shop::shop_back));
    widgets::addButton(this,
                       {.normal = "huoqu_n.png",
                        .pressed = "huoqu_d.png",
                        .position = designPoint(276, 26),
                        .z = kButtonZ,
                        .tag = kButtonTag,
                        .files = true},
                       bind(&ZQ_Shop::shop_AD));
    widgets::initTsLayer(this);
    return true;
}

void ZQ_Shop::onEnterTransitionDidFinish() {
    schedule(
        "updateGame", [this] { updateGame(); }, kStepInterval);
    eng::Layer::onEnterTransitionDidFinish();
}

void ZQ_Shop::onExit() {
    shell::shopShowing = false;
    ZQ_Screen::onExit();
}

void ZQ_Shop::startPurchase(int product) {
    if (isTsOpen) return;
    widgets::tw_playEffect("sound/click.wav");
    buyIndex = product;
    awaitedProduct = product;
    host::HostBridge::shared().call(host::kEngineClass, "buyX", "(I)V", {product}, true);
}

void ZQ_Shop::shop_fuc0(eng::ButtonItem*) {
    startPurchase(0);
}
void ZQ_Shop::shop_fuc1(eng::ButtonItem*) {
    startPurchase(1);
}
void ZQ_Shop::shop_fuc2(eng::ButtonItem*) {
    startPurchase(2);
}
void ZQ_Shop::shop_fuc3(eng::ButtonItem*) {
    startPurchase(3);
}
void ZQ_Shop::shop_fuc4(eng::ButtonItem*) {
    startPurchase(4);
}
void ZQ_Shop::shop_fuc5(eng::ButtonItem*) {
    startPurchase(5);
}

void ZQ_Shop::updateGame() {
    host::HostBridge& bridge = host::HostBridge::shared();
    if (const auto answer = bridge.call(host::kEngineClass, "getBuyOk", "()Z", {}, false))
        if (const bool* paid = std::get_if<bool>(&*answer)) buyOk = *paid;
    if (!buyOk) return;
    buyOk = false;
    ZQ_App* app = ZQ_App::share();
    const Credit credit = kCredits[static_cast<std::size_t>(buyIndex)];
    // Both in one commit, before the host is told: a game cut short here
    // keeps the credit whole or not at all.
    app->setTogether({{app->g_n(), profile::saturatingAdd(app->g_n(), credit.gold)},
                      {app->j_n(), profile::saturatingAdd(app->j_n(), credit.medals)}});
    awaitedProduct.reset();
    bridge.call(host::kEngineClass, "setBuyOk", "()V", {}, false);
}

void ZQ_Shop::shop_AD(eng::ButtonItem*) {
    host::HostBridge::shared().call(host::kMainClass, "showAD", "()V", {}, true);
}

void ZQ_Shop::shop_back(eng::ButtonItem*) {
    if (isTsOpen) return;
    widgets::tw_playEffect("sound/click2.wav");
    changeScene(openedAs() == ScreenId::ShopFromAdvisors ? ScreenId::Advisors : ScreenId::Hub);
}

void ZQ_Shop::keyBackNavigated() {
    if (isTsOpen)
        ts_close(nullptr);
    else
        shop_back(nullptr);
}
