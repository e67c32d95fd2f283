// What the board asks of its screen, read on a board with no play screen
// around it: the hooks it calls, in order, and what it does with their answers.

#include <gtest/gtest.h>

#include <map>

#include "board/zq_sp.h"
#include "profile/zq_app.h"
#include "support/game_test.h"
#include "support/recording_board.h"

namespace {

using Call = RecordingBoard::Call;

// Cells count along a row of seven and then up the rows, from 0 to 48. The tests undo this with i
// % 7 for the column and i / 7 for the row.
constexpr int cell(int col, int row) {
    return row * 7 + col;
}

/// A board without a single pair (kind (col + row) mod 3), with `kinds` laid over it.
ZQ_Board::Arrangement pairless(const std::map<int, int>& kinds = {}) {
    ZQ_Board::Arrangement a;
    // A step to a neighbour changes col + row by one, so two touching cells always differ in kind.
    // Kind 3 never occurs in this filler, so a group laid over it in kind 3 holds just the cells
    // the test names.
    for (int c = 0; c < 49; ++c) a.kinds[c] = (c % 7 + c / 7) % 3;
    for (const auto& [at, kind] : kinds) a.kinds[at] = kind;
    return a;
}

class BoardHooksTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        board_ = RecordingBoard::onLevel(2);
        ASSERT_NE(board_, nullptr);
    }
    RecordingBoard& board() { return *board_; }

    /// Calls and pieces as a tap at the centre of `at` leaves them.
    void tap(int at) {
        eng::Touch touch;
        // Start and current location are the same, so the touch has not moved. The claim is
        // expected even in the cases where the board then ignores the tap.
        touch.location = touch.startLocation = board().centreOf(at);
        EXPECT_TRUE(board().onTouchBegan(touch)) << "the board claims every touch";
    }

  private:
    std::shared_ptr<RecordingBoard> board_;
};

TEST_F(BoardHooksTest, ACrossSweepsItsLinesAndAsksOnlyForItsBannerBeamsAndBrokenLock) {
    ZQ_Board::Arrangement a = pairless({{cell(3, 3), 3}});
    a.specials[cell(3, 3)] = 3;  // the cross
    a.specials[cell(0, 3)] = 1;  // a bomb in its row
    a.specials[cell(6, 3)] = 2;  // a fire in its row
    a.locks[cell(3, 5)] = 1;     // a locked piece in its column
    board().arrangeBoard(a);
    // Arranging may call hooks too; clearing here leaves only what firing the cross asks for.
    board().calls.clear();

    // The cross has no partner on this board, so the group is made by hand: its piece gets the
    // mark of a group member and the size is set to three.
    board().pieceAt(cell(3, 3))->linkMark = 2;
    board().pretendGroupOf(3);
    board().fireGroupSpecials();

    const eng::Vec2 cross = board().centreOf(cell(3, 3));
    const eng::Vec2 lock = board().centreOf(cell(3, 5));
    EXPECT_EQ(board().calls, (std::vector<Call>{{"gameShowOOO", {2}},
                                                {"addCrossEfx", {cross.x, cross.y}},
                                                {"addLockEfx", {lock.x, lock.y}}}));
    for (int i = 0; i < 49; ++i) {
        // Row 3 and column 3 share the cross's own cell, so the lines cover 13 cells. Bomb, fire
        // and locked piece stay, and the other ten, the cross included, are emptied.
        const bool inLines = i % 7 == 3 || i / 7 == 3;
        const bool staysInLines = i == cell(0, 3) || i == cell(6, 3) || i == cell(3, 5);
        EXPECT_EQ(board().pieceAt(i) != nullptr, !inLines || staysInLines) << "cell " << i;
    }
    // A special piece caught in the sweep is not removed at once but queued for a later phase of
    // the chain.
    EXPECT_TRUE(board().pieceAt(cell(0, 3))->bombQueued);
    EXPECT_EQ(board().pieceAt(cell(0, 3))->bombWave, 1);
    EXPECT_TRUE(board().pieceAt(cell(6, 3))->fireQueued);
    // The lock takes the hit in place of its piece: the level falls from 1 to 0 and the piece
    // remains.
    EXPECT_EQ(board().pieceAt(cell(3, 5))->lockLevel, 0);
    // Ten hits for the sweep (the broken lock among them), one kill for the cross itself.
    EXPECT_EQ(board().moveTally().crossNum, 10);
    EXPECT_EQ(board().moveTally().killNum, 1);
    EXPECT_TRUE(board().inEffects() && board().chain().inCrossPhase);
}

TEST_F(BoardHooksTest, ATileWearsDownOneStepPerRemovalAndShowsOnlyItsLastTwoSteps) {
    struct Case {
        int counter;
        int after;
        int effectKind;  // 0: no effect
    };
    // The effect kind equals the counter before the removal, 2 or 1. Higher counters wear down
    // silently, and a counter at 0 stays there instead of going negative.
    const Case cases[] = {{4, 3, 0}, {3, 2, 0}, {2, 1, 2}, {1, 0, 1}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("counter " + std::to_string(c.counter));
        ZQ_Board::Arrangement a = pairless();
        // All tiles start at zero, so the single cell under test is the only one with anything to
        // wear down.
        a.tiles = std::array<int, 49>{};
        (*a.tiles)[cell(2, 4)] = c.counter;
        board().arrangeBoard(a);
        board().calls.clear();

        board().dealZhen(cell(2, 4));

        EXPECT_EQ(board().tileCounter(cell(2, 4)), c.after);
        const eng::Node* tile = board().getChildByTag(ZQ_Board::kTileTag + cell(2, 4));
        ASSERT_NE(tile, nullptr);
        std::vector<Call> expected;
        if (c.effectKind != 0)
            expected.push_back({"addZhenEfx", {tile->position().x, tile->position().y, float(c.effectKind)}});
        // Comparing the whole list also catches a hook called when no effect is due.
        EXPECT_EQ(board().calls, expected);
    }
}

TEST_F(BoardHooksTest, ATapReachesItsGroupOnlyWhenTheScreenAndTheTutorialLetIt) {
    struct Case {
        const char* what;
        bool screenTakesTaps;
        ZQ_Board::TeachGate gate;
        bool tutorialAsked;
        bool groupStarts;
    };
    using Gate = ZQ_Board::TeachGate;
    // The order of the questions shows in the first row: when the screen refuses, the tutorial is
    // not asked at all.
    const Case cases[] = {
        {"screen refuses", false, Gate::Proceed, false, false},
        {"tutorial refuses", true, Gate::Refuse, true, false},
        {"tutorial swallows", true, Gate::Swallow, true, false},
        {"both let it", true, Gate::Proceed, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        board().arrangeBoard(pairless({{cell(4, 0), 3}, {cell(5, 0), 3}, {cell(6, 0), 3}}));
        board().calls.clear();
        board().takesTaps = c.screenTakesTaps;
        board().teachGate = c.gate;

        tap(cell(5, 0));

        const std::vector<Call> asked{{"teachTapGate", {float(cell(5, 0))}}};
        EXPECT_EQ(board().callsOf("teachTapGate"), c.tutorialAsked ? asked : std::vector<Call>{});
        EXPECT_EQ(board().isChecking(), c.groupStarts);
        EXPECT_EQ(board().groupSize(), c.groupStarts ? 3 : 0);
        // A mark of 2 or more means the piece belongs to the tapped group, so a refused tap must
        // leave all three pieces below that.
        for (int col = 4; col <= 6; ++col)
            EXPECT_EQ(board().pieceAt(cell(col, 0))->linkMark >= 2, c.groupStarts) << "col " << col;
        board().restAfterTap();
    }
}

TEST_F(BoardHooksTest, ADeadBoardAsksForTheResetPanelAndTakesNoTapUntilItIsReshuffled) {
    board().arrangeBoard(pairless());
    board().calls.clear();

    board().check_link();
    // The order counts as well as the calls: the reset panel is asked for before the score, the
    // magic and the tutorial.
    EXPECT_EQ(
        board().calls,
        (std::vector<Call>{
            {"showResetPanel", {}}, {"showScore", {}}, {"dealGameMagic", {}}, {"teachShowAfterWave", {}}}));
    ASSERT_TRUE(board().isResetting());

    board().calls.clear();
    tap(cell(0, 0));
    // Even the tutorial's gate is not consulted, so the reset is checked before anything else is
    // asked.
    EXPECT_TRUE(board().calls.empty()) << "a tap during the reshuffle reached " << board().calls.front();

    // A step may deal a board without a group, so the loop is bounded; a reshuffle that never
    // succeeds then fails the next check instead of hanging the test.
    for (int step = 0; step < 100 && board().reshuffleUnfinished(); ++step) board().reshuffleStep();
    ASSERT_FALSE(board().reshuffleUnfinished()) << "the reshuffle never found a group";
    EXPECT_FALSE(board().isResetting());
    EXPECT_GE(board().largestGroupSize(), 3);
    // The reshuffled board is settled again, now without a reset.
    EXPECT_EQ(board().callsOf("showResetPanel").size(), 0u);
    // The calls were cleared before the reshuffle, so a single showScore means the new board was
    // settled exactly once.
    EXPECT_EQ(board().callsOf("showScore").size(), 1u);
}

}  // namespace
