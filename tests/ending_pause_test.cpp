// The pause button and panel, and the praise banners over the board.

#include "ending_fixture.h"
#include "screens/zq_level.h"
#include "screens/zq_main.h"
#include "support/play_probe.h"

namespace {

// Opens level 2 with the tutorials skipped and drives the pause button through its cases: at rest,
// during a clear, and once time is up. A press at rest opens the panel at once, while one made
// during a clear is kept until the board rests, and is dropped if the level ends first. The
// panel's buttons then continue, replay or leave the play. The praise banner is checked on the
// same running level.
class PauseTest : public EndingTest {
  protected:
    void SetUp() override {
        EndingTest::SetUp();
        skipTutorials();
        startLevel(2);
    }

    bool pressPause() { return session().pressButton(ZQ_Game::kPauseButtonTag); }
    eng::Node* pausePanel() { return game().getChildByTag(ZQ_Game::kPausePanelTag); }
    bool shows(int tag) {
        eng::Node* node = game().getChildByTag(tag);
        return node != nullptr && node->isVisible();
    }

    /// A cell whose group a tap would clear.
    int clearableCell() {
        // Takes the lowest-numbered cell whose group links at least three. With no such group the
        // result is -1, so callers must check it before tapping.
        for (int cell = 0; cell < ZQ_Game::kCells; ++cell) {
            if (game().groupAt(cell).linkNum >= 3) return cell;
        }
        return -1;
    }
};

TEST_F(PauseTest, PauseFreezesTheClockUntilContinued) {
    ASSERT_TRUE(pressPause());
    EXPECT_TRUE(game().isPause());
    EXPECT_TRUE(shows(ZQ_Game::kDimTag));
    EXPECT_TRUE(shows(ZQ_Game::kPausePanelTag));
    EXPECT_EQ(played("sound/click.wav"), 1);

    // 200 steps must leave the clock alone while paused, yet 60 steps after continuing must lower
    // it, so the first check cannot pass merely because too few steps were run.
    const int before = game().timeLeft();
    session().advanceSteps(200);
    EXPECT_EQ(game().timeLeft(), before);

    ASSERT_TRUE(touchButton(pausePanel(), "ui_jxyx.png"));
    EXPECT_FALSE(game().isPause());
    EXPECT_FALSE(shows(ZQ_Game::kPausePanelTag));
    EXPECT_FALSE(shows(ZQ_Game::kDimTag));
    session().advanceSteps(60);
    EXPECT_LT(game().timeLeft(), before);
}

TEST_F(PauseTest, APausePressedMidClearOpensOnceTheBoardRests) {
    const int cell = clearableCell();
    ASSERT_GE(cell, 0);
    // The tap has to come before the button touch: only a board that is still checking makes the
    // press wait.
    session().tapCell(cell);
    ASSERT_TRUE(game().isChecking());
    ASSERT_TRUE(touchButton(&game(), "ui_zt.png"));
    // Never paused mid-chain: the press waits, and the button stays down to show it was taken.
    EXPECT_FALSE(game().isPause());
    EXPECT_FALSE(shows(ZQ_Game::kPausePanelTag));
    auto* button = dynamic_cast<eng::Menu*>(game().getChildByTag(ZQ_Game::kPauseButtonTag));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->item()->isSelected());

    // The pause must arrive by stepping alone, within 300 steps and without a second touch.
    ASSERT_TRUE(stepUntil([this] { return game().isPause(); }, 300)) << "the remembered press never paused";
    EXPECT_FALSE(game().busy());
    EXPECT_TRUE(shows(ZQ_Game::kPausePanelTag));
    EXPECT_TRUE(shows(ZQ_Game::kDimTag));
    EXPECT_FALSE(button->item()->isSelected());
    // The click belongs to the touch; opening the panel later adds no second one.
    EXPECT_EQ(played("sound/click.wav"), 1);
}

TEST_F(PauseTest, APausePressWaitingWhenTimeRunsOutLetsTheResultThrough) {
    const int cell = clearableCell();
    ASSERT_GE(cell, 0);
    // Time runs out while the clear is under way.
    game().setUp({.timeLeft = 1, .timeTick = ZQ_Game::kStepsPerSecond - 2});
    session().tapCell(cell);
    ASSERT_TRUE(touchButton(&game(), "ui_zt.png"));
    ASSERT_TRUE(stepUntil([this] { return game().gameState() >= 8; }));
    // The waiting press is discarded, not carried over to the result: nothing pauses, and the
    // button comes back up.
    EXPECT_FALSE(game().isPause());
    EXPECT_FALSE(shows(ZQ_Game::kPausePanelTag));
    auto* button = dynamic_cast<eng::Menu*>(game().getChildByTag(ZQ_Game::kPauseButtonTag));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->item()->isSelected());
}

TEST_F(PauseTest, TheNotHiredTipGoesWithAnyTouchOnThePauseButton) {
    ASSERT_FALSE(profile().r0_o());
    ASSERT_TRUE(session().pressButton(ZQ_Game::kSkillNotHiredTag));
    ASSERT_TRUE(game().hud().skillTip->isVisible());
    ASSERT_TRUE(touchButton(&game(), "ui_zt.png"));
    EXPECT_TRUE(game().isPause());
    EXPECT_FALSE(game().hud().skillTip->isVisible());
    // The flag has to fall together with the node's visibility, or the two would disagree about
    // whether the tip is up.
    EXPECT_FALSE(game().hud().isSkillTipShown);
}

TEST_F(PauseTest, PauseIsRefusedOnceTimeIsUp) {
    // Refusal is checked twice, first as soon as the over state begins and again when the result
    // sequence has finished.
    ASSERT_TRUE(stepUntil([this] { return game().overState() >= 1; }));
    pressPause();
    EXPECT_FALSE(game().isPause());
    ASSERT_TRUE(stepUntil([this] { return game().gameState() >= 8; }));
    pressPause();
    EXPECT_FALSE(game().isPause());
}

TEST_F(PauseTest, ReplayFromThePausePanelStartsTheLevelAfresh) {
    // Kept only to compare addresses; the replay replaces this screen, so it must not be
    // dereferenced afterwards.
    const ZQ_Game* before = &game();
    ASSERT_TRUE(pressPause());
    ASSERT_TRUE(touchButton(pausePanel(), "ui_cwbg.png"));
    session().finishTransition();
    ASSERT_NE(session().game(), nullptr);
    EXPECT_NE(session().game(), before);
    EXPECT_FALSE(game().isPause());
    EXPECT_EQ(game().timeLeft(), 30);
}

TEST_F(PauseTest, HubAndLevelMapButtonsLeaveThePlay) {
    startLevel(2);
    ASSERT_TRUE(pressPause());
    ASSERT_TRUE(touchButton(pausePanel(), "ui_hzjm.png"));
    session().finishTransition();
    EXPECT_NE(session().screenAs<ZQ_Main>(), nullptr);

    // The hub button has ended the play, so the level must be opened again before the panel's
    // other exit can be tried.
    startLevel(2);
    ASSERT_TRUE(pressPause());
    ASSERT_TRUE(touchButton(pausePanel(), "ui_gkxz.png"));
    session().finishTransition();
    EXPECT_NE(session().screenAs<ZQ_Level>(), nullptr);
}

TEST_F(PauseTest, PraiseBannerShowsForOneSecondWhateverCallsFollow) {
    eng::Sprite* banner = game().hud().oooBanner[0];
    ASSERT_NE(banner, nullptr);
    ASSERT_FALSE(banner->isVisible());
    PlayProbe::hooks(game()).gameShowOOO(0);
    EXPECT_TRUE(banner->isVisible());
    session().advanceSeconds(0.5);
    // This second call comes at 0.5 s and the check at 1.05 s. A call that restarted the second
    // would keep the banner up until 1.5 s.
    PlayProbe::hooks(game()).gameShowOOO(0);
    session().advanceSeconds(0.55);
    EXPECT_FALSE(banner->isVisible());
    EXPECT_FALSE(game().hud().oooBanner[1]->isVisible());
}

}  // namespace
