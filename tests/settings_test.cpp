// The settings screen: the music and sound switches, what they save, and the
// silence they keep on every later screen.

#include <string>
#include <vector>

#include "engine/core/settings_store.h"
#include "profile/zq_app.h"
#include "screens/zq_main.h"
#include "screens/zq_menu.h"
#include "screens/zq_set.h"
#include "screens_fixture.h"

namespace {

/// Every screen of the game, in the order a player meets them.
constexpr ScreenId kEveryScreen[] = {
    ScreenId::Menu,     ScreenId::Hub,      ScreenId::LevelMap,  ScreenId::Story,
    ScreenId::Game,     ScreenId::Advisors, ScreenId::Shop,      ScreenId::Achievements,
    ScreenId::Settings, ScreenId::Help,     ScreenId::Recommend,
};

}  // namespace

// Checks the two switches of the settings screen by driving the game through a session: a helper
// walks from the title menu by way of the hub to the settings, taps change a switch, and the
// effect is looked for in the visible buttons, the profile, the store and the recorded sound and
// music calls. Those calls pile up over a test, so the checks mostly take a count first and
// compare with it after the press. State carries over within a test, also across a restart, so
// each pass through a loop begins where the one before it ended.
class SettingsTest : public ScreenTest {
  protected:
    /// Opens the settings the player's way: title menu (which reloads the store), hub, settings.
    void openSettings() {
        open(ScreenId::Menu);
        ASSERT_TRUE(tap(ZQ_Menu::kStartTag));
        session().finishTransition();
        ASSERT_TRUE(tap(ZQ_Main::kSettingsTag));
        session().finishTransition();
        ASSERT_NE(session().screenAs<ZQ_Set>(), nullptr);
    }
    bool shows(int tag) {
        eng::Node* node = session().nodeByTag(tag);
        return node != nullptr && node->isVisible();
    }
    /// The window centre of button `tag` of the running screen.
    eng::Vec2 centreOf(int tag) {
        auto* menu = dynamic_cast<eng::Menu*>(session().nodeByTag(tag));
        // A tag with no button yields {-1, -1} instead of a null access.
        if (menu == nullptr || menu->item() == nullptr) return {-1, -1};
        const eng::Size size = menu->item()->contentSize();
        return menu->item()->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    /// The music calls made since call number `from`.
    std::vector<std::string> musicSince(std::size_t from) {
        const auto& calls = session().musicCalls();
        // Clamped, so a start beyond the list, say 5 with 3 calls made, gives an empty result and
        // not an iterator past the end.
        return {calls.begin() + static_cast<std::ptrdiff_t>(std::min(from, calls.size())), calls.end()};
    }
};

TEST_F(SettingsTest, ANewProfileShowsBothSwitchesOnAndEachPressFlipsSavesAndSwaps) {
    struct Case {
        const char* key;
        int onTag, offTag;
        const bool& (profile::SavedProfile::*field)() const;
        int clicksTurningOn;  // turning sound on is silent: it was off a moment ago
    };
    // Both switches begin on. The music row ends with music on again, so the sound row starts from
    // the same state. In it the first press clicks, as sound is still on at that moment, and the
    // second adds 0.
    for (const Case c : {Case{"music", ZQ_Set::kMusicOnTag, ZQ_Set::kMusicOffTag, &ZQ_App::music, 1},
                         Case{"sound", ZQ_Set::kSoundOnTag, ZQ_Set::kSoundOffTag, &ZQ_App::sound, 0}}) {
        SCOPED_TRACE(c.key);
        openSettings();
        EXPECT_TRUE(shows(c.onTag));
        EXPECT_FALSE(shows(c.offTag));

        int clicks = played("sound/click.wav");
        ASSERT_TRUE(tap(c.onTag));
        EXPECT_FALSE(shows(c.onTag));
        EXPECT_TRUE(shows(c.offTag));
        EXPECT_FALSE((session().profile().*c.field)());
        EXPECT_FALSE(session().store().getBool(c.key)) << "saved at once";
        EXPECT_EQ(played("sound/click.wav"), clicks + 1) << "turning off still clicks";

        clicks = played("sound/click.wav");
        ASSERT_TRUE(tap(c.offTag));
        EXPECT_TRUE(shows(c.onTag));
        EXPECT_FALSE(shows(c.offTag));
        EXPECT_TRUE((session().profile().*c.field)());
        EXPECT_TRUE(session().store().getBool(c.key));
        EXPECT_EQ(played("sound/click.wav"), clicks + c.clicksTurningOn);
    }
}

TEST_F(SettingsTest, MusicOffStopsAtOnceAndNoLaterScreenStartsIt) {
    openSettings();
    // Taken after the hub has started its music, so the list compared below holds what the press
    // itself caused: one stop and nothing else.
    const std::size_t before = session().musicCalls().size();
    ASSERT_TRUE(tap(ZQ_Set::kMusicOnTag));
    EXPECT_EQ(musicSince(before), std::vector<std::string>{"stop"}) << "the hub's music stops with the press";

    const std::size_t silentFrom = session().musicCalls().size();
    session().startLevel(1);  // the play screen and the stand-ins that lead to it need a level
    for (ScreenId id : kEveryScreen) {
        SCOPED_TRACE(static_cast<int>(id));
        open(id);
        session().advanceSeconds(1.0);
        // Coming back to the foreground is another way for music to start, by a resume and not a
        // play, so the search below refuses both.
        session().enterBackground();
        session().enterForeground();
    }
    restart();
    open(ScreenId::Menu);
    open(ScreenId::Hub);
    for (const std::string& call : musicSince(silentFrom))
        EXPECT_FALSE(call.starts_with("play") || call == "resume") << call;

    openSettings();
    ASSERT_TRUE(shows(ZQ_Set::kMusicOffTag)) << "the switch remembers it is off";
    const std::size_t on = session().musicCalls().size();
    ASSERT_TRUE(tap(ZQ_Set::kMusicOffTag));
    // Fatal if it fails, since front() on an empty list is undefined.
    ASSERT_EQ(musicSince(on).size(), 1u);
    EXPECT_TRUE(musicSince(on).front().starts_with("play") &&
                musicSince(on).front().ends_with("game_music2.wav"))
        << "music on starts the hub's track at once";
}

TEST_F(SettingsTest, SoundOffSilencesEveryButtonOfEveryScreenAndOnAgainTheNextPressClicks) {
    openSettings();
    const int clicks = played("sound/click.wav");
    ASSERT_TRUE(tap(ZQ_Set::kSoundOnTag));
    EXPECT_EQ(played("sound/click.wav"), clicks + 1) << "the press that turns sound off is heard";

    // Counts effects of every kind, not clicks alone, so any other sound a screen makes would show
    // as well.
    const int effects = session().hostCallCount("playEffect");
    session().startLevel(1);
    int pressed = 0;
    for (ScreenId id : kEveryScreen) {
        SCOPED_TRACE(static_cast<int>(id));
        // Each press on a screen built afresh; a press may take a button away
        // for good (the daily gift), so the list is read again each time.
        for (std::size_t i = 0;; ++i) {
            open(id);
            const std::vector<eng::Vec2> centres = visibleButtons();
            if (i == 0) {
                EXPECT_FALSE(centres.empty());
            }
            if (i >= centres.size()) break;
            // The one press left out would turn sound on, and effects heard after it would be
            // rightful.
            if (id == ScreenId::Settings && centres[i] == centreOf(ZQ_Set::kSoundOffTag))
                continue;  // sound on
            session().touch(centres[i]);
            session().advanceSeconds(0.6);
            ++pressed;
        }
    }
    // Guards against a run that found few buttons and so proved little.
    EXPECT_GT(pressed, 20);
    EXPECT_EQ(session().hostCallCount("playEffect"), effects) << "no sound call at all while sound is off";

    openSettings();
    ASSERT_TRUE(shows(ZQ_Set::kSoundOffTag));
    ASSERT_TRUE(tap(ZQ_Set::kSoundOffTag));
    EXPECT_EQ(session().hostCallCount("playEffect"), effects) << "turning sound on makes no click";
    ASSERT_TRUE(tap(ZQ_Set::kBackTag));
    EXPECT_EQ(played("sound/click2.wav"), 1) << "the next press clicks";
    session().finishTransition();
    EXPECT_NE(session().screenAs<ZQ_Main>(), nullptr) << "Back leads to the hub";
}

TEST_F(SettingsTest, BothSwitchesSurviveARestartOnTheSameSaveFolder) {
    struct Case {
        bool music, sound;
    };
    // The state carries over, so a switch is pressed just when it differs from what the row wants.
    // From both on, the four rows press both, sound, both, and sound again.
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(std::to_string(c.music) + std::to_string(c.sound));
        openSettings();
        // Of each pair, the button showing tells the current state, and pressing it brings the
        // opposite one.
        if (shows(ZQ_Set::kMusicOnTag) != c.music) {
            ASSERT_TRUE(tap(c.music ? ZQ_Set::kMusicOffTag : ZQ_Set::kMusicOnTag));
        }
        if (shows(ZQ_Set::kSoundOnTag) != c.sound) {
            ASSERT_TRUE(tap(c.sound ? ZQ_Set::kSoundOffTag : ZQ_Set::kSoundOnTag));
        }
        restart();
        openSettings();
        EXPECT_EQ(session().profile().music(), c.music);
        EXPECT_EQ(session().profile().sound(), c.sound);
        EXPECT_EQ(shows(ZQ_Set::kMusicOnTag), c.music);
        EXPECT_EQ(shows(ZQ_Set::kMusicOffTag), !c.music);
        EXPECT_EQ(shows(ZQ_Set::kSoundOnTag), c.sound);
        EXPECT_EQ(shows(ZQ_Set::kSoundOffTag), !c.sound);
    }
}
