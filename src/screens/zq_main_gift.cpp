// The hub's daily gift: up to three gifts in a profile's life, at most one a
// calendar day. The day is the local month and day; the year is not kept, so
// the same date a year later still counts as the day of the last gift.

#include <string>
#include <utility>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/label.h"
#include "engine/core/log.h"
#include "engine/core/random_clock.h"
#include "lang/catalogue.h"
#include "profile/saturating.h"
#include "profile/zq_app.h"
#include "screens/zq_main.h"
#include "shell/scaling.h"
#include "ui/widgets.h"

namespace {

struct MonthDay {
    int month;  ///< 1..12
    int day;    ///< 1..31
};

MonthDay today() {
    const std::tm local = eng::clock::localNow();
    return {local.tm_mon + 1, local.tm_mday};
}

void addPopupText(eng::Node* frame, const char* text, eng::Vec2 position, eng::Color3 colour) {
    // 26 px on the 640-pixel-wide surface, in proportion on every other.
    const float fit = eng::Director::get().winSize().width / 640.0f;
    auto label = eng::TextLabel::create(text, "Courier-Bold", 26 * fit);
    label->setColor(colour);
    label->setPosition(position);
    frame->addChild(std::move(label));
}

}  // namespace

bool ZQ_Main::giftOffered(int taken, int stampMonth, int stampDay, int month, int day) {
    return taken < kGiftCount && (stampMonth != month || stampDay != day);
}

void ZQ_Main::addDailyGift() {
    const MonthDay now = today();
    eng::logf("month = %d", now.month);
    eng::logf("day = %d", now.day);
    const ZQ_App* app = ZQ_App::share();
    if (!giftOffered(app->gift_num(), app->gift_month(), app->gift_day(), now.month, now.day)) return;

    eng::logLine("add_li_bao");
    eng::Menu* gift = widgets::addButton(this,
                                         {.normal = "btn_lb.png",
                                          .pressed = "btn_lb_sel.png",
                                          .position = designPoint(280, 350),
                                          .z = 10,
                                          .tag = kGiftTag},
                                         bind(&ZQ_Main::game_lp));
    gift->runAction(eng::act::repeatForever(
        eng::act::seq(eng::act::moveBy(1.0f, {3.0f, 3.0f}), eng::act::moveBy(1.0f, {-3.0f, -3.0f}))));
}

void ZQ_Main::game_lp(eng::ButtonItem*) {
    if (isTsOpen) return;
    dealTs(0);
}

void ZQ_Main::dealTs(int kind) {
    eng::Node* frame = widgets::openPopupFrame(this, isTsOpen);
    if (frame == nullptr || kind != 0) return;

    const ZQ_App* app = ZQ_App::share();
    addPopupText(frame, lang::tr("获得100金币"), designPoint(155, 120), eng::kWhite);
    // Tested before this gift is counted: the last gift promises no more.
    if (app->gift_num() <= kGiftCount - 2)
        addPopupText(frame, lang::tr("明天游戏还有礼包相送"), designPoint(155, 80), eng::Color3{255, 255, 0});
    widgets::addButton(frame,
                       {.normal = "ts_true.png",
                        .position = designPoint(155, widgets::kPopupButtonY),
                        .z = 10,
                        .tag = kConfirmTag},
                       bind(&ZQ_Main::ts_close));
    takeGift();
}

void ZQ_Main::takeGift() {
    ZQ_App* app = ZQ_App::share();
    const MonthDay now = today();
    // One commit: a game cut short here neither hands the gift out twice nor loses it.
    app->setTogether({{app->g_n(), profile::saturatingAdd(app->g_n(), kGiftGold)},
                      {app->gift_num(), profile::saturatingAdd(app->gift_num(), 1)},
                      {app->gift_month(), now.month},
                      {app->gift_day(), now.day}});
    if (auto* gold = dynamic_cast<eng::NumberLabel*>(getChildByTag(kGoldTag)))
        gold->setString(std::to_string(app->g_n()));
    if (eng::Node* gift = getChildByTag(kGiftTag)) gift->setVisible(false);
}

void ZQ_Main::ts_close(eng::ButtonItem*) {
    widgets::closePopupFrame(this, isTsOpen);
}
