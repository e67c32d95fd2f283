// The balance report: real plays of each level summed up into a page with
// plots. The same runs write the same bytes however many workers played
// them, the runs are the plays the built-in player gives on its own, each
// kept best run replays to its score, and the figures add up as they say.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "harness/autoplay.h"
#include "harness/balance_page.h"
#include "harness/balance_report.h"
#include "harness/balance_summary.h"
#include "harness/replay_play.h"
#include "harness/svg_plot.h"

namespace {

// Reads in binary mode so that comparisons are byte for byte. A file that cannot be opened gives
// an empty string, so a caller comparing two files must also check that one is not empty, or two
// absent files would pass as equal.
std::string contentsOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Splits on newlines and then on tabs. Empty cells inside a line are kept, but an empty cell after
// the last tab is dropped and a blank line gives a row without cells, so callers indexing a column
// rely on the line being filled that far.
std::vector<std::vector<std::string>> tsvRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::istringstream fields(line);
        for (std::string cell; std::getline(fields, cell, '\t');) cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

// Gives each test a scratch folder in the system's temporary directory. The process id in its name
// keeps test processes running at the same time out of each other's files.
class BalanceReportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("orchard-balance-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        // With an error code passed in, a failed removal does not throw, so cleaning up cannot
        // fail a test that has passed.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    // Only joins the name to the folder and creates nothing, which is what lets the refusal test
    // check that no output folder appeared.
    [[nodiscard]] std::filesystem::path dir(const std::string& name) const { return folder_ / name; }

    // Runs the report inside the test process and returns its exit code. Both strings are
    // overwritten, so one pair can serve several reports in a row.
    static int report(const harness::BalanceOptions& options, std::string& out, std::string& err) {
        std::ostringstream o, e;
        const int code = harness::runBalanceReport(options, o, e);
        out = o.str();
        err = e.str();
        return code;
    }

  private:
    std::filesystem::path folder_;
};

// Builds a run by hand, without playing, for the summary and page tests. Level and seed go into
// both the run and its result, and a run counts as won as soon as it has a star.
harness::BalanceRun runOf(int player, int level, long seed, int score, int stars, int leftAtOne) {
    harness::BalanceRun run;
    run.player = player;
    run.level = level;
    run.seed = seed;
    run.result.level = level;
    run.result.seed = seed;
    run.result.score = score;
    run.result.stars = stars;
    run.result.won = stars > 0;
    run.tally.taps = 10;
    run.tally.bombsMade = 2;
    // Odd seeds get one reshuffle and even seeds none, so seeds 1 to 4 average 0.5.
    run.tally.reshuffles = static_cast<int>(seed % 2);
    // Here -1 means the score was never reached. Only the one-star time can be set; the other two
    // stay at -1 even for a run given three stars.
    run.tally.timeLeftAtThreshold = {leftAtOne, -1, -1};
    return run;
}

}  // namespace

TEST_F(BalanceReportTest, TheSameRunsWriteTheSameBytesWhateverTheWorkers) {
    harness::BalanceOptions options;
    options.levels = {3, 12};
    options.runs = 2;
    options.firstSeed = 4;
    std::string out, err;
    options.outDir = dir("one");
    options.workers = 1;
    ASSERT_EQ(report(options, out, err), 0) << err;
    // Two players, two levels and two runs of each make the 8 runs. The players are left at their
    // default, which the record names below show to be builtin and search.
    EXPECT_NE(out.find("8 runs of 2 levels by 2 players in 1 worker"), std::string::npos) << out;
    options.outDir = dir("three");
    options.workers = 3;
    ASSERT_EQ(report(options, out, err), 0) << err;

    for (const char* file :
         {"index.html", "runs.tsv", "records/builtin-level-03.json", "records/builtin-level-12.json",
          "records/search-level-03.json", "records/search-level-12.json"}) {
        const std::string one = contentsOf(dir("one") / file);
        // Without this check, a file absent from both folders would compare as equal.
        EXPECT_FALSE(one.empty()) << file;
        EXPECT_EQ(one, contentsOf(dir("three") / file)) << file;
    }

    // The searching player's best run of level 12 replays, without the search, to its best score.
    int best = -1;
    for (const auto& row : tsvRows(contentsOf(dir("one") / "runs.tsv"))) {
        // The player is compared first, so the heading row drops out before its score cell could
        // reach stoi, which would throw on a word.
        if (row[0] == "search" && row[1] == "12") best = std::max(best, std::stoi(row[3]));
    }
    const harness::RecordReading record = harness::loadRecord(dir("one") / "records/search-level-12.json");
    ASSERT_TRUE(record.record.has_value()) << record.error;
    const harness::ReplayOutcome replayed = harness::replay(*record.record);
    ASSERT_TRUE(replayed.result.has_value()) << replayed.error;
    EXPECT_EQ(replayed.result->score, best);
}

TEST_F(BalanceReportTest, ItsRunsAreTheBuiltInPlayersOwnPlaysAndTheBestOneReplays) {
    harness::BalanceOptions options;
    options.levels = {5};
    options.runs = 4;
    options.firstSeed = 20;
    // With one player and one level, the table holds a heading and four runs, hence the five rows
    // expected below.
    options.players = {"builtin"};
    options.outDir = dir("report");
    options.workers = 2;
    std::string out, err;
    ASSERT_EQ(report(options, out, err), 0) << err;

    // Level, first seed and number of runs must match the report's options, since the rows are
    // compared with these plays one by one.
    harness::AutoplayOptions autoplay;
    autoplay.level = 5;
    autoplay.seed = 20;
    autoplay.runs = 4;
    autoplay.tutorialDone = true;
    // The player prints its results to standard output instead of a stream passed in, so the
    // output has to be captured around the call.
    testing::internal::CaptureStdout();
    ASSERT_EQ(harness::runAutoplay(autoplay), 0);
    std::istringstream lines(testing::internal::GetCapturedStdout());

    const auto rows = tsvRows(contentsOf(dir("report") / "runs.tsv"));
    ASSERT_EQ(rows.size(), 5u);
    // Checks two headings, because the code below finds its cells by column number alone.
    EXPECT_EQ(rows[0][0], "player");
    EXPECT_EQ(rows[0][3], "score");
    int best = -1;
    // Row r is paired with the next printed line, so the report must keep the runs in seed order
    // although two workers shared them.
    for (std::size_t r = 1; r < rows.size(); ++r) {
        std::string line;
        std::getline(lines, line);
        // Matches only when seed, score and stars stand side by side in this order. The three
        // captures line up with columns 2, 3 and 4.
        const std::regex scoreOf(R"("seed":(\d+),"score":(\d+),"stars":(\d))");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(line, m, scoreOf)) << line;
        EXPECT_EQ(rows[r][2], m[1].str());
        EXPECT_EQ(rows[r][3], m[2].str()) << "seed " << rows[r][2];
        EXPECT_EQ(rows[r][4], m[3].str()) << "seed " << rows[r][2];
        best = std::max(best, std::stoi(rows[r][3]));
        // A run that won passed the one-star score with time on the clock to spare, or at its end.
        if (rows[r][5] == "1") {
            // A score that was never reached would be written as -1, so zero or more shows that a
            // won run did pass the one-star score.
            EXPECT_GE(std::stoi(rows[r][14]), 0);
        }
        EXPECT_GT(std::stoi(rows[r][7]), 10) << "taps";
    }

    const harness::RecordReading record =
        harness::loadRecord(dir("report") / "records/builtin-level-05.json");
    ASSERT_TRUE(record.record.has_value()) << record.error;
    const harness::ReplayOutcome replayed = harness::replay(*record.record);
    ASSERT_TRUE(replayed.result.has_value()) << replayed.error;
    // The record must belong to the best of the four runs; a record of any lower-scoring run would
    // replay without error and still fail here.
    EXPECT_EQ(replayed.result->score, best);
}

// A refusal has four marks: exit code 2, a message on the error stream, nothing on the output
// stream, and no output folder. The last shows that options are checked before anything is
// written.
TEST_F(BalanceReportTest, OptionsThatMakeNoReportAreRefused) {
    struct Case {
        std::vector<std::string> players;
        std::vector<int> levels;
        int runs;
        std::string message;
    };
    const Case cases[] = {
        {{"nobody"}, {1}, 1, "there is no player 'nobody'"},
        {{"builtin"}, {31}, 1, "nothing to play"},
        {{"builtin"}, {0}, 1, "nothing to play"},
        {{"builtin"}, {1}, 0, "nothing to play"},
    };
    for (const Case& c : cases) {
        // Options are built anew for each case, so only the values in its row differ from the
        // defaults.
        harness::BalanceOptions options;
        options.players = c.players;
        options.levels = c.levels;
        options.runs = c.runs;
        options.outDir = dir("refused");
        std::string out, err;
        EXPECT_EQ(report(options, out, err), 2) << c.message;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_TRUE(out.empty());
        EXPECT_FALSE(std::filesystem::exists(dir("refused"))) << c.message;
    }
}

TEST(BalanceSummaryTest, MediansSharesAndTheBestRunAddUp) {
    EXPECT_EQ(harness::medianOf({}), 0.0);
    EXPECT_EQ(harness::medianOf({7}), 7.0);
    EXPECT_EQ(harness::medianOf({1, 2, 10}), 2.0);
    // With an even count the median is the mean of the two middle values, here 2 and 3. An empty
    // list gives 0 instead of failing.
    EXPECT_EQ(harness::medianOf({1, 2, 3, 10}), 2.5);

    // Level 3 asks 600, 700 and 800.
    const std::vector<harness::BalanceRun> runs = {runOf(0, 3, 1, 500, 0, -1),  runOf(0, 3, 2, 900, 3, 20),
                                                   runOf(0, 3, 3, 650, 1, 4),   runOf(0, 3, 4, 900, 3, 30),
                                                   runOf(1, 3, 1, 1000, 3, 35), runOf(0, 2, 1, 100, 0, -1)};
    const auto summaries = harness::summarise(runs);
    // The six runs fall into three groups by player and level: player 0 on level 2, player 0 on
    // level 3, and player 1 on level 3. The second group, with four runs, is the one examined.
    ASSERT_EQ(summaries.size(), 3u);
    EXPECT_EQ(summaries[0].level, 2) << "by player, then level";
    const harness::LevelSummary& s = summaries[1];
    EXPECT_EQ(s.player, 0);
    EXPECT_EQ(s.level, 3);
    EXPECT_EQ(s.seconds, 40);
    EXPECT_EQ(s.thresholds, (std::array<int, 3>{600, 700, 800}));
    EXPECT_EQ(s.scores, (std::vector<int>{500, 650, 900, 900}));
    // The middle scores are 650 and 900, so the median is 775; the mean is 2950 / 4 = 737.5.
    EXPECT_EQ(s.medianScore, 775.0);
    EXPECT_EQ(s.meanScore, 737.5);
    EXPECT_EQ(s.bestScore, 900);
    // Seeds 2 and 4 both scored 900.
    EXPECT_EQ(s.bestSeed, 2) << "the lowest seed of equal best runs";
    // The index is the number of stars: one run with none, one with a single star, none with two,
    // and two with three.
    EXPECT_EQ(s.starRuns, (std::array<int, 4>{1, 1, 0, 2}));
    EXPECT_EQ(s.wonRuns, 3);
    EXPECT_EQ(s.reachedRuns[0], 3);
    // The times are 20, 4 and 30, with median 20. Counting the -1 of the losing run would pull it
    // down to 12.
    EXPECT_EQ(s.medianTimeLeftAt[0], 20.0) << "runs that never reached it do not count";
    EXPECT_EQ(s.reachedRuns[2], 0);
    EXPECT_EQ(s.taps, 10.0);
    EXPECT_EQ(s.specials, 2.0);
    EXPECT_EQ(s.reshuffles, 0.5);
    EXPECT_EQ(summaries[2].player, 1);
}

TEST(BalancePageTest, TheLevelsNoRunWonAreNamedFirstAndEveryLevelHasItsPlot) {
    // Levels 9 and 10 play alike for both players, seed by seed; level 11 has the same scores in another
    // order.
    const std::vector<harness::BalanceRun> runs = {
        runOf(0, 3, 1, 500, 0, -1),  runOf(1, 3, 1, 900, 3, 12),  runOf(0, 4, 1, 100, 0, -1),
        runOf(1, 4, 1, 120, 0, -1),  runOf(0, 9, 1, 200, 0, -1),  runOf(0, 9, 2, 300, 0, -1),
        runOf(1, 9, 1, 210, 0, -1),  runOf(1, 9, 2, 220, 0, -1),  runOf(0, 10, 2, 300, 0, -1),
        runOf(0, 10, 1, 200, 0, -1), runOf(1, 10, 1, 210, 0, -1), runOf(1, 10, 2, 220, 0, -1),
        runOf(0, 11, 1, 300, 0, -1), runOf(0, 11, 2, 200, 0, -1), runOf(1, 11, 1, 210, 0, -1),
        runOf(1, 11, 2, 220, 0, -1)};
    harness::BalancePageInput input;
    input.players = {"first", "second <b>"};
    input.playerNotes = {"plays one way", "plays another"};
    input.runsPerLevel = 2;
    input.summaries = harness::summarise(runs);
    // Level 3 is absent because the second player won it, although the first did not; a level is
    // listed only when no player won it.
    EXPECT_EQ(harness::levelsNeverWon(input.summaries), (std::vector<int>{4, 9, 10, 11}));
    EXPECT_EQ(harness::levelsNeverThreeStars(input.summaries), (std::vector<int>{4, 9, 10, 11}));
    // Level 10 was given its runs in another seed order than level 9 and still matches, so runs
    // are paired by seed. Level 11 swaps the first player's two scores between the seeds: sorted
    // scores would look equal, but the plays are not.
    EXPECT_EQ(harness::levelsPlayedAlike(input.summaries), (std::vector<std::vector<int>>{{9, 10}}));
    const std::string page = harness::balancePage(input);

    const std::size_t named = page.find("No run won levels 4, 9, 10 and 11.");
    ASSERT_NE(named, std::string::npos);
    EXPECT_LT(named, page.find("<svg")) << "named before any plot";
    EXPECT_NE(page.find("No run got three stars on levels 4, 9, 10 and 11."), std::string::npos);
    EXPECT_NE(page.find("Levels 9 and 10 played alike"), std::string::npos);
    // This sentence is about one player, so level 3 joins the list here.
    EXPECT_NE(page.find("first won no run of levels 3, 4, 9, 10 and 11."), std::string::npos);
    EXPECT_NE(page.find("second &lt;b&gt;"), std::string::npos) << "names are escaped";
    EXPECT_EQ(page.find("second <b>"), std::string::npos);
    for (const char* level : {"level-3", "level-4", "level-9", "level-10", "level-11"})
        EXPECT_NE(page.find(std::string("<section id=\"") + level + "\">\n<h3>"), std::string::npos) << level;
    std::size_t plots = 0;
    // The search resumes one character past each hit; starting at the hit itself would find it for
    // ever.
    for (std::size_t at = page.find("<svg"); at != std::string::npos; at = page.find("<svg", at + 1)) ++plots;
    EXPECT_EQ(plots, 3u + 5u) << "three curves, then one plot per level";
    EXPECT_EQ(page, harness::balancePage(input));
}

TEST(BalancePageTest, NumbersAreWrittenTheSameWayEverywhere) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // Halves round away from zero: 12.25, 2.5 and 0.125 are exact in binary, and printf's usual
    // rounding to even would give 12.2, 2 and 0.12. A small negative that rounds to zero loses its
    // minus sign.
    for (const Case c : {Case{12.25, 1, "12.3"}, Case{-0.04, 1, "0.0"}, Case{2.5, 0, "3"},
                         Case{1e6 / 3, 3, "333333.333"}, Case{-7.5, 1, "-7.5"}, Case{0.125, 2, "0.13"}})
        EXPECT_EQ(harness::fixedText(c.value, c.decimals), c.text) << c.value;
    // The ampersand in the text is escaped once, and those brought in by the other replacements
    // are left alone.
    EXPECT_EQ(harness::escapeXml("a<b & \"c\">"), "a&lt;b &amp; &quot;c&quot;&gt;");
}
