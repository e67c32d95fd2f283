// Tapping: the gates, small groups that only flash, the group search and how
// the group's size and its counts through the tapped piece choose the bonus
// and the special piece it leaves.

#include <algorithm>
#include <vector>

#include "board_fixture.h"

namespace {

int countLogged(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

}  // namespace

TEST_F(BoardTest, ASinglePieceFlashesOnceAndTheNextTapIsTakenAtOnce) {
    startLevel(2);
    arrange();
    const int sounds = session().hostCallCount("playEffect");
    tap(3, 3);
    ZQ_Sp* piece = at(3, 3);
    EXPECT_EQ(game().groupSize(), 1);
    EXPECT_EQ(session().hostCallCount("playEffect"), sounds + 1);
    EXPECT_FLOAT_EQ(piece->scale(), 1.2f);
    EXPECT_EQ(piece->color(), (eng::Color3{255, 255, 0}));
    EXPECT_NE(game().phase(), ZQ_Board::Phase::Flash);
    tap(4, 4);
    EXPECT_EQ(countLogged(session().logLines(), "touch link_num = 1"), 2);
    session().advanceSeconds(0.35);
    EXPECT_FLOAT_EQ(piece->scale(), 1.0f);
    EXPECT_EQ(piece->color(), eng::kWhite);
}

TEST_F(BoardTest, APairFlashesTwiceAndBlocksTapsForAMoment) {
    startLevel(2);
    arrange({{cell(3, 3), "3"}, {cell(4, 3), "3"}});
    const int sounds = session().hostCallCount("playEffect");
    tap(3, 3);
    EXPECT_EQ(game().groupSize(), 2);
    EXPECT_EQ(session().hostCallCount("playEffect"), sounds + 2);
    EXPECT_EQ(profile().levelScore, 0);
    EXPECT_EQ(game().phase(), ZQ_Board::Phase::Flash);
    tap(0, 0);
    EXPECT_EQ(countLogged(session().logLines(), "touch link_num = 1"), 0)
        << "a tap during the flash is swallowed";
    session().advanceSeconds(0.32);
    EXPECT_NE(game().phase(), ZQ_Board::Phase::Flash);
    EXPECT_EQ(at(3, 3)->kind, 3) << "a pair stays on the board";
}

TEST_F(BoardTest, LockedPiecesGapsAndBusyBoardsRefuseTaps) {
    startLevel(2);
    arrange({{cell(3, 3), "3L"}, {cell(4, 3), "3"}, {cell(5, 3), "3"}});
    tap(3, 3);
    EXPECT_FALSE(session().logged("touch link_num = 3")) << "a locked piece cannot be tapped";
    tap(5, 3);
    EXPECT_EQ(game().groupSize(), 3) << "a locked piece still belongs to a group";
    tap(0, 0);
    EXPECT_EQ(countLogged(session().logLines(), "touch link_num = 1"), 0) << "the board is busy";
}

// One group laid over the pieceless filler, tapped at one of its cells.
struct Shape {
    const char* name;
    std::vector<std::pair<int, int>> cells;  // (col, row); the first is tapped
    int kind;
    int linkNum;
    int bonus;
    int special;  // 0 none, 1 bomb, 2 fire, 3 cross
};

void PrintTo(const Shape& s, std::ostream* out) {
    *out << s.name << ": " << s.cells.size() << " pieces of kind " << s.kind << ", special " << s.special;
}

class ShapeTest : public BoardTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(ShapeTest, TheGroupsSizeAndCountsChooseBonusAndSpecial) {
    const Shape& shape = GetParam();
    startLevel(5);
    std::map<int, std::string> cells;
    for (auto [col, row] : shape.cells) cells[cell(col, row)] = std::to_string(shape.kind);
    arrange(cells);
    const int tapped = cell(shape.cells.front().first, shape.cells.front().second);

    // The built-in player reads the same rule that the tap then applies.
    const ZQ_Game::GroupReading reading = game().groupAt(tapped);
    EXPECT_EQ(reading.linkNum, shape.linkNum);
    EXPECT_EQ(reading.specialToMake, shape.special);

    session().tapCell(tapped);
    EXPECT_EQ(game().groupSize(), shape.linkNum);
    EXPECT_EQ(game().groupSpecial(), shape.special);
    EXPECT_EQ(profile().levelScore, shape.bonus);

    ASSERT_TRUE(stepUntilRest());
    int bombs = 0, fires = 0, crosses = 0;
    for (int i = 0; i < 49; ++i) {
        const ZQ_Sp* piece = game().pieceAt(i);
        ASSERT_NE(piece, nullptr);
        bombs += piece->isBomb;
        fires += piece->isFire;
        crosses += piece->isCross;
    }
    EXPECT_EQ(bombs, shape.special == 1 ? 1 : 0);
    EXPECT_EQ(fires, shape.special == 2 ? 1 : 0);
    EXPECT_EQ(crosses, shape.special == 3 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    ::testing::Values(
        Shape{"ThreeInARow", {{2, 0}, {3, 0}, {4, 0}}, 3, 3, 6, 0},
        Shape{"LineOfFourIsABomb", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 3, 4, 10, 1},
        Shape{"LineOfFiveIsAFire", {{3, 2}, {3, 0}, {3, 1}, {3, 3}, {3, 4}}, 3, 5, 20, 2},
        Shape{"LineOfSixIsAFire", {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}}, 3, 6, 50, 2},
        Shape{"TOfFiveIsACross", {{3, 4}, {2, 4}, {4, 4}, {3, 3}, {3, 2}}, 3, 5, 20, 3},
        Shape{"LOfFiveAtItsCornerIsACross", {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {1, 3}}, 3, 5, 20, 3},
        Shape{"PlusOfFiveIsACross", {{3, 3}, {2, 3}, {4, 3}, {3, 2}, {3, 4}}, 3, 5, 20, 3},
        // Four in the tapped column and one beside its far end: colCount 4, rowCount 1.
        Shape{"LTappedAtTheEndOfItsLongArmIsABomb", {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {3, 3}}, 3, 5, 20, 1},
        // Members count along the tapped row and column even where they do not
        // touch the tapped piece: a hook whose far side returns to the tapped row.
        Shape{"CountsIncludeMembersThatDoNotTouchTheTap",
              {{0, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {2, 2}},
              3,
              9,
              100,
              3},
        // A spiral needs every turn of the search, back turns included.
        Shape{"ASpiralIsFoundWhole",
              {{3, 3},
               {4, 3},
               {4, 2},
               {3, 2},
               {2, 2},
               {2, 3},
               {2, 4},
               {3, 4},
               {4, 4},
               {5, 4},
               {5, 3},
               {5, 2},
               {5, 1}},
              3,
              13,
              100,
              3},
        Shape{"GoldGroupsLeaveNoSpecial", {{0, 5}, {1, 5}, {2, 5}, {3, 5}}, 5, 4, 10, 0}),
    [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

// The idle hint pulses a group once the board has idled a hundred steps after
// a clear; the next tap, whatever it finds, stops every pulse and brings the
// pieces back to their size.
TEST_F(BoardTest, TheNextTapStopsTheIdleHintsPulses) {
    startLevel(2);
    arrange({{cell(0, 6), "3"},
             {cell(1, 6), "3"},
             {cell(2, 6), "3"},
             {cell(4, 0), "3"},
             {cell(5, 0), "3"},
             {cell(6, 0), "3"}});
    const auto pulsing = [this] {
        int n = 0;
        for (int c = 0; c < 49; ++c) {
            const ZQ_Sp* piece = game().pieceAt(c);
            n += piece != nullptr && piece->getActionByTag(ZQ_Sp::kHintTag) != nullptr;
        }
        return n;
    };
    tap(0, 6);  // a clear arms the hint
    ASSERT_TRUE(stepUntilRest());
    for (int i = 0; i < 400 && pulsing() == 0; ++i) session().advanceSteps(1);
    ASSERT_GE(pulsing(), 3) << "no hint after the idle steps";

    tap(3, 3);  // a lone piece: it only flashes
    EXPECT_EQ(game().groupSize(), 1);
    EXPECT_EQ(pulsing(), 0);
    for (int c = 0; c < 49; ++c) {
        if (c == cell(3, 3)) continue;
        if (const ZQ_Sp* piece = game().pieceAt(c)) {
            EXPECT_FLOAT_EQ(piece->scale(), 1.0f) << "cell " << c;
        }
    }
}
