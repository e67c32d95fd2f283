// The shop's conversion of medals into gold: a popup to choose how many
// medals (one up to all the player holds), the gold they give, and the
// notices after. The medals taken and the gold given are one commit.

#include <string>
#include <utility>

#include "engine/core/sprite.h"
#include "lang/catalogue.h"
#include "profile/saturating.h"
#include "profile/zq_app.h"
#include "screens/screen_art.h"
#include "screens/screen_text.h"
#include "screens/zq_shop.h"
#include "shell/scaling.h"
#include "ui/widgets.h"

namespace {

constexpr int kPopupZ = 10;
constexpr eng::Vec2 kLeftMiddle{0.0f, 0.5f};
constexpr eng::Vec2 kTopCentre{0.5f, 1.0f};
constexpr eng::Color3 kAmountColour{255, 222, 48};
constexpr screens::TextStyle kTextStyle{24.0f, kLeftMiddle, eng::kWhite, {}};
constexpr screens::TextStyle kAmountStyle{24.0f, {0.5f, 0.5f}, kAmountColour, {}};

// Takes its position in design points and converts it here, so the popup code below can state
// plain design coordinates.
void addPicture(eng::Node* frame, const char* name, eng::Vec2 anchor, eng::Vec2 designAt) {
    screens::addFrame(frame, name, anchor, designPoint(designAt.x, designAt.y), kPopupZ);
}

void addText(eng::Node* frame, const std::string& text, eng::Vec2 designAt) {
    screens::addText(frame, text, kTextStyle, designPoint(designAt.x, designAt.y), kPopupZ);
}

}  // namespace

void ZQ_Shop::shop_conver(eng::ButtonItem*) {
    if (isTsOpen) return;
    widgets::tw_playEffect("sound/click.wav");
    dealTs(kConversion);
}

// Fills the one popup frame with the content of `kind`. ts_conver calls it while the conversion
// popup still shows, so a notice takes that popup's place in the frame.
void ZQ_Shop::dealTs(int kind) {
    eng::Node* frame = widgets::openPopupFrame(this, isTsOpen);
    // Without a frame nothing is touched, neither the chosen count nor the label pointers.
    if (frame == nullptr) return;
    countLabel_ = goldLabel_ = nullptr;  // the frame's old content is gone
    // These buttons share tag 10 with the count label, so a lookup by that tag inside the frame
    // would be ambiguous; the two amount labels are reached through their pointers instead.
    auto button = [this, frame](const char* picture, eng::Vec2 designAt,
                                void (ZQ_Shop::*handler)(eng::ButtonItem*)) {
        widgets::addButton(frame,
                           {.normal = picture,
                            .position = designPoint(designAt.x, designAt.y),
                            .z = kPopupZ,
                            .tag = kPopupButtonTag},
                           bind(handler));
    };

    switch (kind) {
        case kConversion:
            // Each opening starts again at one medal, even for a player who holds none; ts_conver
            // then finds 0 < 1 and shows the shortage notice.
            converNum = 1;
            button("ts_close.png", {267, 170}, &ZQ_Shop::ts_close);
            addPicture(frame, "ts_dhjb.png", kTopCentre, {155, 157});
            addText(frame, lang::trf("共有%d枚奖牌", ZQ_App::share()->j_n()), {62, 117});
            addText(frame, lang::tr("是否使用"), {62, 94});
            addPicture(frame, "ts_kuang0.png", kLeftMiddle, {132, 94});
            // Both amount labels are created empty. refreshConversion fills them at the end of
            // this case, once both pointers are set.
            countLabel_ = screens::addText(frame, "", kAmountStyle, designPoint(166, 94), kPopupZ, kCountTag);
            addText(frame, lang::tr("个奖牌"), {210, 94});
            button("ts_num_down.png", {133, 94}, &ZQ_Shop::ts_num_down);
            button("ts_num_up.png", {204, 94}, &ZQ_Shop::ts_num_up);
            addText(frame, lang::tr("兑换"), {62, 68});
            addPicture(frame, "ts_kuang0.png", kLeftMiddle, {100, 68});
            goldLabel_ = screens::addText(frame, "", kAmountStyle, designPoint(137, 68), kPopupZ, kGoldTag);
            addText(frame, lang::tr("个金币"), {176, 68});
            button("ts_true.png", {155, widgets::kPopupButtonY}, &ZQ_Shop::ts_conver);
            refreshConversion();
            break;
        case kShortOfMedals:
        case kConverted:
            addPicture(frame, kind == kShortOfMedals ? "ts_jpbz.png" : "ts_dhcg.png", kTopCentre, {155, 130});
            button("ts_true.png", {155, widgets::kPopupButtonY}, &ZQ_Shop::ts_close);
            break;
        default:
            break;
    }
}

// The product is computed in long long: from 21,474,837 medals on, 100 gold each no longer fits a
// 32-bit int.
void ZQ_Shop::refreshConversion() {
    if (countLabel_ != nullptr) countLabel_->setString(std::to_string(converNum));
    if (goldLabel_ != nullptr)
        goldLabel_->setString(std::to_string(static_cast<long long>(converNum) * kGoldPerMedal));
}

void ZQ_Shop::ts_num_down(eng::ButtonItem*) {
    if (converNum > 1) converNum -= 1;
    refreshConversion();
}

// The limit is read from the profile at each press. With 3 medals the count stops at 3; with none
// it stays at 1.
void ZQ_Shop::ts_num_up(eng::ButtonItem*) {
    if (converNum < ZQ_App::share()->j_n()) converNum += 1;
    refreshConversion();
}

void ZQ_Shop::ts_conver(eng::ButtonItem*) {
    ZQ_App* app = ZQ_App::share();
    // Past this test the subtraction below cannot go under zero. With 30 medals, 250 gold and 3
    // chosen, the commit writes 550 gold and 27 medals.
    if (app->j_n() < converNum) {
        dealTs(kShortOfMedals);
        return;
    }
    // One commit: a game cut short here neither loses the medals nor pays twice.
    app->setTogether(
        {{app->g_n(), profile::saturatingAdd(app->g_n(), static_cast<long long>(converNum) * kGoldPerMedal)},
         {app->j_n(), app->j_n() - converNum}});
    dealTs(kConverted);
}

void ZQ_Shop::ts_close(eng::ButtonItem*) {
    widgets::closePopupFrame(this, isTsOpen);
}
