// The play loop's clock and gates: seconds counted in loop steps, the
// last-ten-seconds warning, the time-out hand-over, and the pause that
// freezes the board while the shake still works.

#include "board_fixture.h"

namespace {

// Drives the loop step by step and reads the countdown, the tick within the second and the
// end-of-play state. Tests step until a getter reaches the value they need instead of assuming how
// many steps the start of a level takes. Time reaching zero and the time-out picture are separate
// moments, one step apart, and a tap is treated differently in each.
class PlayLoopTest : public BoardTest {
  protected:
    std::string shownTime() { return game().hud().timeLabel->string(); }
};

}  // namespace

TEST_F(PlayLoopTest, ThirtySecondsTickEveryTwentyEightStepsDownToTheTimeOut) {
    startLevel(2);
    ASSERT_EQ(profile().levelTime, 30);
    ASSERT_EQ(shownTime(), "30");
    // Line the count up on the start of a second, then watch one second pass.
    while (game().timeLeft() == 30) session().advanceSteps(1);
    ASSERT_EQ(shownTime(), "29");
    // The count below relies on this: from tick 0, 27 steps leave "29" standing and the 28th turns
    // it to "28".
    ASSERT_EQ(game().timeTick(), 0);
    session().advanceSteps(27);
    EXPECT_EQ(shownTime(), "29");
    session().advanceSteps(1);
    EXPECT_EQ(shownTime(), "28");

    while (game().timeLeft() > 10) session().advanceSteps(1);
    EXPECT_EQ(shownTime(), "10");
    EXPECT_TRUE(game().hud().isTimeFlashing);
    EXPECT_TRUE(game().hud().timeFlash->isVisible());
    while (game().timeLeft() > 9) session().advanceSteps(1);
    // The first value below ten, which shows that the label pads to two digits.
    EXPECT_EQ(shownTime(), "09");

    while (game().timeLeft() > 0) session().advanceSteps(1);
    EXPECT_EQ(shownTime(), "00");
    EXPECT_EQ(game().overState(), 0);
    // The picture exists, hidden, from before the time-out and its pointer becomes null once it
    // has gone, so it is checked before each use.
    ASSERT_NE(game().hud().timeOutSprite, nullptr);
    EXPECT_FALSE(game().hud().timeOutSprite->isVisible());
    session().advanceSteps(1);
    EXPECT_EQ(game().overState(), 1) << "the time-out picture comes one step after 00";
    ASSERT_NE(game().hud().timeOutSprite, nullptr);
    EXPECT_TRUE(game().hud().timeOutSprite->isVisible());
    EXPECT_FALSE(game().hud().timeFlash->isVisible());

    // 1.1 s later the picture goes and the next step computes the result.
    session().advanceSeconds(1.1);
    session().advanceSteps(1);
    EXPECT_EQ(game().hud().timeOutSprite, nullptr);
    EXPECT_GE(game().overState(), 3);
    EXPECT_EQ(game().gameState(), 4);
}

TEST_F(PlayLoopTest, TimeRunningOutDuringAClearFreezesTheBoardAsItStands) {
    startLevel(2);
    while (game().timeLeft() > 0) session().advanceSteps(1);
    arrange({{cell(2, 0), "3"}, {cell(3, 0), "3"}, {cell(4, 0), "3"}});
    tap(3, 0);
    // Read after the tap, so points given for the tap itself do not count and only a clear could
    // change the score.
    const int score = profile().levelScore;
    session().advanceSteps(60);
    EXPECT_TRUE(game().isChecking()) << "the check never runs after the time-out";
    EXPECT_NE(at(3, 0), nullptr);
    EXPECT_EQ(profile().levelScore, score);
}

TEST_F(PlayLoopTest, ATapDuringTheTimeOutPictureIsIgnored) {
    startLevel(2);
    while (game().overState() == 0) session().advanceSteps(1);
    // One step later than in the test above: there the tap still began a check, here it must not.
    ASSERT_EQ(game().overState(), 1);
    arrange({{cell(2, 0), "3"}, {cell(3, 0), "3"}, {cell(4, 0), "3"}});
    const int score = profile().levelScore;
    tap(3, 0);
    EXPECT_FALSE(game().isChecking());
    EXPECT_EQ(profile().levelScore, score) << "no bonus once time is up";
}

TEST_F(PlayLoopTest, PauseFreezesTimeAndPiecesWhileTheShakeStillWorks) {
    startLevel(2);
    ASSERT_TRUE(session().pressButton(ZQ_Game::kPauseButtonTag));
    ASSERT_TRUE(game().isPause());
    EXPECT_TRUE(game().getChildByTag(ZQ_Game::kDimTag)->isVisible());
    const int left = game().timeLeft();
    const int tick = game().timeTick();
    // Unpaused, 200 steps would take seven seconds off the clock at 28 steps each.
    session().advanceSteps(200);
    EXPECT_EQ(game().timeLeft(), left);
    EXPECT_EQ(game().timeTick(), tick);

    // A tap while paused changes nothing.
    arrange({{cell(2, 0), "3"}, {cell(3, 0), "3"}, {cell(4, 0), "3"}});
    tap(3, 0);
    EXPECT_FALSE(game().isChecking());

    game().setUp({.magic = 20});
    session().setAccelerometerX(20.0f);
    session().advanceSteps(2);
    // Back to level, so that later steps do not read another shake.
    session().setAccelerometerX(0.0f);
    // The shake spends the full 20, which shows that it was accepted during the pause.
    EXPECT_EQ(game().collectedMagic(), 0);
    EXPECT_TRUE(session().logged("重置完毕")) << "a reshuffle started in a pause runs at once";
    EXPECT_EQ(game().timeLeft(), left);

    eng::Node* panel = game().getChildByTag(ZQ_Game::kPausePanelTag);
    // The panel is passed because tag 10 is also used by a node directly under the game.
    ASSERT_TRUE(session().pressButton(10, panel)) << "the continue button";
    EXPECT_FALSE(game().isPause());
    // Two seconds' worth of steps crosses at least one second boundary, whatever tick the pause
    // stopped at.
    session().advanceSteps(2 * ZQ_Game::kStepsPerSecond);
    EXPECT_LT(game().timeLeft(), left);
}
