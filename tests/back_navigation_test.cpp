// The desktop's Escape and the browser's Back do what each screen's own Back
// button does; with a popup open they close it; in play they pause and
// continue; on the title menu they open the exit panel and close it again.
// The phone's own Back key keeps its rule: only its log line, and the exit
// panel on the title menu.

#include <functional>
#include <string>

#include "ending_fixture.h"
#include "harness/profile_setup.h"
#include "play/zq_game.h"
#include "profile/level_setup.h"
#include "profile/zq_app.h"
#include "screens/zq_achievement.h"
#include "screens/zq_help.h"
#include "screens/zq_level.h"
#include "screens/zq_main.h"
#include "screens/zq_menu.h"
#include "screens/zq_set.h"
#include "screens/zq_shop.h"
#include "screens/zq_skill.h"
#include "screens/zq_story.h"
#include "screens/zq_tuijian.h"
#include "screens_fixture.h"

namespace {

/// Which screen is running, by its class.
std::string screenName(eng::Node* screen) {
    // A null pointer fails every cast, so having no running screen reads as "none", just like a
    // screen class that is not in this list. A new screen needs its own line here before a case
    // can name it.
    if (dynamic_cast<ZQ_Menu*>(screen)) return "menu";
    if (dynamic_cast<ZQ_Main*>(screen)) return "hub";
    if (dynamic_cast<ZQ_Level*>(screen)) return "map";
    if (dynamic_cast<ZQ_Story*>(screen)) return "story";
    if (dynamic_cast<ZQ_Game*>(screen)) return "game";
    if (dynamic_cast<ZQ_Set*>(screen)) return "settings";
    if (dynamic_cast<ZQ_Help*>(screen)) return "help";
    if (dynamic_cast<ZQ_TuiJian*>(screen)) return "recommend";
    if (dynamic_cast<ZQ_Achievement*>(screen)) return "achievements";
    if (dynamic_cast<ZQ_Skill*>(screen)) return "advisors";
    if (dynamic_cast<ZQ_Shop*>(screen)) return "shop";
    return "none";
}

// Looks only among the direct children of the screen, which must not be null. A frame that was
// never built and one that is merely hidden both count as closed.
bool popupShows(eng::Node* screen) {
    eng::Node* frame = screen->getChildByTag(20001);
    return frame != nullptr && frame->isVisible();
}

}  // namespace

class BackNavigationTest : public ScreenTest {
  protected:
    // The level is prepared before the screen is opened, for every screen alike, so each case in a
    // loop starts from the same preparation whatever the case before it left.
    void openScreen(ScreenId id) {
        profile::prepareLevel(1);
        open(id);
    }
    // Asks the session afresh on each call, so after a transition it names the new screen. A
    // screen pointer kept from before the transition could not do that.
    std::string running() { return screenName(session().screen()); }
};

TEST_F(BackNavigationTest, EveryScreenGoesWhereItsBackButtonLeads) {
    struct Case {
        ScreenId from;
        const char* to;
    };
    const Case cases[] = {
        {ScreenId::Hub, "menu"},          {ScreenId::LevelMap, "hub"}, {ScreenId::Story, "map"},
        {ScreenId::Settings, "hub"},      {ScreenId::Help, "hub"},     {ScreenId::Recommend, "menu"},
        {ScreenId::Achievements, "menu"}, {ScreenId::Advisors, "hub"}, {ScreenId::Shop, "hub"},
    };
    for (const Case& c : cases) {
        openScreen(c.from);
        // Read from the screen that really opened, so it serves both as the trace label and as the
        // value the phone key must leave unchanged.
        const std::string from = running();
        SCOPED_TRACE(from);
        // Counts grow through the whole loop, so each case compares with its own starting value.
        // This one is taken before the phone key is pressed: a click sounded by that key would
        // make the final count two higher instead of one.
        const int backClicks = played("sound/click2.wav");

        // The phone's key keeps its rule: the log line only.
        const int phoneLines = logCount("Android- KeyBackClicked!");
        session().pressBack();
        // A full second passes so that a screen change wrongly started by the phone key has time
        // to show.
        session().advanceSeconds(1.0);
        EXPECT_EQ(running(), from);
        EXPECT_EQ(logCount("Android- KeyBackClicked!"), phoneLines + 1);

        session().pressDesktopBack();
        session().finishTransition();
        EXPECT_EQ(running(), c.to);
        EXPECT_EQ(played("sound/click2.wav"), backClicks + 1) << "it sounds as the Back button";
    }
}

TEST_F(BackNavigationTest, APopupClosesFirstAndTheNextBackLeaves) {
    struct Case {
        ScreenId screen;
        const char* to;
        std::function<void(eng::Node*)> openPopup;
    };
    // Each row pairs a screen with a call that opens one of its popups. The static casts are
    // unchecked, so the class in the lambda must be the one its ScreenId opens.
    const Case cases[] = {
        {ScreenId::Hub, "menu", [](eng::Node* s) { static_cast<ZQ_Main*>(s)->dealTs(0); }},
        {ScreenId::LevelMap, "hub", [](eng::Node* s) { static_cast<ZQ_Level*>(s)->level_press(0); }},
        {ScreenId::Advisors, "hub",
         [](eng::Node* s) { static_cast<ZQ_Skill*>(s)->dealTs(ZQ_Skill::kMagicLevelUp); }},
        {ScreenId::Shop, "hub", [](eng::Node* s) { static_cast<ZQ_Shop*>(s)->dealTs(ZQ_Shop::kConversion); }},
    };
    for (const Case& c : cases) {
        openScreen(c.screen);
        const std::string from = running();
        SCOPED_TRACE(from);
        c.openPopup(session().screen());
        // Stops the test here if no popup opened, since the first Back would then leave the screen
        // and the later checks would mislead.
        ASSERT_TRUE(popupShows(session().screen()));

        session().pressDesktopBack();
        // The wait lets a departure begun together with the closing come to light; the next check
        // needs the same screen still running.
        session().advanceSeconds(1.0);
        EXPECT_EQ(running(), from) << "the popup closes, the screen stays";
        EXPECT_FALSE(popupShows(session().screen()));

        session().pressDesktopBack();
        session().finishTransition();
        EXPECT_EQ(running(), c.to);
    }
}

TEST_F(BackNavigationTest, TheTitleMenuOpensItsExitPanelAndClosesItAgain) {
    // No screen is opened first: the fixture already stands on the title menu. The reference is
    // used only until the start button is tapped, because that tap replaces the menu.
    auto& menu = *session().screenAs<ZQ_Menu>();
    session().pressDesktopBack();
    EXPECT_TRUE(menu.exitPanelOpen);
    EXPECT_TRUE(menu.exitPanel->isVisible());
    session().pressDesktopBack();
    EXPECT_FALSE(menu.exitPanelOpen);
    EXPECT_FALSE(menu.exitPanel->isVisible());
    // Opening and closing the panel must not ask the host to quit; only the panel's visibility and
    // its flag change.
    EXPECT_EQ(session().hostCallCount("keyExit"), 0);
    EXPECT_EQ(running(), "menu");
    ASSERT_TRUE(tap(ZQ_Menu::kStartTag));
    session().finishTransition();
    EXPECT_EQ(running(), "hub") << "the title buttons work again";
}

// Adds nothing to EndingTest; it gives these tests a suite name of their own while they use its
// helpers.
class BackInPlayTest : public EndingTest {};

TEST_F(BackInPlayTest, BackPausesARunningLevelAndContinuesIt) {
    skipTutorials();
    startLevel(2);
    // Taken before any pause, as the mark the clock must have fallen below once play goes on.
    const int timeLeft = game().timeLeft();
    session().pressBack();  // the phone's key does nothing in play
    session().advanceSteps(3);
    EXPECT_FALSE(game().isPause());

    session().pressDesktopBack();
    // The pause is read after a few steps of the loop, while continuing, further down, is checked
    // straight after the key press.
    session().advanceSteps(3);
    ASSERT_TRUE(game().isPause());
    EXPECT_TRUE(game().getChildByTag(ZQ_Game::kPausePanelTag)->isVisible());
    // Read only once the pause is confirmed, so the three seconds that follow must leave exactly
    // this value.
    const int pausedAt = game().timeLeft();
    session().advanceSeconds(3.0);
    EXPECT_EQ(game().timeLeft(), pausedAt) << "the clock stands while paused";

    session().pressDesktopBack();
    EXPECT_FALSE(game().isPause());
    EXPECT_FALSE(game().getChildByTag(ZQ_Game::kPausePanelTag)->isVisible());
    session().advanceSeconds(2.0);
    EXPECT_LT(game().timeLeft(), timeLeft) << "the clock runs again";
}

// The same toggle as the desktop Back, reached by the pause key: the first press opens the panel
// and the second hides it and lets the level run.
TEST_F(BackInPlayTest, ThePauseKeyTogglesThePanel) {
    skipTutorials();
    startLevel(2);
    session().pressPauseKey();
    session().advanceSteps(2);
    EXPECT_TRUE(game().isPause());
    session().pressPauseKey();
    EXPECT_FALSE(game().isPause());
    EXPECT_FALSE(game().getChildByTag(ZQ_Game::kPausePanelTag)->isVisible());
}

TEST_F(BackInPlayTest, TheResultPanelLeadsBackToTheLevelMap) {
    skipTutorials();
    harness::setEach(profile(), profile().cj_open(), 1);  // no achievement popup on the way
    startLevel(2);
    // Ends the level with the third win score, so that Back meets the result panel and not a
    // running level it would pause.
    finishWithScore(profile().winScore3);
    session().pressDesktopBack();
    session().finishTransition();
    EXPECT_NE(session().screenAs<ZQ_Level>(), nullptr);
}

TEST_F(BackInPlayTest, APauseAskedBeforeTheLevelBeginsOpensOnceItsBoardIsIn) {
    skipTutorials();
    // Calls the session directly instead of the fixture's startLevel, because the request has to
    // arrive while the level is built but not yet stepped.
    session().startLevel(2);
    ASSERT_EQ(game().gameState(), ZQ_Game::kGameBuilt) << "the level has not taken its first step";
    session().pressPauseKey();  // the window lost its focus, or P, as the level opened
    // The request must not take effect at once, yet it must be remembered: the next check steps
    // the level until the pause opens without a second key press.
    EXPECT_FALSE(game().isPause());
    EXPECT_TRUE(stepUntil([this] { return game().isPause(); })) << "the pause was forgotten";
    EXPECT_TRUE(game().getChildByTag(ZQ_Game::kPausePanelTag)->isVisible());
}
