/*
 * Builds a paged list of achievements from the profile's unlock flags, which are read while the
 * screen is being built, so a later change to a flag does not alter the pictures already placed.
 * Title, buttons and header are children of the screen and stay put, while cards and entries go on
 * a container that the paging helper wraps in a scroll view. The helper holds references to
 * cjScroll and cjPage, so the arrows and a lifted finger work on the same page number.
 */
#include "screens/zq_achievement.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "data/texts.h"
#include "engine/core/director.h"
#include "engine/core/label.h"
#include "engine/core/layer.h"
#include "engine/core/sprite.h"
#include "lang/catalogue.h"
#include "profile/achievement_list.h"
#include "profile/zq_app.h"
#include "screens/screen_art.h"
#include "screens/screen_text.h"
#include "shell/scaling.h"
#include "ui/widgets.h"

namespace {

constexpr int kHeaderZ = 11;
/// The entries' texts, in points of the 640-wide window.
constexpr float kTextSize = 22.0f;

}  // namespace

std::shared_ptr<eng::Scene> ZQ_Achievement::scene() {
    return sceneOf<ZQ_Achievement>();
}

std::shared_ptr<ZQ_Achievement> ZQ_Achievement::createNode() {
    return createNodeOf<ZQ_Achievement>();
}

bool ZQ_Achievement::initRes() {
    if (!initScreen()) return false;
    eng::Director::get().frames().addSheet("img_ui4.plist");

    screens::addMenuBackground(this);
    screens::addFrame(this, "cj_n.png", {0.5f, 1.0f}, designPoint(160, 448), kHeaderZ);
    widgets::addButton(this,
                       {.normal = "btn_back.png",
                        .pressed = "btn_back_sel.png",
                        .position = designPoint(44, 26),
                        .z = 10,
                        .tag = kBackTag,
                        .files = true},
                       bind(&ZQ_Achievement::cj_back));
    paging_.addArrows(bind(&ZQ_Achievement::pre_page), bind(&ZQ_Achievement::next_page));
    addHeader();

    // Filled before it is handed over: the move leaves `container` empty, and get() would then
    // return null.
    auto container = paging_.makeContainer();
    addEntries(container.get());
    paging_.addScrollView(std::move(container), this);
    return true;
}

void ZQ_Achievement::addHeader() {
    const auto& flags = ZQ_App::share()->cj_open();
    // Only a flag of exactly 1 counts, the same test addEntries uses, so the header agrees with
    // the lit medals.
    const int unlocked = static_cast<int>(std::count(flags.begin(), flags.end(), 1));
    // Inside the board's top strip, above the first card: higher up it would sit on the frame's corner.
    constexpr float kRowY = 405.0f;
    screens::addFrame(this, "cj2.png", {0.0f, 0.5f}, designPoint(198, kRowY), kHeaderZ);
    screens::addFrame(this, "cj_fh.png", {0.0f, 0.5f}, designPoint(249, kRowY), kHeaderZ);
    const eng::Vec2 rightMiddle{1.0f, 0.5f};
    // Anchored at its right edge, so a second digit extends to the left and the number still ends
    // at 252.
    widgets::addImageNum(this, unlocked, "num_cj.png", designPoint(252, kRowY), rightMiddle, kHeaderZ,
                         kCountTag);
    widgets::addImageNum(this, achievements::kCount, "num_cj.png", designPoint(282, kRowY), rightMiddle,
                         kHeaderZ, kCountTag);
}

void ZQ_Achievement::addEntries(eng::Node* container) const {
    // The tall phone's cards are stretched a little further, to hold all six rows.
    const float cardScaleY =
        windowAspectRatio() == kRatioTall ? 1.2f : winSize().height / kDesignFrame.height / 2.0f;
    // Outside the tall shape, a window of the design height gives a scale of 0.5, and one twice as
    // high gives 1.
    paging_.addCards(container, cardScaleY);

    const auto& flags = ZQ_App::share()->cj_open();
    for (int k = 0; k < achievements::kCount; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const bool unlocked = flags[i] == 1;
        // Integer division picks the page and the remainder picks the row: entry 13 is on page 2,
        // row 1, so x is two design widths + 160 and y is 371 - 53 = 318.
        const float x = kDesignFrame.width * static_cast<float>(k / kPerPage) + 160;
        const float y = 371.0f - 53.0f * static_cast<float>(k % kPerPage);
        screens::addFrame(container, "cjk.png", {0.5f, 0.5f}, designPoint(x, y), 0);
        const screens::TextStyle text{.size = kTextSize, .colour = unlocked ? kUnlockedText : kLockedText};
        screens::addText(container, lang::tr(data::cjNames[i]), text, designPoint(x, y + 9));
        screens::addText(container, lang::tr(data::cjConditions[i]), text, designPoint(x, y - 9));
        screens::addFrame(container, unlocked ? "cj1.png" : "cj0.png", {0.5f, 0.5f}, designPoint(x - 98, y),
                          0);
    }
}

void ZQ_Achievement::next_page(eng::ButtonItem*) {
    widgets::tw_playEffect("sound/click.wav");
    paging_.next();
}

void ZQ_Achievement::pre_page(eng::ButtonItem*) {
    widgets::tw_playEffect("sound/click.wav");
    paging_.previous();
}

// The sender is ignored, which lets keyBackNavigated call this with null.
void ZQ_Achievement::cj_back(eng::ButtonItem*) {
    widgets::tw_playEffect("sound/click2.wav");
    changeScene(ScreenId::Menu);
}

void ZQ_Achievement::onTouchEnded(const eng::Touch&) {
    paging_.release();
}

void ZQ_Achievement::keyBackNavigated() {
    cj_back(nullptr);
}
