// The level map's prompt: what a tapped level needs and what it scored, and
// the way into its story; for a locked level a notice and OK. Back to the hub.

#include <cstddef>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/sprite.h"
#include "profile/level_setup.h"
#include "profile/zq_app.h"
#include "screens/screen_art.h"
#include "screens/zq_level.h"
#include "shell/scaling.h"
#include "shell/screen_id.h"
#include "ui/widgets.h"

namespace {

constexpr eng::Vec2 kTopCentre{0.5f, 1.0f};
constexpr eng::Vec2 kTopLeft{0.0f, 1.0f};
constexpr eng::Vec2 kCentre{0.5f, 0.5f};
constexpr int kPromptZ = 11;

eng::Sprite* addPromptFrame(eng::Node* frame, const char* name, eng::Vec2 anchor, eng::Vec2 designAt) {
    return screens::addFrame(frame, name, anchor, designPoint(designAt.x, designAt.y), kPromptZ);
}

// Anchored at the top left, so longer numbers extend to the right from `designAt` and their left
// edges stay aligned.
void addPromptNumber(eng::Node* frame, int number, eng::Vec2 designAt) {
    widgets::addImageNum(frame, number, "num_ts.png", designPoint(designAt.x, designAt.y), kTopLeft, kPromptZ,
                         ZQ_Level::kPromptNumberTag);
}

/// The prompt's star slots, left to right.
constexpr eng::Vec2 kStarSlots[] = {{160, 63}, {187, 63}, {214, 63}};

}  // namespace

// Checks first, then prepares the level, then opens the prompt. The order matters because dealTs_x
// takes no index: it finds the level through the profile's curLevel, which the preparation sets.
void ZQ_Level::level_press(int index) {
    if (isTsOpen) {
        eng::logLine("level_press: a prompt is open");
        return;
    }
    // Guards the lv_open() lookup below, and runs before the click sound and any change to the
    // profile.
    if (index < 0 || index >= data::kLevelCount) return;
    ZQ_App* app = ZQ_App::share();
    widgets::tw_playEffect("sound/click.wav");
    // A locked level is prepared too: its prompt only says it is locked.
    profile::prepareLevel(index + 1);
    // Levels count from 1 and the flags from 0: index 4 prepares level 5 and reads flag 4.
    dealTs_x(app->lv_open()[static_cast<std::size_t>(index)] == 1 ? kOpenLevelPrompt : kLockedLevelPrompt);
}

void ZQ_Level::dealTs_x(int kind) {
    eng::Node* frame = widgets::openPopupFrame(this, isTsOpen);
    // Without a frame there is nothing to hang the items on, so no prompt is filled.
    if (frame == nullptr) return;
    // Only this kind gets the notice; any other value falls through to the open level's prompt.
    if (kind == kLockedLevelPrompt) {
        addPromptFrame(frame, "ts_wjs.png", kTopCentre, {155, 130});
        widgets::addButton(frame,
                           {.normal = "ts_true.png",
                            .position = designPoint(155, widgets::kPopupButtonY),
                            .z = 10,
                            .tag = kPromptButtonTag},
                           bind(&ZQ_Level::ts_close));
        return;
    }
    widgets::addButton(
        frame,
        {.normal = "ts_close.png", .position = designPoint(267, 170), .z = 10, .tag = kPromptButtonTag},
        bind(&ZQ_Level::ts_close));
    // Turns the level number back into a table index, so curLevel must be at least 1: 0 would give
    // -1, which becomes a huge index once cast to size_t.
    addOpenLevelItems(frame, ZQ_App::share()->curLevel - 1);
    widgets::addButton(frame,
                       {.normal = "ts_ksyx.png",
                        .position = designPoint(155, widgets::kPopupButtonY),
                        .z = 10,
                        .tag = kPromptButtonTag},
                       bind(&ZQ_Level::ts_start_game));
}

void ZQ_Level::addOpenLevelItems(eng::Node* frame, int index) {
    const ZQ_App* app = ZQ_App::share();
    const auto p = static_cast<std::size_t>(index);
    addPromptFrame(frame, "ts_gk.png", kTopCentre, {135, 165});
    addPromptNumber(frame, index + 1, {165, 160});
    addPromptFrame(frame, "ts_ggfs.png", kTopCentre, {114, 135});
    // Comes from the profile's prepared level rather than from `index`, so it matches only while
    // `index` is curLevel - 1.
    addPromptNumber(frame, app->winScore1, {165, 128});
    addPromptFrame(frame, "ts_zgfs.png", kTopCentre, {114, 105});
    addPromptNumber(frame, app->p_b_n()[p], {165, 98});

    // A level not marked as played gets its own notice and returns, so the star slots appear only
    // for played ones.
    if (app->lv_play()[p] != 1) {
        addPromptFrame(frame, "ts_wwc.png", kTopCentre, {155, 74});
        return;
    }
    addPromptFrame(frame, "ts_wc.png", kTopCentre, {100, 74});
    for (const eng::Vec2 slot : kStarSlots) addPromptFrame(frame, "ts_x1.png", kCentre, slot);
    int k = 0;
    // Each slot gets a second picture, shown while the star count exceeds the slot's number. With
    // 2 stars the tests are 2 > 0, 2 > 1 and 2 > 2, so the third stays hidden. Counts below 0 show
    // none and counts above 3 show all three, so no clamp is needed.
    for (const eng::Vec2 slot : kStarSlots) {
        eng::Sprite* full = addPromptFrame(frame, "ts_x0.png", kCentre, slot);
        full->setVisible(app->lv_star()[p] > k++);
    }
}

// Passes only the screen id; which level was chosen stays in the profile, where level_press put
// it.
void ZQ_Level::ts_start_game(eng::ButtonItem*) {
    widgets::tw_playEffect("sound/click.wav");
    changeScene(ScreenId::Story);
}

void ZQ_Level::ts_close(eng::ButtonItem*) {
    widgets::closePopupFrame(this, isTsOpen);
}

void ZQ_Level::level_back(eng::ButtonItem*) {
    if (isTsOpen) return;
    widgets::tw_playEffect("sound/click2.wav");
    changeScene(ScreenId::Hub);
}

// Chooses by isTsOpen because level_back does nothing while a prompt is open. Both handlers ignore
// their sender, so null will do.
void ZQ_Level::keyBackNavigated() {
    if (isTsOpen)
        ts_close(nullptr);
    else
        level_back(nullptr);
}
