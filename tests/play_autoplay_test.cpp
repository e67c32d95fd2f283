// The built-in player: it plays a level to its result through the real touch
// path and reports one JSON line per run, the same for the same seed.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/settings_store.h"
#include "harness/autoplay.h"

namespace {

// The tests run the built-in player and read its standard output as lines, one JSON object per
// run. Each line has to match a single pattern, whose captured fields are then held against the
// level's rules or against a repeat of the same runs. One test starts the program as its own
// process and reads it through a pipe. Another gives the player a save directory and opens the
// profile it leaves there once the run has returned.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The groups are, in order, level, seed, score, stars, won and steps, so m[3] is the score.
// regex_match has to cover the whole line, so extra text before or after the object fails it.
const std::regex kRunLine(
    R"(\{"level":(\d+),"seed":(-?\d+),"score":(\d+),"stars":([0-3]),"won":(true|false),"steps":(\d+)\})");

// Whatever reaches standard output during the call becomes part of the lines, so a stray print
// would change the count the tests expect. The exit status comes back through the reference.
std::vector<std::string> autoplay(const harness::AutoplayOptions& options, int& status) {
    testing::internal::CaptureStdout();
    status = harness::runAutoplay(options);
    return linesOf(testing::internal::GetCapturedStdout());
}

}  // namespace

TEST(AutoplayTest, EachRunPrintsItsResultAndTheSameSeedPlaysTheSameGame) {
    harness::AutoplayOptions options;
    options.level = 3;
    options.seed = 7;
    options.runs = 2;
    options.tutorialDone = true;
    // Starts at a value other than 0, so the 0 checked below can come only from the call.
    int status = -1;
    const auto first = autoplay(options, status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(first.size(), 2u);
    for (std::size_t run = 0; run < first.size(); ++run) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(first[run], m, kRunLine)) << first[run];
        EXPECT_EQ(m[1], "3");
        // Each run adds its index to the first seed: 7, then 8.
        EXPECT_EQ(std::stol(m[2]), 7 + static_cast<long>(run));
        const int score = std::stoi(m[3]);
        const int stars = std::stoi(m[4]);
        // Level 3 asks 600, 700 and 800 points.
        EXPECT_EQ(stars, score >= 800 ? 3 : score >= 700 ? 2 : score >= 600 ? 1 : 0);
        // Winning needs the first star's score and no more: 650 points give one star and a won
        // level.
        EXPECT_EQ(m[5] == "true", score >= 600);
        // Forty seconds of 28 steps, plus the entry and the time-out picture.
        EXPECT_GT(std::stol(m[6]), 40 * 28);
        // The bounds work out to 1120 and 1208, both excluded.
        EXPECT_LT(std::stol(m[6]), 41 * 28 + 60);
    }
    EXPECT_NE(first[0], first[1]) << "another seed deals another game";
    EXPECT_EQ(autoplay(options, status), first);
}

TEST(AutoplayTest, TheCommandLinePrintsOneLinePerRun) {
    const char* program = std::getenv("ORCHARD_BIN");
    if (program == nullptr) GTEST_SKIP() << "ORCHARD_BIN names no program";
    const std::string command = std::string(program) + " --headless --autoplay --level 5 --seed 1 --runs 3";
    // If the pipe can't be opened the text stays empty, which gives no lines and fails the count
    // below. Reading in pieces of up to 511 characters is harmless, because they are joined before
    // the text is split.
    auto run = [&] {
        std::string out;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr) return out;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
        // pclose waits for the program to end, and 0 means that it exited normally with status 0.
        EXPECT_EQ(::pclose(pipe), 0);
        return out;
    };
    const auto lines = linesOf(run());
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& line : lines) EXPECT_TRUE(std::regex_match(line, kRunLine)) << line;
    EXPECT_EQ(linesOf(run()), lines);
}

// The built-in player plays the level's end through: popups closed, the panel
// shown, and the rewards saved where a player's would be.
TEST(AutoplayTest, ARunGoesOnUntilTheLevelsRewardsAreSaved) {
    // mkdtemp writes the final name over the X's, so this has to be a writable array, and the path
    // is taken from it only afterwards.
    char pattern[] = "/tmp/orchard-autoplay-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path dir = pattern;
    harness::AutoplayOptions options;
    options.level = 2;
    options.seed = 4;
    options.runs = 1;
    options.tutorialDone = true;
    options.saveDir = dir;
    int status = -1;
    const auto lines = autoplay(options, status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(lines.size(), 1u);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[0], m, kRunLine)) << lines[0];
    ASSERT_EQ(m[5], "true") << "the test needs a won level";
    const int score = std::stoi(m[3]);
    const int stars = std::stoi(m[4]);

    eng::SettingsStore store;
    ASSERT_TRUE(store.open(dir / "profile.sqlite"));
    // Level 2 is stored under keys ending in 1.
    EXPECT_EQ(store.getInt("lv_play1"), 1);
    EXPECT_EQ(store.getInt("lv_star1"), stars);
    EXPECT_EQ(store.getInt("lv_open2"), 1);
    EXPECT_EQ(store.getInt("p_b_n1"), score);
    // Integer division drops the rest: a score of 1250 would give 12. The directory starts out
    // empty, so the stored amounts are those of this run alone.
    EXPECT_EQ(store.getInt("g_n"), score / 100);
    EXPECT_EQ(store.getInt("j_n"), stars);
    store.close();
    std::filesystem::remove_all(dir);
}
