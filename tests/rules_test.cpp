// The board's rules as plain values, without a session, a screen or res/:
// groups and their specials, the reach of each special, falls past locks,
// the dead-board test and whole turns played to rest.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/random_clock.h"
#include "rules/falls.h"
#include "rules/group.h"
#include "rules/sweeps.h"
#include "rules/turn.h"

namespace {

using namespace rules;

/// A board from a picture: 49 tokens, top row first. A token is "." for an
/// empty cell or a kind digit, then b / f / x for a bomb, fire or cross, then
/// one L per lock. Cells not named otherwise stand on plain tiles.
BoardValue boardOf(const std::string& picture, int level = 2) {
    // Starts from an empty board, so cells beyond the end of a short picture stay empty.
    BoardValue board = emptyBoard(level);
    std::istringstream in(picture);
    std::string token;
    for (int i = 0; i < kCells && in >> token; ++i) {
        // Tokens run from the top left while rows count from the bottom. On the 7 by 7 board token
        // 0 lands on column 0, row 6, token 9 on column 2, row 5, and token 48 on column 6, row 0.
        const int cell = cellOf(i % kSide, kSide - 1 - i / kSide);
        if (token == ".") continue;
        board.place(cell, token[0] - '0');
        for (char ch : token.substr(1)) {
            // Flags are or-ed in, so one token can carry several specials, and letters other than
            // b, f, x and L are ignored.
            if (ch == 'b') board.special[cell] |= kBombFlag;
            if (ch == 'f') board.special[cell] |= kFireFlag;
            if (ch == 'x') board.special[cell] |= kCrossFlag;
            // Each L adds one lock, and the tile follows from the total: one lock gives tile 3,
            // two give tile 4.
            if (ch == 'L') board.locks[cell] += 1;
        }
        // A lock stands on a lock cell's counter, so it closes its column.
        if (board.locks[cell] > 0) board.tiles[cell] = 2 + board.locks[cell];
    }
    return board;
}

/// A filler without a single pair (kind (col + row) mod 3), with `cells` laid over it.
BoardValue fillerWith(const std::vector<std::pair<int, std::string>>& cells, int level = 2) {
    std::vector<std::string> tokens(kCells);
    // A step to a neighbouring cell changes the sum by one, so the kind differs from every
    // neighbour's. Only kinds 0 to 2 occur, so pieces of kind 3 or above laid over the filler can
    // link only with each other.
    for (int c = 0; c < kCells; ++c) tokens[c] = std::to_string((colOf(c) + rowOf(c)) % 3);
    // Tokens are stored by cell number, and a cell named twice keeps its last token.
    for (const auto& [c, t] : cells) tokens[c] = t;
    std::string picture;
    // Rows are written from the top down because boardOf reads them in that order.
    for (int row = kSide - 1; row >= 0; --row) {
        for (int col = 0; col < kSide; ++col) picture += tokens[cellOf(col, row)] + " ";
    }
    return boardOf(picture, level);
}

// Keeps the order of the reach, so comparing the list checks the order of the sweep as well as its
// cells.
std::vector<int> listOf(const Reach& reach) {
    return {reach.begin(), reach.end()};
}

// Bit c stands for cell c and the list comes out in rising order, so an expected list must be
// sorted the same way: row by row from the bottom, left to right.
std::vector<int> cellsOf(std::uint64_t bits) {
    std::vector<int> cells;
    for (int c = 0; c < kCells; ++c) {
        if ((bits >> c) & 1) cells.push_back(c);
    }
    return cells;
}

// The special depends on the straight runs through the tapped piece, not on the size of the group.
// The last two shapes both have five members: tapped at its corner, the first has runs of three
// both ways and gives a cross; the second, tapped at (1,1), has only the column of four, rows 1 to
// 4, and gives a bomb.
TEST(RulesGroupTest, TheShapeThroughTheTappedPieceChoosesTheSpecial) {
    const struct {
        const char* shape;
        std::vector<int> members;
        int tapped;
        int linkNum;
        int special;
    } cases[] = {
        {"a line of three", {cellOf(2, 3), cellOf(3, 3), cellOf(4, 3)}, cellOf(3, 3), 3, kNoSpecial},
        {"a line of four",
         {cellOf(1, 3), cellOf(2, 3), cellOf(3, 3), cellOf(4, 3)},
         cellOf(2, 3),
         4,
         kBombSpecial},
        {"a line of five",
         {cellOf(1, 3), cellOf(2, 3), cellOf(3, 3), cellOf(4, 3), cellOf(5, 3)},
         cellOf(3, 3),
         5,
         kFireSpecial},
        {"a plus of five",
         {cellOf(3, 2), cellOf(2, 3), cellOf(3, 3), cellOf(4, 3), cellOf(3, 4)},
         cellOf(3, 3),
         5,
         kCrossSpecial},
        {"an L of five tapped in its corner",
         {cellOf(1, 1), cellOf(1, 2), cellOf(1, 3), cellOf(2, 1), cellOf(3, 1)},
         cellOf(1, 1),
         5,
         kCrossSpecial},
        {"an L of five tapped at the end of its long arm",
         {cellOf(1, 1), cellOf(1, 2), cellOf(1, 3), cellOf(1, 4), cellOf(2, 4)},
         cellOf(1, 1),
         5,
         kBombSpecial},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        std::vector<std::pair<int, std::string>> cells;
        // Kind 3 doesn't occur in the filler, so the group is exactly the listed members.
        for (int m : c.members) cells.emplace_back(m, "3");
        const Group group = groupAt(fillerWith(cells), c.tapped);
        EXPECT_EQ(group.linkNum, c.linkNum);
        EXPECT_EQ(group.special, c.special);
    }
}

TEST(RulesGroupTest, LocksJoinAGroupButCannotStartOne) {
    // The free piece in the middle links a locked one on each side, which makes three. The same
    // group can't be started from a locked end.
    const BoardValue board = fillerWith({{cellOf(2, 0), "3L"}, {cellOf(3, 0), "3"}, {cellOf(4, 0), "3LL"}});
    EXPECT_EQ(groupAt(board, cellOf(3, 0)).linkNum, 3);
    EXPECT_EQ(groupAt(board, cellOf(2, 0)).linkNum, 0) << "a locked piece takes no tap";
    EXPECT_TRUE(hasTappableGroup(board));

    const BoardValue lockedOnly =
        fillerWith({{cellOf(2, 0), "3L"}, {cellOf(3, 0), "3L"}, {cellOf(4, 0), "3L"}});
    // The count gets its own copy, so the two checks after it look at a board it can't have
    // touched.
    BoardValue counted = lockedOnly;
    EXPECT_EQ(largestGroup(counted), 3) << "the count sees the group";
    EXPECT_FALSE(hasTappableGroup(lockedOnly)) << "but no tap can clear it: the board is dead";
    EXPECT_TRUE(tapCandidates(lockedOnly).count == 0);

    // Four in a line would earn a bomb with a plain kind, so the missing special can only come
    // from the pieces being gold.
    const BoardValue gold =
        fillerWith({{cellOf(1, 6), "5"}, {cellOf(2, 6), "5"}, {cellOf(3, 6), "5"}, {cellOf(4, 6), "5"}});
    EXPECT_EQ(groupAt(gold, cellOf(2, 6)).linkNum, 4);
    EXPECT_EQ(groupAt(gold, cellOf(2, 6)).special, kNoSpecial) << "gold never becomes special";
}

TEST(RulesSweepTest, EachSpecialReachesItsCellsInTheirOrder) {
    // In the corner only three of the eight neighbours are on the board.
    EXPECT_EQ(listOf(bombReach(cellOf(0, 0))), (std::vector<int>{cellOf(0, 1), cellOf(1, 1), cellOf(1, 0)}));
    EXPECT_EQ(listOf(bombReach(cellOf(0, 1))),
              (std::vector<int>{cellOf(0, 2), cellOf(1, 2), cellOf(0, 0), cellOf(1, 0), cellOf(1, 1)}));
    EXPECT_EQ(bombReach(cellOf(3, 3)).count, 8);
    // On the bottom edge the three cells below are missing: 8 - 3 = 5.
    EXPECT_EQ(bombReach(cellOf(3, 0)).count, 5);
    // A row and a column of seven share one cell, 7 + 7 - 1 = 13. The cross's own cell is thus
    // part of its reach, while a bomb's 8 leaves its own out.
    EXPECT_EQ(crossReach(cellOf(3, 3)).count, 13);
    const BoardValue board = fillerWith({{cellOf(0, 0), "3"}, {cellOf(6, 6), "3L"}});
    // Fire takes every piece of the given kind wherever it stands, and a lock doesn't shield it
    // from the reach.
    EXPECT_EQ(listOf(fireReach(board, 3)), (std::vector<int>{cellOf(0, 0), cellOf(6, 6)}));
}

TEST(RulesFallTest, ALockClosesItsColumn) {
    // Column 2: a locked piece on row 2.
    BoardValue board = fillerWith({{cellOf(2, 2), "1L"}});
    // The piece's own value is remembered, not its kind, so the check after the fall shows that
    // this very piece moved.
    const int above = board.piece[cellOf(2, 5)];
    // One gap is opened below the lock, on row 1, and one above it, on row 4. Only the upper one
    // may pull pieces down.
    board.clear(cellOf(2, 1));
    board.clear(cellOf(2, 4));
    const Falls falls = computeFalls(board);
    // Rows 5 and 6 stand over the gap on row 4 and drop one row each. Row 3 lies between the lock
    // and the gap, so it stays, as does row 0.
    EXPECT_EQ(falls.rows[cellOf(2, 5)], 1);
    EXPECT_EQ(falls.rows[cellOf(2, 6)], 1);
    EXPECT_EQ(falls.rows[cellOf(2, 3)], 0);
    EXPECT_EQ(falls.rows[cellOf(2, 0)], 0);
    EXPECT_EQ(falls.newInColumn[2], 1) << "the gap under the lock is neither filled nor counted";
    // Falls are worked out first, then applied, then refilled from the same result; the refill
    // uses its count of new pieces per column. After the fall the hole has moved up to row 6,
    // where the new piece goes in.
    applyFalls(board, falls);
    EXPECT_EQ(board.piece[cellOf(2, 4)], above);
    EXPECT_FALSE(board.has(cellOf(2, 6)));
    EXPECT_FALSE(board.has(cellOf(2, 1)));
    Rand48 random(1);
    EXPECT_EQ(refill(board, falls, random), 1);
    EXPECT_TRUE(board.has(cellOf(2, 6)));
    EXPECT_FALSE(board.has(cellOf(2, 1)));
}

TEST(RulesRandomTest, Rand48DrawsTheGamesOwnSequence) {
    for (long seed : {0L, 1L, 1798761602L}) {
        Rand48 mine(static_cast<std::uint64_t>(seed));
        // The game's generator is shared state, so it is seeded again for each seed to start level
        // with the local one.
        eng::rnd::srand48(seed);
        for (int i = 0; i < 100; ++i) ASSERT_EQ(mine.lrand48(), eng::rnd::lrand48()) << "seed " << seed;
    }
}

TEST(RulesDealTest, TheDealTakesTheMapsLocksAndThePresetBoards) {
    // One generator feeds all the deals in turn, so each random board depends on those dealt
    // before it. The checks therefore look only at what must hold for any draw.
    Rand48 random(7);
    const BoardValue level12 = dealLevel(12, random);
    EXPECT_EQ(level12.kind[cellOf(1, 5)], 1);
    EXPECT_EQ(level12.locks[cellOf(1, 5)], 1);
    EXPECT_EQ(level12.locks[cellOf(3, 3)], 2);
    EXPECT_EQ(level12.tiles[cellOf(3, 3)], 4);
    for (int level : {2, 3}) {
        const BoardValue board = dealLevel(level, random);
        for (int c = 0; c < kCells; ++c) EXPECT_NE(board.kind[c], kGold) << "level " << level;
    }
    const BoardValue level30 = dealLevel(30, random);
    for (int c = 0; c < kCells; ++c) {
        // Tiles from 3 up are lock cells and hold two more than their locks: tile 3 has one lock,
        // tile 4 has two, as boardOf builds them.
        if (level30.tiles[c] >= 3) {
            EXPECT_NE(level30.kind[c], kGold) << "gold never starts on a lock cell";
            EXPECT_EQ(level30.locks[c], level30.tiles[c] - 2);
        }
    }
}

// Each score is a bonus for the group plus points for its pieces. Five in a row give 20 + 5 x 4 =
// 40. The bomb case gives 6 + 2 x 4 = 14, and the eight cells of its blast add 8 magic but no
// points. The lock case gives 6 + 300 + 1000 + 3 x 4 = 1318, and only the unlocked middle piece
// leaves.
TEST(RulesTurnTest, ATurnBooksItsGroupItsSweepsAndItsLocks) {
    const struct {
        const char* name;
        BoardValue board;
        int tap;
        int score;
        int magic;
        int special;
        int locksBroken;
        std::vector<int> removed;
    } cases[] = {
        {"five plain in a row: the bonus, then four points and one magic a member",
         fillerWith({{cellOf(1, 0), "3"},
                     {cellOf(2, 0), "3"},
                     {cellOf(3, 0), "3"},
                     {cellOf(4, 0), "3"},
                     {cellOf(5, 0), "3"}}),
         cellOf(3, 0),
         20 + 20,
         5,
         kFireSpecial,
         0,
         {cellOf(1, 0), cellOf(2, 0), cellOf(3, 0), cellOf(4, 0), cellOf(5, 0)}},
        {"a bomb's blast brings magic but no score",
         fillerWith({{cellOf(3, 3), "3b"}, {cellOf(3, 4), "3"}, {cellOf(3, 5), "3"}}),
         cellOf(3, 5),
         6 + 4 * 2,
         2 + 8,
         kNoSpecial,
         0,
         {cellOf(2, 2), cellOf(3, 2), cellOf(4, 2), cellOf(2, 3), cellOf(3, 3), cellOf(4, 3), cellOf(2, 4),
          cellOf(3, 4), cellOf(4, 4), cellOf(3, 5)}},
        {"a lock breaks instead of leaving: 300 for the first of two, 1000 for the last",
         fillerWith({{cellOf(2, 0), "3LL"}, {cellOf(3, 0), "3"}, {cellOf(4, 0), "3L"}}),
         cellOf(3, 0),
         6 + 300 + 1000 + 4 * 3,
         3,
         kNoSpecial,
         2,
         {cellOf(3, 0)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The turn changes the board it is given, so it works on a copy of the case's own.
        BoardValue board = c.board;
        // Well above 10, the most magic expected here, so the cap can't decide a total.
        board.magicCap = 100;
        Rand48 random(3);
        const TurnResult r = playTurn(board, c.tap, random);
        EXPECT_TRUE(r.accepted);
        EXPECT_EQ(r.scoreGained(), c.score);
        EXPECT_EQ(r.magicAfter, c.magic);
        EXPECT_EQ(r.special, c.special);
        EXPECT_EQ(r.locksBroken, c.locksBroken);
        EXPECT_EQ(cellsOf(r.removed), c.removed);
        EXPECT_TRUE(hasTappableGroup(board)) << "a turn ends on a board a tap can clear";
    }
}

TEST(RulesTurnTest, AChainGoesOffCrossesFirstThenFiresThenBombsInWaves) {
    // A cross whose row holds another cross, a fire of kind 1 and a bomb beside a second bomb.
    BoardValue board = fillerWith({{cellOf(0, 0), "3x"},
                                   {cellOf(1, 0), "3"},
                                   {cellOf(2, 0), "3"},
                                   {cellOf(5, 0), "0x"},
                                   {cellOf(6, 3), "1f"},
                                   {cellOf(0, 3), "2b"},
                                   {cellOf(0, 5), "1b"}});
    board.magicCap = 150;
    Rand48 random(5);
    const TurnResult r = playTurn(board, cellOf(1, 0), random);
    EXPECT_EQ(r.crossesGoneOff, 2) << "the second cross goes off at once";
    // The bombs can't light the fire either: from column 0 they reach only columns 0 and 1, far
    // from (6,3).
    EXPECT_EQ(r.firesGoneOff, 0) << "(6,3) lies in neither cross's line";
    // Their blasts cover rows 2 to 4 and rows 4 to 6, so neither bomb reaches the other and both
    // owe their start to the cross.
    EXPECT_EQ(r.bombsGoneOff, 2) << "(0,3) and (0,5) stand in the first cross's column";
    // Row 0 and columns 0 and 5 but the two crosses and the bombs: 6 + 6 + 4.
    EXPECT_EQ(r.booked.crossNum, 16);
    EXPECT_GT(r.booked.bombNum, 0);
    EXPECT_EQ(r.booked.killNum, 1)
        << "the cross's sweep took the other members before the check reached them";
}

TEST(RulesTurnTest, TheTenthClearInARowStartsSuperModeAndItsFruitBlast) {
    BoardValue board = fillerWith({{cellOf(2, 3), "3"}, {cellOf(3, 3), "3"}, {cellOf(4, 3), "3"}});
    // Nine clears are already counted, so the one made here is the tenth.
    board.comboCount = 9;
    board.magicCap = 150;
    Rand48 random(9);
    const TurnResult r = playTurn(board, cellOf(3, 3), random);
    EXPECT_TRUE(r.superStarted);
    EXPECT_TRUE(board.super);
    EXPECT_EQ(r.bombsGoneOff, 3) << "each cleared fruit went off as a bomb";
    // The three blasts overlap, and a cell counts once however many reach it: three squares of
    // nine cover 15 cells, not 27.
    EXPECT_EQ(r.removedCount(), 3 * 5) << "three blasts over rows 2 to 4, columns 1 to 5";
}

TEST(RulesTurnTest, TapsThatClearNothingLeaveTheBoardAsItWas) {
    const BoardValue start = fillerWith({{cellOf(2, 3), "3"}, {cellOf(3, 3), "3"}, {cellOf(6, 6), "3L"}});
    // Three ways to clear nothing: a pair, which is one short of a group, a locked piece, and a
    // lone filler piece.
    for (int cell : {cellOf(2, 3), cellOf(6, 6), cellOf(0, 0)}) {
        BoardValue board = start;
        Rand48 random(1);
        const TurnResult r = playTurn(board, cell, random);
        EXPECT_FALSE(r.cleared()) << "cell " << cell;
        EXPECT_EQ(board.kind, start.kind);
        EXPECT_EQ(board.score, start.score);
    }
}

TEST(RulesTurnTest, ADeadBoardIsReshuffledKeepingGoldLocksAndSpecials) {
    // After the three golds go, the locked threes under them are the only group.
    BoardValue board = fillerWith({{cellOf(0, 0), "5"},
                                   {cellOf(1, 0), "5"},
                                   {cellOf(2, 0), "5"},
                                   {cellOf(0, 1), "3L"},
                                   {cellOf(1, 1), "3L"},
                                   {cellOf(2, 1), "3L"},
                                   {cellOf(4, 4), "5"},
                                   {cellOf(5, 5), "1b"}});
    Rand48 random(11);
    // The result doesn't depend on the seed up to the reshuffle. The locks on row 1 close columns
    // 0 to 2, so the golds' cells are not refilled and nothing falls. What is left is filler
    // without a pair, a lone gold and the locked threes; the bomb at (5,5) has the filler's own
    // kind 1, so it adds no pair either.
    const TurnResult r = playTurn(board, cellOf(1, 0), random);
    EXPECT_TRUE(r.reshuffled);
    EXPECT_GT(r.reshuffleDraws, 0);
    EXPECT_TRUE(hasTappableGroup(board));
    EXPECT_EQ(board.kind[cellOf(4, 4)], kGold);
    // Only the flag is checked, since a special may stay while its kind is drawn anew.
    EXPECT_EQ(board.special[cellOf(5, 5)], kBombFlag);
    for (int c : {cellOf(0, 1), cellOf(1, 1), cellOf(2, 1)}) EXPECT_EQ(board.locks[c], 1);
    for (int c : {cellOf(0, 0), cellOf(1, 0), cellOf(2, 0)}) EXPECT_FALSE(board.has(c)) << "closed columns";
}

TEST(RulesTurnTest, ABoardThatCannotGetAGroupIsLeftDeadAfterItsDraws) {
    std::vector<std::pair<int, std::string>> cells;
    // Gold and kind 0 alternate like a chessboard, with gold on the 25 cells whose column and row
    // add up to an even number. A reshuffle keeps gold in place, so each other cell has nothing
    // but gold beside it, and plain kinds can't form a group whatever is drawn.
    for (int c = 0; c < kCells; ++c) cells.emplace_back(c, (colOf(c) + rowOf(c)) % 2 == 0 ? "5" : "0");
    BoardValue board = fillerWith(cells);
    Rand48 random(2);
    // Zero reports that no group came out. That the call returns at all shows the number of
    // attempts is bounded.
    EXPECT_EQ(reshuffle(board, random), 0);
}

}  // namespace
