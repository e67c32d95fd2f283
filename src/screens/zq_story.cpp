/*
 * Builds the page shown between the level map and a level, and routes its buttons to the next
 * screen. initRes lays out the pictures, then addButtons and addTexts fill in what depends on the
 * profile. tellsTheEnding() splits both: it removes the start and advisors buttons and makes
 * captionText choose by stars instead of by level. The profile is only read here, and only while
 * the page is built, so a later change to it does not show until the page is built again.
 */
#include "screens/zq_story.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <utility>

#include "data/texts.h"
#include "engine/core/director.h"
#include "engine/core/label.h"
#include "engine/core/random_clock.h"
#include "engine/core/sprite.h"
#include "lang/catalogue.h"
#include "profile/zq_app.h"
#include "screens/screen_art.h"
#include "shell/scaling.h"
#include "shell/screen_id.h"
#include "ui/widgets.h"

namespace {

/// Every level with three stars.
constexpr int kAllStars = 3 * data::kLevelCount;

/// The texts are laid out for the 640-wide window; a narrower one gets them smaller.
constexpr float kTextSize = 28.0f;
constexpr eng::Size kTextBox{450.0f, 344.0f};
constexpr eng::Color3 kTipColour{0, 90, 255};
constexpr eng::Color3 kCaptionColour{255, 255, 248};

// Scales the font and the wrapping box by the same factor, so lines break at about the same words
// in any window. A 480-wide window gives 0.75: size 21 in a box of 337.5 by 258.
void addText(eng::Node* parent, const char* text, eng::Color3 colour, eng::Vec2 anchor, eng::Vec2 position) {
    const float fit = eng::Director::get().winSize().width / 640.0f;
    auto label = eng::TextLabel::create(text, "Courier-Bold", kTextSize * fit,
                                        {kTextBox.width * fit, kTextBox.height * fit}, eng::HAlign::Left,
                                        eng::VAlign::Top);
    label->setColor(colour);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    parent->addChild(std::move(label), 0);
}

}  // namespace

std::shared_ptr<eng::Scene> ZQ_Story::scene() {
    return sceneOf<ZQ_Story>();
}

std::shared_ptr<ZQ_Story> ZQ_Story::createNode() {
    return createNodeOf<ZQ_Story>();
}

// One unfinished item is enough for true. With both advisors hired, magic at 6 and skills at 6 and
// 5, the last test (5 > 5) fails, so there is still something to buy.
bool ZQ_Story::advisorsHaveMore() {
    const ZQ_App* app = ZQ_App::share();
    const bool allBought = app->r0_o() && app->r1_o() && app->m_v_l() > kTopBuyableLevel &&
                           app->r0_s_l() > kTopBuyableLevel && app->r1_s_l() > kTopBuyableLevel;
    return !allBought;
}

// The clamp keeps the index inside the captions even if curLevel is out of range: 0 gives the
// first caption, anything past the last level the last one. The ending has two captions, and the
// second needs the star total to equal kAllStars exactly.
const char* ZQ_Story::captionText() const {
    const ZQ_App* app = ZQ_App::share();
    if (!tellsTheEnding()) {
        const int index = std::clamp(app->curLevel, 1, data::kLevelCount) - 1;
        return lang::tr(data::storyCaptions[static_cast<std::size_t>(index)]);
    }
    const int stars = std::accumulate(app->lv_star().begin(), app->lv_star().end(), 0);
    return lang::tr(data::endingCaptions[stars == kAllStars ? 1 : 0]);
}

bool ZQ_Story::initRes() {
    if (!initScreen()) return false;
    // The sheet is loaded before the addFrame calls below, which ask for pictures by frame name.
    eng::Director::get().frames().addSheet("img_story.plist");

    auto background = eng::Sprite::withFile("main_bg0.png");
    // Fitted before the move, since the local pointer no longer owns the sprite afterwards.
    fitBackground(background.get());
    addChild(std::move(background), 0);
    screens::addFrame(this, "story0.png", {0.5f, 1.0f}, designPoint(160, 471));
    screens::addFrame(this, "story_back.png", {0.0f, 1.0f}, designPoint(0, 420));
    addButtons();
    addTexts();
    return true;
}

void ZQ_Story::addButtons() {
    // The ending has no level to start, and nothing to prepare for.
    if (!tellsTheEnding()) {
        widgets::addButton(this,
                           {.normal = "story_ok.png",
                            .pressed = "story_ok_sel.png",
                            .position = designPoint(276, 26),
                            .z = 10,
                            .tag = kStartTag},
                           bind(&ZQ_Story::story_ok));
        eng::Menu* advisors = widgets::addButton(this,
                                                 {.normal = "btn_gwsj.png",
                                                  .position = designPoint(160, 26),
                                                  .z = 10,
                                                  .tag = kAdvisorsTag,
                                                  .visible = false,
                                                  .files = true},
                                                 bind(&ZQ_Story::story_to_skill));
        // The button is created hidden, so this line alone decides whether it shows.
        advisors->setVisible(advisorsHaveMore());
    }
    // Added outside the condition, because it is the ending's only way out.
    widgets::addButton(this,
                       {.normal = "btn_back.png",
                        .pressed = "btn_back_sel.png",
                        .position = designPoint(44, 26),
                        .z = 10,
                        .tag = kBackTag,
                        .files = true},
                       bind(&ZQ_Story::story_back));
}

void ZQ_Story::addTexts() {
    // The tip is drawn on its own, whatever the level.
    const std::size_t tip = eng::rnd::arc4random() & 3u;
    // The mask keeps the two lowest bits, giving 0 to 3 (a draw of 7 gives 3), so the tip table
    // needs at least four entries.
    addText(this, lang::tr(data::ttss[tip]), kTipColour, {0.5f, 1.0f}, designPoint(160, 106));
    addText(this, captionText(), kCaptionColour, {0.0f, 1.0f}, designPoint(48, 301));
}

void ZQ_Story::story_ok(eng::ButtonItem*) {
    widgets::tw_playEffect("sound/click.wav");
    changeScene(ScreenId::Game);
}

void ZQ_Story::story_to_skill(eng::ButtonItem*) {
    widgets::tw_playEffect("sound/click.wav");
    changeScene(ScreenId::AdvisorsFromStory);
}

void ZQ_Story::story_back(eng::ButtonItem*) {
    widgets::tw_playEffect("sound/click2.wav");
    changeScene(ScreenId::LevelMap);
}

// Passing null works because story_back ignores its sender; it has to stay that way.
void ZQ_Story::keyBackNavigated() {
    story_back(nullptr);
}
