// Locks: a locked piece belongs to its group but loses a lock instead of
// leaving, scores for each lock broken, and closes its column to falls.

#include "board_fixture.h"

TEST_F(BoardTest, TwoLocksTakeTwoClearsAndScoreThreeHundredThenAThousand) {
    startLevel(2);
    const int c = cell(3, 3);
    arrange({{c, "3LL"}, {cell(4, 3), "3"}, {cell(5, 3), "3"}});
    ZQ_Sp* locked = game().pieceAt(c);
    tap(5, 3);
    EXPECT_EQ(game().groupSize(), 3) << "the locked member counts";
    EXPECT_EQ(profile().levelScore, 6);
    stepUntilChecked();
    EXPECT_EQ(game().pieceAt(c), locked) << "a locked piece stays on the board";
    EXPECT_EQ(locked->lockLevel, 1);
    EXPECT_TRUE(locked->getChildByTag(555)->isVisible());
    EXPECT_FALSE(locked->getChildByTag(666)->isVisible());
    EXPECT_EQ(profile().levelScore, 6 + 300);
    ASSERT_TRUE(stepUntilRest());
    // The settle step books all three members, the locked one included.
    EXPECT_EQ(profile().levelScore, 6 + 300 + 12);
    EXPECT_EQ(game().tileCounter(c), 4) << "breaking a lock does not wear the tile";

    arrange({{c, "3L"}, {cell(4, 3), "3"}, {cell(5, 3), "3"}});
    ASSERT_EQ(game().pieceAt(c), locked);
    tap(4, 3);
    stepUntilChecked();
    EXPECT_EQ(locked->lockLevel, 0);
    EXPECT_FALSE(locked->getChildByTag(555)->isVisible());
    EXPECT_EQ(profile().levelScore, 318 + 6 + 1000);
    ASSERT_TRUE(stepUntilRest());
    EXPECT_EQ(game().pieceAt(c), locked);

    // Free now, it leaves with its next group and wears its tile.
    arrange({{c, "3"}, {cell(4, 3), "3"}, {cell(5, 3), "3"}});
    tap(3, 3);
    stepUntilChecked();
    EXPECT_EQ(game().tileCounter(c), 3);
}

TEST_F(BoardTest, ALockClosesItsColumnUntilItBreaks) {
    startLevel(2);
    // Column 0: a lock on row 2; a group of three across row 1 takes the piece below it.
    arrange({{cell(0, 2), "0L"}, {cell(0, 1), "3"}, {cell(1, 1), "3"}, {cell(2, 1), "3"}});
    ZQ_Sp* lock = at(0, 2);
    ZQ_Sp* above[4] = {at(0, 3), at(0, 4), at(0, 5), at(0, 6)};
    tap(2, 1);
    ASSERT_TRUE(stepUntilRest());
    EXPECT_EQ(at(0, 1), nullptr) << "nothing falls past the lock and no new piece is counted below it";
    EXPECT_EQ(at(0, 2), lock);
    for (int r = 3; r <= 6; ++r) EXPECT_EQ(at(0, r), above[r - 3]) << "row " << r;
    ASSERT_NE(at(1, 1), nullptr) << "the open columns refill";

    // Clearing row 4 above the lock: rows 5 and 6 fall one row and one new piece drops into row 6.
    // (The arrangement leaves the gap a gap: it only dresses the pieces there are.)
    arrange({{cell(0, 2), "0L"}, {cell(0, 4), "3"}, {cell(1, 4), "3"}, {cell(2, 4), "3"}});
    ZQ_Sp* row5 = at(0, 5);
    ZQ_Sp* row6 = at(0, 6);
    tap(0, 4);
    ASSERT_TRUE(stepUntilRest());
    EXPECT_EQ(at(0, 4), row5);
    EXPECT_EQ(at(0, 5), row6);
    EXPECT_EQ(row5->tag(), 1000 + cell(0, 4)) << "a fallen piece is re-tagged on landing";
    ASSERT_NE(at(0, 6), nullptr);
    EXPECT_NE(at(0, 6), row6);
    EXPECT_EQ(at(0, 1), nullptr);

    // Once its lock breaks, the piece and everything above it fall into the old gap.
    arrange({{cell(0, 2), "3L"}, {cell(1, 2), "3"}, {cell(2, 2), "3"}});
    tap(2, 2);
    ASSERT_TRUE(stepUntilRest());
    EXPECT_EQ(at(0, 1), lock);
    EXPECT_EQ(lock->lockLevel, 0);
    for (int r = 0; r < 7; ++r) EXPECT_NE(at(0, r), nullptr) << "row " << r;
}
