// The searching player: it looks ahead over rules-only turns on draws of its
// own, so its runs are plays like any other — the same seed gives the same
// play, and a record of one replays to its score without the search — and it
// taps where the look-ahead scores best.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "harness/autoplay.h"
#include "harness/player.h"
#include "harness/player_run.h"
#include "harness/replay_play.h"
#include "harness/searching_player.h"
#include "rules/board_value.h"

namespace {

/// A board of `level` on which no two neighbours share a kind: nothing can be cleared.
rules::BoardValue boardWithoutGroups(int level) {
    rules::BoardValue board = rules::emptyBoard(level);
    for (int cell = 0; cell < rules::kCells; ++cell)
        board.place(cell, (rules::colOf(cell) + 2 * rules::rowOf(cell)) % 4);
    return board;
}

harness::PlayClock plentyOfTime() {
    harness::PlayClock clock;
    clock.stepsLeft = 60 * 28;
    return clock;
}

double medianScore(const std::string& player, int level, long firstSeed, int runs) {
    std::vector<int> scores;
    for (long seed = firstSeed; seed < firstSeed + runs; ++seed) {
        const auto made = harness::makePlayer(player, seed);
        harness::PlayerRunSetup setup;
        setup.level = level;
        setup.seed = seed;
        const harness::PlayerRunOutcome outcome = harness::playLevel(*made, setup);
        EXPECT_TRUE(outcome.error.empty()) << outcome.error;
        scores.push_back(outcome.result.score);
    }
    std::sort(scores.begin(), scores.end());
    return scores[scores.size() / 2];
}

}  // namespace

TEST(SearchingPlayerTest, ATurnLastsAsLongAsWhatWentOffInIt) {
    struct Case {
        int linkNum;
        int special;
        int crosses, fires, bombs;
        int steps;
    };
    const Case cases[] = {
        {3, rules::kNoSpecial, 0, 0, 0, 16},  {5, rules::kBombSpecial, 0, 0, 0, 20},
        {3, rules::kNoSpecial, 0, 0, 1, 24},  {4, rules::kBombSpecial, 1, 1, 3, 28},
        {3, rules::kNoSpecial, 0, 0, 16, 26}, {6, rules::kFireSpecial, 10, 10, 40, 32},
    };
    for (const Case& c : cases) {
        rules::TurnResult turn;
        turn.linkNum = c.linkNum;
        turn.special = c.special;
        turn.crossesGoneOff = c.crosses;
        turn.firesGoneOff = c.fires;
        turn.bombsGoneOff = c.bombs;
        EXPECT_EQ(harness::turnSteps(turn), c.steps) << c.linkNum << " " << c.special << " " << c.bombs;
    }
}

TEST(SearchingPlayerTest, ItTapsTheGroupThatScoresMostAndNothingWhereNothingClears) {
    harness::SearchingPlayer player(1);
    rules::BoardValue board = boardWithoutGroups(2);
    EXPECT_EQ(player.choose(board, plentyOfTime()), -1);

    // Three gold pieces at the bottom left, a row of seven at the top.
    for (const int cell : {0, 1, 2}) board.place(cell, rules::kGold);
    for (int col = 0; col < rules::kSide; ++col) board.place(rules::cellOf(col, 6), rules::kGold);
    for (const long steps : {60L * 28, 10L}) {
        harness::PlayClock clock = plentyOfTime();
        clock.stepsLeft = steps;
        const int cell = player.choose(board, clock);
        EXPECT_EQ(rules::rowOf(cell), 6) << "cell " << cell << " with " << steps << " steps left";
    }

    // A locked piece cannot be tapped: the row of seven is locked but for one piece, which is the tap.
    for (int col = 0; col < rules::kSide; ++col)
        board.locks[static_cast<std::size_t>(rules::cellOf(col, 6))] = 1;
    board.locks[static_cast<std::size_t>(rules::cellOf(4, 6))] = 0;
    EXPECT_EQ(player.choose(board, plentyOfTime()), rules::cellOf(4, 6));
}

TEST(SearchingPlayerTest, ItsRunIsAPlayThatTheSameSeedRepeatsAndItsRecordReplays) {
    const std::filesystem::path record =
        std::filesystem::temp_directory_path() / ("orchard-search-" + std::to_string(::getpid()) + ".json");
    harness::AutoplayOptions options;
    options.level = 3;
    options.seed = 2;
    options.player = "search";
    options.tutorialDone = true;
    options.recordFile = record;
    testing::internal::CaptureStdout();
    ASSERT_EQ(harness::runAutoplay(options), 0);
    options.recordFile.clear();
    ASSERT_EQ(harness::runAutoplay(options), 0);
    std::istringstream lines(testing::internal::GetCapturedStdout());
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_EQ(first, second);

    // The replay plays the recorded touches alone: the search drew nothing the game draws.
    const harness::RecordReading reading = harness::loadRecord(record);
    std::filesystem::remove(record);
    ASSERT_TRUE(reading.record.has_value()) << reading.error;
    const harness::ReplayOutcome replayed = harness::replay(*reading.record);
    ASSERT_TRUE(replayed.result.has_value()) << replayed.error;
    EXPECT_EQ(harness::resultLine(*replayed.result), first);
}

TEST(SearchingPlayerTest, ItScoresMoreThanTheBuiltInPlayerOnALongLevel) {
    // Level 26: 90 seconds, locks and tiles; the same three seeds for both.
    EXPECT_GT(medianScore("search", 26, 1, 3), medianScore("builtin", 26, 1, 3));
}
