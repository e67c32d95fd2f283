/*
 * Shows the music, sound and language settings and applies each change at once. Music and sound
 * are each drawn as a pair of buttons on the same spot, one for on and one for off, and showSwitch
 * keeps just one of the two visible. A press updates the profile through ZQ_App and then swaps the
 * pair. Language works differently: the whole screen is replaced by a fresh one, since its
 * captions are made during the build. Leaving leads to the hub, which reads the music setting
 * again.
 */
#include "screens/zq_set.h"

#include <string>

#include "engine/core/director.h"
#include "engine/core/music.h"
#include "lang/language.h"
#include "profile/save_keys.h"
#include "profile/zq_app.h"
#include "screens/screen_art.h"
#include "shell/game_language.h"
#include "shell/scaling.h"
#include "ui/widgets.h"

namespace {

constexpr int kButtonZ = 10;

}  // namespace

std::shared_ptr<eng::Scene> ZQ_Set::scene() {
    return sceneOf<ZQ_Set>();
}

std::shared_ptr<ZQ_Set> ZQ_Set::createNode() {
    return createNodeOf<ZQ_Set>();
}

// The buttons are all created first and the profile's state is applied at the end, because
// showSwitch finds them by tag.
bool ZQ_Set::initRes() {
    if (!initScreen()) return false;
    eng::Director::get().frames().addSheet("img_ui2.plist");

    screens::addMenuBackground(this);
    // The labels and buttons stand on the rows drawn in the boards' pictures, which scale
    // with the window's width: placed by its height they sat low on tall windows.
    const float pt = winSize().width / kDesignFrame.width;
    // The top edge of each board. The rows on it are placed by subtracting scaled distances from
    // this y, so they move along with the board.
    const eng::Vec2 board = designPoint(160, 410);
    const eng::Vec2 languageBoard = designPoint(160, 205);
    // Only the x of these two points is used; the heights come from the boards.
    const float left = designPoint(70, 0).x;
    const float switchX = designPoint(224, 0).x;
    screens::addFrame(this, "set_bg.png", {0.5f, 1.0f}, board);
    screens::addFrame(this, "set0.png", {0.5f, 1.0f}, designPoint(160, 445));
    screens::addFrame(this, "set1.png", {0.0f, 1.0f}, {left, board.y - 68.0f * pt});
    screens::addFrame(this, "set_lang_bg.png", {0.5f, 1.0f}, languageBoard);
    screens::addFrame(this, "set2.png", {0.0f, 1.0f}, {left, languageBoard.y - 18.0f * pt});

    ZQ_App* app = ZQ_App::share();
    widgets::addButton(this,
                       {.normal = "btn_back.png",
                        .pressed = "btn_back_sel.png",
                        .position = designPoint(44, 26),
                        .z = kButtonZ,
                        .tag = kBackTag,
                        .files = true},
                       bind(&ZQ_Set::set_back));
    // The music row lies 82 units below the board's top and the sound row 131, which puts them 49
    // units apart.
    const eng::Vec2 musicAt{switchX, board.y - 82.0f * pt};
    const eng::Vec2 soundAt{switchX, board.y - 131.0f * pt};
    // The picture shows the present state and the handler brings about the opposite: the "on"
    // button is bound to the "off" handler, and the other way round for its twin.
    widgets::addButton(this,
                       {.normal = "set_on.png",
                        .pressed = "set_on_sel.png",
                        .position = musicAt,
                        .z = kButtonZ,
                        .tag = kMusicOnTag},
                       bind(&ZQ_Set::set_bg_music_off));
    // Starts hidden on the same spot as its twin, until showSwitch picks one of the two at the end
    // of the build.
    widgets::addButton(this,
                       {.normal = "set_off.png",
                        .pressed = "set_off_sel.png",
                        .position = musicAt,
                        .z = kButtonZ,
                        .tag = kMusicOffTag,
                        .visible = false},
                       bind(&ZQ_Set::set_bg_music_on));
    widgets::addButton(this,
                       {.normal = "set_on.png",
                        .pressed = "set_on_sel.png",
                        .position = soundAt,
                        .z = kButtonZ,
                        .tag = kSoundOnTag},
                       bind(&ZQ_Set::set_bg_sound_off));
    widgets::addButton(this,
                       {.normal = "set_off.png",
                        .pressed = "set_off_sel.png",
                        .position = soundAt,
                        .z = kButtonZ,
                        .tag = kSoundOffTag,
                        .visible = false},
                       bind(&ZQ_Set::set_bg_sound_on));
    widgets::addButton(this,
                       {.normal = "set_lang.png",
                        .pressed = "set_lang_sel.png",
                        .position = {switchX, languageBoard.y - 32.0f * pt},
                        .z = kButtonZ,
                        .tag = kLanguageTag},
                       bind(&ZQ_Set::set_language));

    // The hub's music, if any, plays on here.
    showSwitch(kSoundOnTag, kSoundOffTag, app->sound());
    // With music saved as off, the "on" button is hidden and the "off" button shown, whatever
    // visibility they were created with.
    showSwitch(kMusicOnTag, kMusicOffTag, app->music());
    return true;
}

// The two buttons get opposite values, so they are never both shown or both hidden when both
// exist. A missing button is passed over.
void ZQ_Set::showSwitch(int onTag, int offTag, bool on) {
    if (eng::Node* button = getChildByTag(onTag)) button->setVisible(on);
    if (eng::Node* button = getChildByTag(offTag)) button->setVisible(!on);
}

// Silences the tune that is playing and records the choice, which keeps the hub from starting it
// again on return.
void ZQ_Set::set_bg_music_off(eng::ButtonItem*) {
    ZQ_App* app = ZQ_App::share();
    widgets::tw_playEffect("sound/click.wav");
    eng::music::stop();
    app->set(app->music(), false);
    showSwitch(kMusicOnTag, kMusicOffTag, false);
}

// Starts the same tune the hub plays, since this screen has none of its own.
void ZQ_Set::set_bg_music_on(eng::ButtonItem*) {
    ZQ_App* app = ZQ_App::share();
    widgets::tw_playEffect("sound/click.wav");
    eng::music::play("sound/game_music2.wav");
    app->set(app->music(), true);
    showSwitch(kMusicOnTag, kMusicOffTag, true);
}

void ZQ_Set::set_bg_sound_off(eng::ButtonItem*) {
    ZQ_App* app = ZQ_App::share();
    // The last click is heard: it is played before the switch goes off.
    widgets::tw_playEffect("sound/click.wav");
    app->set(app->sound(), false);
    showSwitch(kSoundOnTag, kSoundOffTag, false);
}

// The one button handler on this screen that plays no click.
void ZQ_Set::set_bg_sound_on(eng::ButtonItem*) {
    ZQ_App* app = ZQ_App::share();
    app->set(app->sound(), true);
    showSwitch(kSoundOnTag, kSoundOffTag, true);
}

// Switches between two languages: Chinese goes to English, and anything else goes to Chinese.
void ZQ_Set::set_language(eng::ButtonItem*) {
    ZQ_App* app = ZQ_App::share();
    widgets::tw_playEffect("sound/click.wav");
    const lang::Language next =
        lang::current() == lang::Language::Chinese ? lang::Language::English : lang::Language::Chinese;
    // The choice is recorded as the language's code, and the new language is in force before
    // scene() builds the next screen; the other way round, the captions would be made in the old
    // one.
    app->set(app->lang(), std::string(lang::code(next)));
    shell::speak(next);
    // At once, with no fade: the same screen, every word and caption in the new language.
    eng::Director::get().replaceScene(scene(), 0.0f);
}

// Ignores its sender, which is null when the call comes from keyBackNavigated.
void ZQ_Set::set_back(eng::ButtonItem*) {
    widgets::tw_playEffect("sound/click2.wav");
    changeScene(ScreenId::Hub);
}

void ZQ_Set::keyBackNavigated() {
    set_back(nullptr);
}
