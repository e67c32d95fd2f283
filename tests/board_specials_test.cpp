// Special pieces going off: the reach of each sweep, chains and their
// ordered phases, the counters they save, and super mode.

#include <climits>
#include <set>

#include "board_fixture.h"

namespace {

// Collects the board indexes whose piece pointer is null. It is only useful between the check and
// the falls, because refilling closes the gaps; hence the callers stop at stepUntilChecked()
// instead of stepping to rest. Comparing the whole set catches a cell cleared by mistake as well
// as one that was missed.
std::set<int> emptyCells(ZQ_Game& game) {
    std::set<int> empty;
    for (int i = 0; i < 49; ++i) {
        if (game.pieceAt(i) == nullptr) empty.insert(i);
    }
    return empty;
}

}  // namespace

// The tap goes to (2,4) because a plain member has to start the clear while the cross goes off as
// part of the group.
TEST_F(BoardTest, ACrossOnTheCentreHitsItsWholeRowAndColumn) {
    startLevel(2);
    // The cross and two members; (2,4) lies outside row 3 and column 3.
    arrange({{cell(3, 3), "3x"}, {cell(3, 4), "3"}, {cell(2, 4), "3"}});
    tap(2, 4);
    stepUntilChecked();
    // Six other cells in row 3 plus six in column 3 make 12; the centre is not counted. The member
    // on (3,4) lies in the column, so it counts here and not in killNum.
    EXPECT_EQ(game().moveTally().crossNum, 12);
    EXPECT_EQ(game().moveTally().killNum, 2) << "the cross itself and the member its sweep missed";
    // Starts with the one member off both lines. The loop inserts (3,3) twice, which the set
    // absorbs, so 13 swept cells and this one make 14.
    std::set<int> expected{cell(2, 4)};
    for (int i = 0; i < 7; ++i) {
        expected.insert(cell(i, 3));
        expected.insert(cell(3, i));
    }
    EXPECT_EQ(emptyCells(game()), expected);
    EXPECT_EQ(profile().do_cross_num(), 1);
    EXPECT_EQ(session().store().getInt("do_cross_num"), 1) << "saved the moment it changes";
}

// The second cross has kind 0 and is no member of the group, so only the first one's sweep along
// row 3 can set it off. Column 0 must already be empty at the check, without further steps.
TEST_F(BoardTest, ACrossInAnotherCrosssRowGoesOffInTheSameStep) {
    startLevel(2);
    arrange({{cell(3, 3), "3x"}, {cell(3, 4), "3"}, {cell(2, 4), "3"}, {cell(0, 3), "0x"}});
    tap(2, 4);
    stepUntilChecked();
    for (int r = 0; r < 7; ++r) EXPECT_EQ(at(0, r), nullptr) << "column of the second cross, row " << r;
    EXPECT_EQ(profile().do_cross_num(), 2);
}

// Kind 3 is scattered over the corners to show that a fire's reach depends on kind and not on
// distance or on being linked to the group.
TEST_F(BoardTest, AFireClearsItsKindLocksIncludedAndSparesTheRest) {
    startLevel(5);
    arrange({{cell(3, 3), "3f"},
             {cell(3, 4), "3"},
             {cell(3, 5), "3"},
             {cell(0, 0), "3"},
             {cell(0, 6), "3"},
             {cell(6, 6), "3L"},
             {cell(1, 1), "5"},
             {cell(5, 1), "5"}});
    ZQ_Sp* locked = at(6, 6);
    tap(3, 5);
    stepUntilChecked();
    EXPECT_EQ(emptyCells(game()),
              (std::set<int>{cell(3, 3), cell(3, 4), cell(3, 5), cell(0, 0), cell(0, 6)}));
    // The same piece must still be there: the sweep costs it its single lock and leaves it in its
    // cell, which is why (6,6) is absent from the expected empties.
    EXPECT_EQ(at(6, 6), locked);
    EXPECT_EQ(locked->lockLevel, 0);
    EXPECT_EQ(at(1, 1)->kind, ZQ_Sp::kGold);
    EXPECT_EQ(at(5, 1)->kind, ZQ_Sp::kGold);
    EXPECT_EQ(profile().do_fire_num(), 1);
}

// One bomb position with the two members that complete its group. member1 touches the bomb;
// member2 is two cells away, outside the blast, so tapping it shows that the group clears beyond
// the bomb's reach. reached counts the neighbours on the board, member1 included, the bomb itself
// not.
struct BombReach {
    const char* name;
    int col, row;
    std::pair<int, int> member1, member2;
    int reached;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter in its
// output; without it the struct would be printed as raw bytes.
void PrintTo(const BombReach& b, std::ostream* out) {
    *out << b.name << ": a bomb on (" << b.col << ", " << b.row << ") reaches " << b.reached;
}

class BombReachTest : public BoardTest, public ::testing::WithParamInterface<BombReach> {};

TEST_P(BombReachTest, ABombReachesItsBlockCutAtTheEdges) {
    const BombReach& b = GetParam();
    startLevel(2);
    const int bomb = cell(b.col, b.row);
    const int m1 = cell(b.member1.first, b.member1.second);
    const int m2 = cell(b.member2.first, b.member2.second);
    arrange({{bomb, "3b"}, {m1, "3"}, {m2, "3"}});
    session().tapCell(m2);
    stepUntilChecked();
    EXPECT_EQ(game().moveTally().bombNum, b.reached);
    // Built apart from the table's count, so the two check each other. For the corner, 3
    // neighbours plus the bomb and member2 give 5 empty cells.
    std::set<int> expected{bomb, m1, m2};
    for (int dc = -1; dc <= 1; ++dc) {
        for (int dr = -1; dr <= 1; ++dr) {
            const int c = b.col + dc, r = b.row + dr;
            // Column and row are tested separately, before they become an index. For the bomb on
            // (0, 1), column -1 of row 1 would otherwise give index 6, the far end of row 0.
            if (c >= 0 && c < 7 && r >= 0 && r < 7) expected.insert(cell(c, r));
        }
    }
    EXPECT_EQ(emptyCells(game()), expected);
}

// The four positions cut the block differently: 3 neighbours in a corner, 5 on an edge, 8 in the
// open. The names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Reach, BombReachTest,
                         ::testing::Values(BombReach{"Corner", 0, 0, {1, 0}, {2, 0}, 3},
                                           BombReach{"Edge", 3, 0, {3, 1}, {3, 2}, 5},
                                           BombReach{"LeftEdgeSecondRow", 0, 1, {0, 2}, {0, 3}, 5},
                                           BombReach{"Centre", 3, 3, {3, 4}, {3, 5}, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

// The bomb on (2,3) reaches column 3 but not column 4, so the third bomb is queued by the check
// and the fourth has to wait for the third.
TEST_F(BoardTest, BombsChainOutwardsOneWavePerRing) {
    startLevel(2);
    // Two bombs in the group, a third beside them outside it, a fourth beside the third.
    arrange(
        {{cell(1, 3), "3b"}, {cell(2, 3), "3b"}, {cell(1, 4), "3"}, {cell(3, 3), "0b"}, {cell(4, 3), "0b"}});
    ZQ_Sp* third = at(3, 3);
    ZQ_Sp* fourth = at(4, 3);
    tap(1, 4);
    stepUntilChecked();
    EXPECT_EQ(profile().do_bomb_num(), 2) << "both of the group's bombs go off in the check";
    ASSERT_EQ(at(3, 3), third);
    EXPECT_TRUE(third->bombQueued);
    EXPECT_EQ(third->bombWave, 1);
    EXPECT_FALSE(fourth->bombQueued);
    EXPECT_TRUE(game().inEffects());
    EXPECT_TRUE(game().chain().inCrossPhase) << "every chain begins with the cross phase";

    // Counts the steps taken. The pointer is tested first, so the increment is skipped once the
    // piece is gone and the count stays exact; the limit keeps a stuck chain from looping forever.
    int steps = 0;
    while (at(3, 3) != nullptr && steps++ < 50) session().advanceSteps(1);
    ASSERT_EQ(at(3, 3), nullptr);
    EXPECT_EQ(game().chain().bombWaveNow, 2) << "wave 1 went off and armed wave 2";
    EXPECT_EQ(profile().do_bomb_num(), 3);
    ASSERT_EQ(at(4, 3), fourth);
    EXPECT_TRUE(fourth->bombQueued);
    EXPECT_EQ(fourth->bombWave, 2);

    // The count runs on from here, so the limit of 100 below covers both waits together and the
    // difference is the gap between the waves.
    const int waveOneAt = steps;
    while (at(4, 3) != nullptr && steps++ < 100) session().advanceSteps(1);
    ASSERT_EQ(at(4, 3), nullptr);
    EXPECT_EQ(profile().do_bomb_num(), 4);
    EXPECT_EQ(steps - waveOneAt, 3) << "waves are three loop steps apart";
    EXPECT_EQ(session().store().getInt("do_bomb_num"), 4);
    stepUntilChainOver();
    EXPECT_TRUE(game().canDoDeal());
}

// The bomb on (1,3) reaches columns 0 to 2 and rows 2 to 4, which takes in both the cross and the
// fire; the tapped member on (1,5) lies outside.
TEST_F(BoardTest, ACrossReachedByABlastStartsANewCycle) {
    startLevel(2);
    arrange(
        {{cell(1, 3), "3b"}, {cell(1, 4), "3"}, {cell(1, 5), "3"}, {cell(2, 2), "0x"}, {cell(2, 3), "1f"}});
    tap(1, 5);
    stepUntilChecked();
    ASSERT_NE(at(2, 2), nullptr);
    EXPECT_TRUE(at(2, 2)->crossQueued);
    EXPECT_TRUE(at(2, 3)->fireQueued);
    // The cross goes off in the cross phase, the fire in the fire phase after it.
    int crossStep = -1, fireStep = -1;
    // Each counter is watched for its first rise, with -1 meaning not seen yet. Two effects in one
    // step would record the same number and fail the strict comparison below.
    for (int s = 0; s < 40 && (crossStep < 0 || fireStep < 0); ++s) {
        session().advanceSteps(1);
        if (crossStep < 0 && profile().do_cross_num() == 1) crossStep = s;
        if (fireStep < 0 && profile().do_fire_num() == 1) fireStep = s;
    }
    ASSERT_GE(crossStep, 0);
    ASSERT_GE(fireStep, 0);
    EXPECT_LT(crossStep, fireStep);
}

// Every round must come to rest before the next tap, since a busy board refuses taps, and must do
// so before the combo runs out, or the count would start again.
TEST_F(BoardTest, TenQuickClearsStartSuperModeForTwoHundredEightyOneSteps) {
    startLevel(2);
    for (int clear = 1; clear <= 10; ++clear) {
        arrange({{cell(2, 0), "3"}, {cell(3, 0), "3"}, {cell(4, 0), "3"}});
        tap(3, 0);
        EXPECT_EQ(game().combo().comboCount, clear);
        ASSERT_TRUE(stepUntilRest());
        ASSERT_LT(game().combo().comboTicks, 36) << "clears come within the combo's 36 steps";
    }
    EXPECT_TRUE(game().combo().isSuper);
    ASSERT_NE(game().getChildByTag(90000), nullptr);
    ASSERT_NE(game().getChildByTag(90001), nullptr);

    // While it lasts the combo does not rise, and every cleared fruit goes off as a bomb.
    const int bombsBefore = profile().do_bomb_num();
    arrange({{cell(2, 0), "3"}, {cell(3, 0), "3L"}, {cell(4, 0), "3"}});
    tap(2, 0);
    EXPECT_EQ(game().combo().comboCount, 10);
    stepUntilChecked();
    // Three members give three bombs: the locked one counts too, although it stays on the board.
    EXPECT_EQ(profile().do_bomb_num(), bombsBefore + 3);
    ASSERT_NE(at(3, 0), nullptr) << "a locked member loses its lock and stays, a bomb now";
    EXPECT_EQ(at(3, 0)->lockLevel, 0);
    EXPECT_TRUE(at(3, 0)->isBomb);

    while (game().combo().isSuper) session().advanceSteps(1);
    // The tick count keeps its last value when the mode ends, so it can still be read after the
    // loop.
    EXPECT_EQ(game().combo().superTicks, 281);
    EXPECT_EQ(game().getChildByTag(90000), nullptr);
    EXPECT_EQ(game().getChildByTag(90001), nullptr);
}

TEST_F(BoardTest, AComboRowEndsThirtySixStepsAfterItsLastClear) {
    startLevel(2);
    arrange({{cell(2, 0), "3"}, {cell(3, 0), "3"}, {cell(4, 0), "3"}});
    tap(3, 0);
    ASSERT_TRUE(stepUntilRest());
    while (game().combo().comboCount > 0) session().advanceSteps(1);
    EXPECT_EQ(game().combo().comboTicks, 0);
    arrange({{cell(2, 0), "3"}, {cell(3, 0), "3"}, {cell(4, 0), "3"}});
    tap(3, 0);
    // The same clear would give 2 if the earlier row were still running.
    EXPECT_EQ(game().combo().comboCount, 1);
}

// The tapped cell is in row 0, the bottom row, so the new bomb cannot fall and is still found
// there once the board rests.
TEST_F(BoardTest, AGroupOfFourLeavesItsSpecialDressedInTheTappedCell) {
    startLevel(2);
    arrange({{cell(0, 0), "3"}, {cell(1, 0), "3"}, {cell(2, 0), "3"}, {cell(3, 0), "3"}});
    tap(2, 0);
    ASSERT_TRUE(stepUntilRest());
    ZQ_Sp* bomb = at(2, 0);
    ASSERT_NE(bomb, nullptr);
    EXPECT_TRUE(bomb->isBomb);
    EXPECT_EQ(bomb->kind, 3);
    EXPECT_EQ(bomb->zOrder(), 11);
    EXPECT_EQ(bomb->lockLevel, 0);
    // The bomb's loop takes the place of the idle action; a piece must not run both.
    EXPECT_NE(bomb->getActionByTag(ZQ_Sp::kBombLoopTag), nullptr);
    EXPECT_EQ(bomb->getActionByTag(ZQ_Sp::kIdleTag), nullptr);
    auto* overlay = dynamic_cast<eng::Sprite*>(bomb->getChildByTag(ZQ_Sp::kGlowTag));
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->displayFrame()->name, "sp3_6.png");
}

TEST_F(BoardTest, TimeRunningOutMidClearLeavesNeitherGlowingFruitNorTheSuperFrameUnderTheResult) {
    startLevel(2);
    for (int clear = 1; clear <= 10; ++clear) {
        arrange({{cell(2, 0), "3"}, {cell(3, 0), "3"}, {cell(4, 0), "3"}});
        tap(3, 0);
        ASSERT_TRUE(stepUntilRest());
    }
    ASSERT_TRUE(game().combo().isSuper);
    const int scoreBefore = profile().levelScore;

    // A group of four caught by the clock while its members glow and merge.
    arrange({{cell(1, 3), "2"}, {cell(2, 3), "2"}, {cell(3, 3), "2"}, {cell(4, 3), "2"}});
    // Sets the clock one step short of its last second, so that it runs out within the two steps
    // taken after the tap, before the group has finished clearing.
    game().setUp({.timeLeft = 1, .timeTick = ZQ_Game::kStepsPerSecond - 1});
    tap(2, 3);
    const int scoreAtTap = profile().levelScore;
    ASSERT_GT(scoreAtTap, scoreBefore);
    session().advanceSteps(2);
    ASSERT_EQ(game().overState(), ZQ_Game::kOverTimeOut) << "the clock must end while the group is clearing";
    ASSERT_TRUE(game().isChecking());

    for (int i = 0; i < 400 && game().gameState() < ZQ_Game::kGameOver; ++i) session().advanceSteps(1);
    ASSERT_EQ(game().gameState(), ZQ_Game::kGameOver);
    EXPECT_EQ(game().getChildByTag(ZQ_Game::kSuperBottomTag), nullptr);
    EXPECT_EQ(game().getChildByTag(ZQ_Game::kSuperTopTag), nullptr);
    for (const int c : {cell(1, 3), cell(2, 3), cell(3, 3), cell(4, 3)}) {
        const ZQ_Sp* piece = game().pieceAt(c);
        // Either outcome is accepted: the piece may be gone or merely hidden, as long as nothing
        // of the clear shows.
        if (piece != nullptr) {
            EXPECT_FALSE(piece->isVisible()) << "cell " << c << " still shows its clear";
        }
    }
    // The bonus booked by the tap stays, but the points that settling normally adds for each
    // member are not booked.
    EXPECT_EQ(profile().levelScore, scoreAtTap) << "the leftovers go without a change of score";
}

// The all-time counter of a special stops at the top of int: it never wraps
// negative, in the profile or in the save.
TEST_F(BoardTest, ASpecialsCounterAtTheTopOfIntStaysThere) {
    startLevel(2);
    // Leaves room for exactly one more. Both bombs of the group go off in the check, so the first
    // brings the counter to INT_MAX and the second has to leave it there.
    profile().set(profile().do_bomb_num(), INT_MAX - 1);
    arrange({{cell(1, 3), "3b"}, {cell(2, 3), "3b"}, {cell(1, 4), "3"}});
    tap(1, 4);
    stepUntilChecked();
    EXPECT_EQ(profile().do_bomb_num(), INT_MAX);
    EXPECT_EQ(session().store().getInt("do_bomb_num"), INT_MAX);
}
