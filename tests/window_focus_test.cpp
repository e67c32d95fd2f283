// A desktop window that loses its focus, and the pause key: the clock never
// runs while the player is away, and a running level waits behind its own
// pause panel until the player resumes it.

#include "ending_fixture.h"
#include "engine/core/director.h"

namespace {

class WindowFocusTest : public EndingTest {
  protected:
    void SetUp() override {
        EndingTest::SetUp();
        skipTutorials();
        startLevel(2);
    }

    bool pausePanelShows() {
        eng::Node* panel = game().getChildByTag(ZQ_Game::kPausePanelTag);
        eng::Node* dim = game().getChildByTag(ZQ_Game::kDimTag);
        return panel != nullptr && panel->isVisible() && dim != nullptr && dim->isVisible();
    }
    int clearableCell() {
        for (int cell = 0; cell < ZQ_Game::kCells; ++cell) {
            if (game().groupAt(cell).linkNum >= 3) return cell;
        }
        return -1;
    }
    void resume() { ASSERT_TRUE(touchButton(game().getChildByTag(ZQ_Game::kPausePanelTag), "ui_jxyx.png")); }
};

}  // namespace

TEST_F(WindowFocusTest, LosingFocusShowsThePausePanelAndTheClockStopsUntilThePlayerResumes) {
    const int timeBefore = game().timeLeft();
    const long stepsBefore = game().loopSteps();
    session().setFocus(false);
    EXPECT_TRUE(game().isPause());
    EXPECT_TRUE(pausePanelShows());
    EXPECT_EQ(played("sound/click.wav"), 0);  // no button was pressed

    // Away: not a single play-loop step runs.
    session().advanceSeconds(10.0);
    EXPECT_EQ(game().loopSteps(), stepsBefore);
    EXPECT_EQ(game().timeLeft(), timeBefore);

    // Back: the panel stays, and the level's clock with it, until the player continues.
    session().setFocus(true);
    session().advanceSeconds(5.0);
    EXPECT_TRUE(pausePanelShows());
    EXPECT_GT(game().loopSteps(), stepsBefore);
    EXPECT_EQ(game().timeLeft(), timeBefore);

    resume();
    EXPECT_FALSE(pausePanelShows());
    session().advanceSeconds(3.0);
    EXPECT_LT(game().timeLeft(), timeBefore);
}

TEST_F(WindowFocusTest, FocusLostDuringAClearPausesOnceTheBoardRests) {
    const int cell = clearableCell();
    ASSERT_GE(cell, 0);
    session().tapCell(cell);
    ASSERT_TRUE(game().isChecking());
    const long stepsBefore = game().loopSteps();

    session().setFocus(false);
    EXPECT_FALSE(game().isPause()) << "a clear under way is never cut short";
    session().advanceSeconds(10.0);
    EXPECT_EQ(game().loopSteps(), stepsBefore);
    EXPECT_TRUE(game().isChecking());

    session().setFocus(true);
    ASSERT_TRUE(stepUntil([this] { return game().isPause(); }, 400)) << "the level never paused";
    EXPECT_TRUE(pausePanelShows());
    EXPECT_FALSE(game().isChecking());
    const int timeAtPause = game().timeLeft();
    session().advanceSeconds(5.0);
    EXPECT_EQ(game().timeLeft(), timeAtPause);
}

TEST_F(WindowFocusTest, ThePauseKeyTogglesThePanelOnlyWhileALevelIsInPlay) {
    session().pressPauseKey();
    EXPECT_TRUE(pausePanelShows());
    session().pressPauseKey();  // a second press continues
    EXPECT_FALSE(pausePanelShows());
    EXPECT_FALSE(game().isPause());
    session().pressPauseKey();
    EXPECT_TRUE(pausePanelShows());
    resume();
    EXPECT_FALSE(game().isPause());

    // Once the time is up no panel opens over the result, by the key or the focus.
    finishWithScore(1);
    ASSERT_GE(game().gameState(), 4);
    session().pressPauseKey();
    session().setFocus(false);
    EXPECT_FALSE(game().isPause());
    EXPECT_FALSE(pausePanelShows());
}

TEST_F(WindowFocusTest, NoIdleHintPulsesUnderThePausePanel) {
    const auto hinted = [this] {
        int n = 0;
        for (int cell = 0; cell < ZQ_Game::kCells; ++cell) {
            const ZQ_Sp* piece = game().pieceAt(cell);
            n += piece != nullptr && piece->getActionByTag(ZQ_Sp::kHintTag) != nullptr;
        }
        return n;
    };
    // The hint comes after a first tap and three idle seconds.
    const int cell = clearableCell();
    ASSERT_GE(cell, 0);
    session().tapCell(cell);
    ASSERT_TRUE(stepUntil([&] { return hinted() > 0; }, 400)) << "no hint after ten idle seconds";
    session().pressPauseKey();
    ASSERT_TRUE(stepUntil([this] { return pausePanelShows(); }, 60));
    EXPECT_EQ(hinted(), 0);
    for (int cell = 0; cell < ZQ_Game::kCells; ++cell) {
        if (const ZQ_Sp* piece = game().pieceAt(cell)) {
            EXPECT_FLOAT_EQ(piece->scale(), 1.0f) << cell;
        }
    }
    session().advanceSeconds(5.0);
    EXPECT_EQ(hinted(), 0);
}

TEST_F(WindowFocusTest, AWindowShownAgainWithoutTheFocusKeepsItsClockStopped) {
    const long stepsBefore = game().loopSteps();
    session().enterBackground();
    session().setFocus(false);
    session().enterForeground();
    session().advanceSeconds(5.0);
    EXPECT_EQ(game().loopSteps(), stepsBefore);
    session().setFocus(true);
    session().advanceSeconds(1.0);
    EXPECT_GT(game().loopSteps(), stepsBefore);
    EXPECT_TRUE(pausePanelShows());
}
