// The hub's build, its numbers and its ways out. The daily gift is in
// zq_main_gift.cpp.

#include "screens/zq_main.h"

#include <algorithm>
#include <vector>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/music.h"
#include "engine/core/sprite.h"
#include "host/host_bridge.h"
#include "profile/zq_app.h"
#include "screens/screen_art.h"
#include "shell/scaling.h"
#include "ui/widgets.h"

namespace {

// The anchor picks which point of the picture, from 0 to 1 across and up, lands on `position`. The
// parent takes over ownership; the raw pointer returned is the one addChild gives back.
eng::Sprite* addPicture(eng::Node* parent, std::shared_ptr<eng::Sprite> sprite, eng::Vec2 anchor,
                        eng::Vec2 position, int z) {
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    return parent->addChild(std::move(sprite), z);
}

// Texts and numbers in the progress rows hang on one edge: a left-anchored picture extends to the
// right of its x, a right-anchored one to the left.
constexpr eng::Vec2 kLeftMiddle{0.0f, 0.5f};
constexpr eng::Vec2 kRightMiddle{1.0f, 0.5f};

// Counts entries equal to exactly 1, so {1, 0, 2, 1} gives 2: another non-zero value does not
// count as won or unlocked.
template <std::size_t N>
int countOnes(const std::array<int, N>& flags) {
    return static_cast<int>(std::count(flags.begin(), flags.end(), 1));
}

}  // namespace

std::shared_ptr<eng::Scene> ZQ_Main::scene() {
    return sceneOf<ZQ_Main>();
}

std::shared_ptr<ZQ_Main> ZQ_Main::createNode() {
    return createNodeOf<ZQ_Main>();
}

// Gives up before anything is added when the base screen cannot start. After that the order
// matters: the sheet is registered before the add... steps, which ask for their pictures by frame
// name.
bool ZQ_Main::initRes() {
    if (!initScreen()) return false;
    ZQ_App* app = ZQ_App::share();

    // Stopped whether or not music is on, since the title menu or an earlier visit may have left a
    // tune playing. Only then is the hub's own tune started, if the profile wants it.
    eng::music::stop();
    if (app->music()) eng::music::play("sound/game_music2.wav");

    eng::Director::get().frames().addSheet("img_ui1.plist");

    // Fitted before the move: after addChild the local pointer is empty.
    auto background = eng::Sprite::withFile("main_bg0.png");
    fitBackground(background.get());
    addChild(std::move(background), 0);
    addPicture(this, eng::Sprite::withFile("main_bg1.png"), {0.0f, 1.0f}, designPoint(0, 420), 0);
    addPicture(this, eng::Sprite::withFile("main_bg2.png"), {0.5f, 1.0f}, designPoint(160, 110), 0);
    screens::addFrame(this, "main_bg3.png", {0.5f, 1.0f}, designPoint(160, 340));

    addProgress();
    addAdvisor();
    addDailyGift();
    addCornerButtons();
    widgets::initTsLayer(this);
    return true;
}

// Builds the "won / total" rows and the gold and medal rows from the profile as it stands now.
// Both counts are recomputed here and stored back in ZQ_App, so coming back to the hub brings them
// up to date.
void ZQ_Main::addProgress() {
    ZQ_App* app = ZQ_App::share();
    // Levels won at least once, not levels open.
    app->levelPassCount = countOnes(app->lv_play());
    screens::addFrame(this, "main_gk.png", kLeftMiddle, designPoint(106, 264));
    // The won count ends at x 185 and the total at x 224. With right anchors a second or third
    // digit extends to the left and the last digit stays put.
    widgets::addImageNum(this, app->levelPassCount, "num_gk.png", designPoint(185, 264), kRightMiddle, 11,
                         kNumberTag);
    widgets::addImageNum(this, app->levelCount, "num_gk.png", designPoint(224, 264), kRightMiddle, 11,
                         kNumberTag);
    screens::addFrame(this, "main_fh1.png", kLeftMiddle, designPoint(180, 264));

    eng::Menu* start = widgets::addButton(
        this, {.normal = "btn_main_start0.png", .position = designPoint(160, 230), .z = 11, .tag = kStartTag},
        bind(&ZQ_Main::game_start));
    // Bobs up 2 units and down 2 units in one second. The two moves must cancel out, or the
    // endless repeat would carry the button away.
    start->runAction(eng::act::repeatForever(
        eng::act::seq(eng::act::moveBy(0.5f, {0.0f, 2.0f}), eng::act::moveBy(0.5f, {0.0f, -2.0f}))));
    // Unlike the button above, this one does not leave the hub; its handler only flashes the note
    // built next.
    widgets::addButton(
        this,
        {.normal = "btn_main_start1.png", .position = designPoint(160, 185), .z = 11, .tag = kSecondStartTag},
        bind(&ZQ_Main::game_start_ex));
    auto note = eng::Sprite::withFrame("btn_main_start2.png");
    note->setAnchorPoint({0.0f, 1.0f});
    // Beside the right end of 闯关模式, its tail on 挑战模式: higher up it covered the first button.
    note->setScale(0.75f);
    note->setPosition(designPoint(236, 218));
    // Hidden until game_start_ex shows it. It is found there by kStartNoteTag, and z 12 puts it
    // over the two buttons at 11.
    note->setVisible(false);
    addChild(std::move(note), 12, kStartNoteTag);

    screens::addFrame(this, "main_cj.png", kLeftMiddle, designPoint(151, 456));
    screens::addFrame(this, "main_fh0.png", kLeftMiddle, designPoint(258, 456));
    // The same count as for the levels, here over the achievement flags: three flags at 1 show as
    // 3 before the total in cjCount.
    app->cjOpenCount = countOnes(app->cj_open());
    widgets::addImageNum(this, app->cjOpenCount, "num_main.png", designPoint(263, 456), kRightMiddle, 11,
                         kNumberTag);
    widgets::addImageNum(this, app->cjCount, "num_main.png", designPoint(310, 456), kRightMiddle, 11,
                         kNumberTag);

    screens::addFrame(this, "main_jb_num.png", kLeftMiddle, designPoint(151, 423));
    // Gold has a tag of its own because takeGift looks this number up and rewrites it while the
    // hub is showing. The medal number below is not changed after the build, so it shares
    // kNumberTag.
    widgets::addImageNum(this, app->g_n(), "num_main.png", designPoint(222, 423), kLeftMiddle, 11, kGoldTag);
    screens::addFrame(this, "main_jp_num.png", kLeftMiddle, designPoint(151, 390));
    widgets::addImageNum(this, app->j_n(), "num_main.png", designPoint(222, 390), kLeftMiddle, 11,
                         kNumberTag);
}

// Adds the way back to the title and the way to the advisors, with a beckoning figure just behind
// the advisors button (z 9 under z 10).
void ZQ_Main::addAdvisor() {
    ZQ_App* app = ZQ_App::share();
    widgets::addButton(this,
                       {.normal = "btn_back.png",
                        .pressed = "btn_back_sel.png",
                        .position = designPoint(60, 120),
                        .z = 10,
                        .tag = kBackTag,
                        .files = true},
                       bind(&ZQ_Main::game_back));
    widgets::addButton(
        this, {.normal = "btn_mentor.png", .position = designPoint(74, 450), .z = 10, .tag = kAdvisorsTag},
        bind(&ZQ_Main::game_info));

    // The beckoning advisor stops once there is nobody left to hire.
    eng::Sprite* mentor = screens::addFrame(this, "mentor0.png", {0.5f, 0.5f}, designPoint(75, 447), 9);
    // Two pictures, mentor0.png and mentor1.png, half a second each, make a one-second cycle.
    mentor->runAction(eng::act::repeatForever(eng::act::animate(loadAct_x("mentor", 2, 0.5f, 0))));
    // Both flags must be set: with only one of them the figure goes on beckoning. The advisors
    // button itself stays in either case, so that screen can still be opened.
    if (app->r0_o() && app->r1_o()) {
        mentor->stopAllActions();
        mentor->setVisible(false);
    }
}

// Settings, help and shop lead to other screens; share stays on the hub and only calls the host.
void ZQ_Main::addCornerButtons() {
    widgets::addButton(this,
                       {.normal = "btn_set.png",
                        .pressed = "btn_set_sel.png",
                        .position = designPoint(260, 126),
                        .z = 10,
                        .tag = kSettingsTag},
                       bind(&ZQ_Main::game_setting));
    widgets::addButton(this,
                       {.normal = "btn_help.png",
                        .pressed = "btn_help_sel.png",
                        .position = designPoint(55, 76),
                        .z = 10,
                        .tag = kHelpTag},
                       bind(&ZQ_Main::game_help));
    widgets::addButton(this,
                       {.normal = "btn_sc.png",
                        .pressed = "btn_sc_sel.png",
                        .position = designPoint(124, 76),
                        .z = 10,
                        .tag = kShopTag},
                       bind(&ZQ_Main::game_shop));
    widgets::addButton(this,
                       {.normal = "btn_share.png",
                        .pressed = "btn_share_sel.png",
                        .position = designPoint(191, 76),
                        .z = 10,
                        .tag = kShareTag},
                       bind(&ZQ_Main::game_share));
}

// Numbers run from 0 in plain order, unlike the title menu's version, which takes them from a
// table. A count of zero or less gives an animation with no frames.
eng::AnimationPtr ZQ_Main::loadAct_x(const std::string& name, int count, float delay, int /*index*/) {
    std::vector<eng::SpriteFramePtr> frames;
    for (int i = 0; i < count; ++i)
        frames.push_back(widgets::frameOrPicture(name + std::to_string(i) + ".png"));
    return std::make_shared<eng::Animation>(std::move(frames), delay);
}

// Common exit of the hub's buttons. The sound is started before the scene change is asked for.
void ZQ_Main::leaveTo(ScreenId next, const char* sound) {
    if (sound != nullptr) widgets::tw_playEffect(sound);
    changeScene(next);
}

void ZQ_Main::game_start(eng::ButtonItem*) {
    leaveTo(ScreenId::LevelMap, "sound/click.wav");
}

// Plays the click and shows the note for a moment; no scene change follows. Without the note in
// the tree only the click remains.
void ZQ_Main::game_start_ex(eng::ButtonItem*) {
    widgets::tw_playEffect("sound/click.wav");
    eng::Node* note = getChildByTag(kStartNoteTag);
    if (note == nullptr) return;
    // A second press starts the second over.
    note->stopAllActions();
    // Shown at once, hidden after one second. Pressed at 0.0 s and again at 0.6 s, the note goes
    // at 1.6 s; had the first run not been stopped, its hide would have cut the second short at
    // 1.0 s.
    note->runAction(eng::act::seq(eng::act::show(), eng::act::delay(1.0f), eng::act::hide()));
}

// Also called by keyBackNavigated with a null sender, so it must not use its argument.
void ZQ_Main::game_back(eng::ButtonItem*) {
    leaveTo(ScreenId::Menu, "sound/click2.wav");
}

void ZQ_Main::game_info(eng::ButtonItem*) {
    leaveTo(ScreenId::Advisors, "sound/click.wav");
}

void ZQ_Main::game_setting(eng::ButtonItem*) {
    leaveTo(ScreenId::Settings, "sound/click.wav");
}

// The null sound makes this the one exit from the hub without a click.
void ZQ_Main::game_help(eng::ButtonItem*) {
    leaveTo(ScreenId::Help, nullptr);
}

void ZQ_Main::game_shop(eng::ButtonItem*) {
    leaveTo(ScreenId::Shop, "sound/click.wav");
}

// "()V" is the JNI signature of a method with no arguments and no result, which is why the
// argument list is empty.
void ZQ_Main::game_share(eng::ButtonItem*) {
    widgets::tw_playEffect("sound/click.wav");
    host::HostBridge::shared().call(host::kEngineClass, "share", "()V", {}, true);
}

// The popup comes first: with the gift open, one Back closes it and the next leaves for the title
// menu. Both handlers ignore their sender, so null will do.
void ZQ_Main::keyBackNavigated() {
    if (isTsOpen)
        ts_close(nullptr);
    else
        game_back(nullptr);
}
