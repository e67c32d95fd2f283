// The lessons of the first levels: pictures and marked cells, refused and
// swallowed taps, the frozen clock, flags saved the moment a lesson ends, and
// the built-in player finding its way through the first one.

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ending_fixture.h"

namespace {

class TutorialTest : public EndingTest {
  protected:
    /// The piece objects on every cell, to tell an untouched board from a changed one.
    std::array<const ZQ_Sp*, 49> snapshot() {
        std::array<const ZQ_Sp*, 49> pieces{};
        for (int cell = 0; cell < ZQ_Game::kCells; ++cell) pieces[cell] = game().pieceAt(cell);
        return pieces;
    }

    /// Taps `cell` and waits for the board to rest again.
    void tapAndSettle(int cell) {
        session().tapCell(cell);
        ASSERT_TRUE(game().isChecking()) << "the tap on " << cell << " cleared nothing";
        ASSERT_TRUE(stepUntil([this] { return game().isAtRest(); }));
    }

    /// First cell outside `accepted` whose piece a tap can take (free of locks).
    int freeCellOutside(const std::vector<int>& accepted) {
        for (int cell = 0; cell < ZQ_Game::kCells; ++cell) {
            const ZQ_Sp* piece = game().pieceAt(cell);
            if (piece == nullptr || piece->lockLevel > 0) continue;
            if (std::find(accepted.begin(), accepted.end(), cell) == accepted.end()) return cell;
        }
        return -1;
    }
};

TEST_F(TutorialTest, LevelOneTeachesStepByStepWithTheClockStopped) {
    startLevel(1);
    EXPECT_EQ(frameOf(ZQ_Game::kTeachPictureTag), "teach10.png");
    EXPECT_EQ(frameOf(ZQ_Game::kTeachFrameTag), "teach_k10.png");
    EXPECT_FLOAT_EQ(game().getChildByTag(ZQ_Game::kTeachFrameTag)->scaleX(), 1.05f);
    EXPECT_EQ(game().teachStep(), 0);

    // Outside cells 4-6 a tap does nothing at all.
    auto before = snapshot();
    session().tapCell(10);
    session().advanceSteps(20);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(game().teachStep(), 0);
    EXPECT_EQ(played("sound/wu_xiao.mp3"), 0);

    tapAndSettle(5);
    EXPECT_EQ(frameOf(ZQ_Game::kTeachPictureTag), "teach11.png");
    EXPECT_EQ(frameOf(ZQ_Game::kTeachFrameTag), "teach_k20.png");

    // The marked column is a line of four: it leaves a bomb, and the pieces
    // dropping in keep the column's kind so the bomb can be set off next.
    tapAndSettle(23);
    EXPECT_EQ(frameOf(ZQ_Game::kTeachPictureTag), "teach12.png");
    ASSERT_NE(game().pieceAt(23), nullptr);
    EXPECT_TRUE(game().pieceAt(23)->isBomb);
    for (int cell : {30, 37, 44}) EXPECT_EQ(game().pieceAt(cell)->kind, 2) << cell;

    const int bombsBefore = profile().do_bomb_num();
    tapAndSettle(30);
    EXPECT_EQ(profile().do_bomb_num(), bombsBefore + 1);
    EXPECT_EQ(frameOf(ZQ_Game::kTeachPictureTag), "teach13.png");
    EXPECT_EQ(game().getChildByTag(ZQ_Game::kTeachFrameTag), nullptr);
    EXPECT_EQ(game().timeLeft(), 30);
    EXPECT_FALSE(profile().t0_c());

    // The closing card swallows the tap that ends the lesson.
    before = snapshot();
    session().tapCell(5);
    EXPECT_FALSE(game().isChecking());
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(game().getChildByTag(ZQ_Game::kTeachPictureTag), nullptr);
    EXPECT_TRUE(profile().t0_c());
    EXPECT_TRUE(savedBool("t0_c"));
    // The clock counted its steps all along: the first second passes at the next step.
    session().advanceSteps(1);
    EXPECT_EQ(game().timeLeft(), 29);
}

TEST_F(TutorialTest, NoPraiseIsDrawnOverALessonsPanel) {
    startLevel(1);
    const auto praiseShowing = [this] {
        for (const eng::Sprite* banner : game().hud().oooBanner)
            if (banner != nullptr && banner->isVisible()) return true;
        return false;
    };
    // The marked line of three, then the column of four that leaves a bomb, then the bomb.
    for (const int cell : {5, 23, 30}) {
        session().tapCell(cell);
        for (int step = 0; step < 60; ++step) {
            session().advanceSteps(1);
            if (game().getChildByTag(ZQ_Game::kTeachPictureTag) != nullptr) {
                EXPECT_FALSE(praiseShowing()) << "after the tap on " << cell << ", step " << step;
            }
        }
    }
}

TEST_F(TutorialTest, ReplayingBeforeTheLessonEndsShowsItFromTheStart) {
    startLevel(1);
    tapAndSettle(5);
    ASSERT_EQ(frameOf(ZQ_Game::kTeachPictureTag), "teach11.png");
    ASSERT_TRUE(session().pressButton(ZQ_Game::kPauseButtonTag));
    ASSERT_TRUE(touchButton(game().getChildByTag(ZQ_Game::kPausePanelTag), "ui_cwbg.png"));
    session().finishTransition();
    ASSERT_TRUE(stepUntil([this] { return game().isAtRest(); }));
    EXPECT_EQ(game().teachStep(), 0);
    EXPECT_EQ(frameOf(ZQ_Game::kTeachPictureTag), "teach10.png");
}

struct MarkedLesson {
    int level;
    std::vector<int> cells;
    const char* picture;
    const char* frame;
    const char* key;
};

void PrintTo(const MarkedLesson& m, std::ostream* out) {
    *out << "level " << m.level << "'s lesson (" << m.key << ")";
}

class MarkedLessonTest : public TutorialTest, public ::testing::WithParamInterface<MarkedLesson> {};

TEST_P(MarkedLessonTest, OnlyTheMarkedGroupIsTakenAndEndsTheLesson) {
    const MarkedLesson& lesson = GetParam();
    startLevel(lesson.level);
    EXPECT_EQ(frameOf(ZQ_Game::kTeachPictureTag), lesson.picture);
    EXPECT_EQ(frameOf(ZQ_Game::kTeachFrameTag), lesson.frame);
    EXPECT_FLOAT_EQ(game().getChildByTag(ZQ_Game::kTeachFrameTag)->scaleY(), 1.2f);
    const int startTime = game().timeLeft();

    const int outside = freeCellOutside(lesson.cells);
    ASSERT_GE(outside, 0);
    session().tapCell(outside);
    EXPECT_FALSE(game().isChecking());
    EXPECT_EQ(game().teachStep(), 1);
    session().advanceSteps(60);
    EXPECT_EQ(game().timeLeft(), startTime);

    session().tapCell(lesson.cells.front());
    EXPECT_TRUE(game().isChecking());
    EXPECT_EQ(game().teachStep(), 2);
    EXPECT_TRUE(savedBool(lesson.key));
    EXPECT_EQ(game().getChildByTag(ZQ_Game::kTeachPictureTag), nullptr);
    EXPECT_EQ(game().getChildByTag(ZQ_Game::kTeachFrameTag), nullptr);
    session().advanceSteps(1);
    EXPECT_EQ(game().timeLeft(), startTime - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, MarkedLessonTest,
    ::testing::Values(MarkedLesson{4, {5, 6, 12, 13, 19, 20}, "teach25.png", "teach_k50.png", "t4_c"},
                      MarkedLesson{7, {17, 24, 31}, "teach20.png", "teach_k30.png", "t7_c"},
                      MarkedLesson{12, {17, 24, 31}, "teach21.png", "teach_k30.png", "t12_c"}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(TutorialTest, LevelNineIsEndedByTheFirstTapOnAnyPiece) {
    startLevel(9);
    EXPECT_EQ(frameOf(ZQ_Game::kTeachPictureTag), "teach22.png");
    EXPECT_EQ(game().getChildByTag(ZQ_Game::kTeachFrameTag), nullptr);
    int cell = 0;
    while (cell < ZQ_Game::kCells && game().groupAt(cell).linkNum < 3) ++cell;
    ASSERT_LT(cell, ZQ_Game::kCells);

    session().tapCell(cell);
    EXPECT_TRUE(game().isChecking());
    EXPECT_TRUE(savedBool("t9_c"));
    EXPECT_EQ(game().getChildByTag(ZQ_Game::kTeachPictureTag), nullptr);
}

TEST_F(TutorialTest, FinishedLessonShowsNothingAndTheClockRunsFromTheStart) {
    profile().set(profile().t4_c(), true);
    startLevel(4);
    EXPECT_EQ(game().getChildByTag(ZQ_Game::kTeachPictureTag), nullptr);
    EXPECT_EQ(game().tutorialCellHint(), -1);
    session().advanceSteps(ZQ_Game::kStepsPerSecond);
    EXPECT_EQ(game().timeLeft(), 39);

    // Taps outside the lesson's gold block are taken too.
    const std::vector<int> block{5, 6, 12, 13, 19, 20};
    int cell = 0;
    while (cell < ZQ_Game::kCells &&
           (std::find(block.begin(), block.end(), cell) != block.end() || game().groupAt(cell).linkNum < 3)) {
        ++cell;
    }
    ASSERT_LT(cell, ZQ_Game::kCells);
    session().tapCell(cell);
    EXPECT_TRUE(game().isChecking());
}

TEST_F(TutorialTest, BuiltInPlayerGetsThroughTheFirstLessonAndReportsTheResult) {
    const char* program = std::getenv("ORCHARD_BIN");
    if (program == nullptr) GTEST_SKIP() << "ORCHARD_BIN is not set (run through ctest)";
    const std::filesystem::path saves = saveFolder() / "autoplay";
    std::filesystem::create_directories(saves);
    const std::string command = std::string("'") + program +
                                "' --headless --autoplay --level 1 --seed 1 --save-dir '" + saves.string() +
                                "' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    const int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_NE(output.find(R"({"level":1,"seed":1,)"), std::string::npos) << output;

    // The lesson's flag was saved by the player's own taps.
    harness::SessionOptions again;
    again.saveDir = saves;
    restart(again);
    EXPECT_TRUE(profile().t0_c());
}

}  // namespace
