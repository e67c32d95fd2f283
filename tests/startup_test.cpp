/*
 * Starts the game in a test session and checks what a first start, a later start, the title menu
 * and a trip to the background leave in the settings store, the profile, the log and the recorded
 * host and music calls. restart runs startup again on the kept settings, so tests change the store
 * or profile first and then restart to see what is loaded. Frames have to be run, or a transition
 * finished, before a new screen or newly credited gold is looked at. The last test stands apart
 * and checks folders chosen from environment variables.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/boot.h"
#include "engine/core/director.h"
#include "engine/core/settings_store.h"
#include "harness/fake_host.h"
#include "play/zq_game.h"
#include "profile/zq_app.h"
#include "screens/zq_main.h"
#include "screens/zq_menu.h"
#include "shell/shop_state.h"
#include "support/game_test.h"
#include "ui/zq_screen.h"

class StartupTest : public GameTest {};

// The session has already started when the body runs, on a store without a save, so the log shows
// initGame and no loadGame.
TEST_F(StartupTest, FirstStartWritesTheFirstRunValues) {
    ASSERT_NE(session().screenAs<ZQ_Menu>(), nullptr);
    EXPECT_EQ(logCount("............initGame............"), 1);
    EXPECT_EQ(logCount("............loadGame............"), 0);

    eng::SettingsStore& store = session().store();
    EXPECT_TRUE(store.getBool("isHaveSaveFileXml"));
    EXPECT_EQ(store.getInt("lv_open0"), 1);
    // Asked with has first, so that a written 0 is told apart from a key that was not written.
    EXPECT_TRUE(store.has("lv_open29"));
    EXPECT_EQ(store.getInt("lv_open29"), 0);
    EXPECT_TRUE(store.has("g_n"));
    EXPECT_EQ(store.getInt("g_n"), 0);
    EXPECT_EQ(store.getString("name"), "小柯");
    EXPECT_TRUE(store.getBool("sound"));
    EXPECT_TRUE(store.getBool("music"));
    EXPECT_TRUE(store.getBool("push"));

    // The title menu stops what played before and starts its own music (a
    // build without its sound files logs the missing track instead).
    const auto& music = session().musicCalls();
    ASSERT_FALSE(music.empty());
    EXPECT_EQ(music[0], "stop");
    if (music.size() == 1) {
        EXPECT_TRUE(session().logged("music missing: sound/game_music.wav"));
    } else {
        ASSERT_EQ(music.size(), 2u);
        EXPECT_TRUE(music[1].starts_with("play ") && music[1].ends_with("sound/game_music.wav")) << music[1];
    }
    EXPECT_EQ(session().hostCallCount("preloadEffect"), 1);
    EXPECT_FLOAT_EQ(static_cast<float>(eng::Director::get().animationInterval()), 1.0f / 60.0f);
}

TEST_F(StartupTest, SecondStartLoadsTheSave) {
    // Changed behind the profile's back: only a real reload can bring these in.
    session().store().setInt("g_n", 777);
    session().store().setString("name", "果园");
    restart();
    ASSERT_NE(session().screenAs<ZQ_Menu>(), nullptr);
    EXPECT_EQ(logCount("............loadGame............"), 1);
    EXPECT_EQ(logCount("............initGame............"), 0);
    EXPECT_EQ(session().profile().g_n(), 777);
    EXPECT_EQ(session().profile().name(), "果园");
}

// The exact list also relies on restart beginning a new record of music calls; otherwise those of
// the first start would show in it.
TEST_F(StartupTest, WithMusicOffTheTitleMenuIsSilent) {
    session().profile().set(session().profile().music(), false);
    restart();
    EXPECT_EQ(session().musicCalls(), (std::vector<std::string>{"stop"}));
}

TEST_F(StartupTest, BackgroundStopsTheGameAndPausesMusicOnlyWhenItIsOn) {
    for (bool music : {true, false}) {
        SCOPED_TRACE(music ? "music on" : "music off");
        session().profile().set(session().profile().music(), music);
        restart();
        // Calls made during the restart are counted here so that only those after it are compared
        // below.
        const auto before = session().musicCalls().size();
        const double time = eng::Director::get().engineTime();

        session().enterBackground();
        EXPECT_TRUE(eng::Director::get().isPaused());
        session().advanceSeconds(1.0);
        // Exact equality of doubles is wanted: the time must not have moved at all, though a
        // second was advanced.
        EXPECT_EQ(eng::Director::get().engineTime(), time) << "no frame runs in the background";

        session().enterForeground();
        EXPECT_FALSE(eng::Director::get().isPaused());
        session().advanceFrames(1);
        EXPECT_GT(eng::Director::get().engineTime(), time);

        const std::vector<std::string> after(session().musicCalls().begin() + static_cast<long>(before),
                                             session().musicCalls().end());
        if (music) {
            EXPECT_EQ(after, (std::vector<std::string>{"pause", "resume"}));
        } else {
            EXPECT_TRUE(after.empty());
        }
    }
}

TEST_F(StartupTest, ForegroundAsksForOfferGoldOnlyWhileTheShopShows) {
    session().enterBackground();
    session().enterForeground();
    EXPECT_EQ(session().hostCallCount("getGold"), 0);

    // The host credits offer gold from its own thread; the game books it on the next frame.
    session().fakeHost()->offerGold = 50;
    const int gold = session().profile().g_n();
    // A global that outlives the test, so it is put back as soon as the return to the foreground
    // is over.
    shell::shopShowing = true;
    session().enterBackground();
    session().enterForeground();
    shell::shopShowing = false;
    ASSERT_EQ(session().hostCallCount("getGold"), 1);
    EXPECT_EQ(session().hostCalls().back().className, host::kMainClass);
    EXPECT_TRUE(session().logged("jni:此函数存在"));
    EXPECT_TRUE(session().logged("jni-java函数执行完毕"));

    session().advanceFrames(1);
    EXPECT_EQ(session().profile().g_n(), gold + 50);
    EXPECT_EQ(session().store().getInt("g_n"), gold + 50);
}

TEST_F(StartupTest, KeysOnTheTitleMenuWriteTheirLogLines) {
    session().pressBack();
    session().pressMenu();
    EXPECT_EQ(logCount("Android- KeyBackClicked!"), 1);
    EXPECT_EQ(logCount("Android- keyMenuClicked!"), 1);
}

TEST_F(StartupTest, AScreenShownAgainIsBuiltAgain) {
    ZQ_Menu* first = session().screenAs<ZQ_Menu>();
    ASSERT_NE(first, nullptr);
    session().store().setInt("g_n", 4321);

    changeScene(ZQ_Menu::scene());
    session().finishTransition();

    // From here on first serves only as an address, since the old screen may be gone. The new menu
    // was built before the change of scene began, while the old one still existed, so the two
    // addresses must differ.
    ZQ_Menu* second = session().screenAs<ZQ_Menu>();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(logCount("exit"), 1);
    EXPECT_EQ(logCount("............loadGame............"), 1);
    EXPECT_EQ(session().profile().g_n(), 4321);
    // The old screen let go of the touch input and the keys.
    session().pressBack();
    // A key listener left behind by the old screen would have logged the same press a second time.
    EXPECT_EQ(logCount("Android- KeyBackClicked!"), 1);
}

TEST_F(StartupTest, StartButtonOpensTheHubThroughARealTouch) {
    // The screen claims every touch, yet its buttons take theirs first.
    session().touch(session().nodeByTag(ZQ_Menu::kStartTag)->position());
    session().finishTransition();
    ASSERT_NE(session().screenAs<ZQ_Main>(), nullptr);
    const auto& calls = session().hostCalls();
    const auto click = std::find_if(calls.begin(), calls.end(), [](const host::Call& c) {
        // Other host calls may have no arguments, or a first one that is not a string; get_if
        // gives null for the latter, so both are passed over.
        const auto* path = c.args.empty() ? nullptr : std::get_if<std::string>(&c.args[0]);
        return c.name == "playEffect" && path != nullptr && *path == "sound/click.wav";
    });
    EXPECT_NE(click, calls.end());
}

TEST_F(StartupTest, StartDoesNothingWhileTheExitPanelIsOpen) {
    session().screenAs<ZQ_Menu>()->exitPanelOpen = true;
    // The press itself succeeds; it is the action behind it that does nothing while the panel is
    // open. A second is then let pass, so that a change of screen would have time to show.
    ASSERT_TRUE(session().pressButton(ZQ_Menu::kStartTag));
    session().advanceSeconds(1.0);
    EXPECT_NE(session().screenAs<ZQ_Menu>(), nullptr);
    EXPECT_EQ(session().hostCallCount("playEffect"), 0);
}

TEST_F(StartupTest, PressButtonNeedsAVisibleButton) {
    EXPECT_FALSE(session().pressButton(9999));
    eng::Node* start = session().nodeByTag(ZQ_Menu::kStartTag);
    start->setVisible(false);
    EXPECT_FALSE(session().pressButton(ZQ_Menu::kStartTag));
    start->setVisible(true);
    session().screen()->setVisible(false);
    EXPECT_FALSE(session().pressButton(ZQ_Menu::kStartTag)) << "a hidden ancestor hides the button";
    session().screen()->setVisible(true);
    EXPECT_TRUE(session().pressButton(ZQ_Menu::kStartTag));
    // The press above began a change of screen that has not been finished, so a second one is
    // refused.
    EXPECT_FALSE(session().pressButton(ZQ_Menu::kStartTag)) << "no presses during the cross-fade";
}

TEST_F(StartupTest, ALaunchLevelOpensItsPlayScreenAfterTheProfileLoads) {
    // The level is read during restart, so it can be put back to 0 straight after. Being static,
    // it would otherwise carry over into later tests.
    AppDelegate::setLaunchLevel(25);
    restart();
    AppDelegate::setLaunchLevel(0);
    EXPECT_EQ(logCount("............loadGame............"), 1);
    session().finishTransition();
    ASSERT_NE(session().game(), nullptr);
    EXPECT_EQ(session().profile().curLevel, 25);
    EXPECT_EQ(session().profile().levelTime, 90);
}

class HeadlessSessionTest : public GameTest {};

TEST_F(HeadlessSessionTest, StepsAreExactWhateverFramesCameBefore) {
    int steps = 0;
    session().screen()->schedule(
        "count", [&] { ++steps; }, 0.03f);
    // 0.03 s is not a whole number of 1/60 s frames, so odd frames leave the timer partway: 7
    // frames are about 0.117 s, three steps and 0.027 s over. The 100 steps asked for must still
    // come out as exactly 100.
    for (int frames : {0, 1, 7, 13}) {
        session().advanceFrames(frames);
        const int before = steps;
        session().advanceSteps(100);
        EXPECT_EQ(steps - before, 100) << "after " << frames << " odd frames";
    }
    // The callback holds a reference to steps, so it has to be removed before that local goes
    // away.
    session().screen()->unschedule("count");
}

// Each setenv changes the whole process, so every check depends on the values set before it and
// the order matters.
TEST(DefaultFolders, FollowTheEnvironment) {
    ::setenv("HOME", "/home/player", 1);
    ::setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(app::defaultSaveDir(), std::filesystem::path("/data/orchard"));
    // A relative XDG_DATA_HOME is invalid and ignored, as is an empty one.
    ::setenv("XDG_DATA_HOME", "data", 1);
    EXPECT_EQ(app::defaultSaveDir(), std::filesystem::path("/home/player/.local/share/orchard"));
    ::setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(app::defaultSaveDir(), std::filesystem::path("/home/player/.local/share/orchard"));

    ::setenv("ORCHARD_RES", "/opt/orchard/res", 1);
    EXPECT_EQ(app::defaultResourceRoot(), std::filesystem::path("/opt/orchard/res"));
    ::unsetenv("ORCHARD_RES");
    // The test program has no res/ beside it, so the build's own folder is used.
    EXPECT_EQ(app::defaultResourceRoot(), std::filesystem::path(ORCHARD_TEST_RES_DIR));
}
