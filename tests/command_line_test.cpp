/*
 * Checks how argument lists are turned into a run mode and its options, mostly by calling the
 * parser directly. Accepted lists go through one helper that reports a refusal and hands back the
 * result, while refused lists stand in a table with the text their error must contain. Two tests
 * at the end run the built program through the shell to see its exit code and output. They need
 * the ORCHARD_BIN environment variable and are skipped without it. No test depends on another.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Uses EXPECT because ASSERT cannot stand in a function that returns a value. On a refusal the
// error is reported and a default CommandLine comes back, so the caller goes on without reading an
// empty optional.
app::CommandLine parseOk(const std::vector<std::string>& args) {
    const app::ParsedCommandLine parsed = app::parseCommandLine(args);
    EXPECT_TRUE(parsed.commandLine.has_value()) << parsed.error;
    return parsed.commandLine.value_or(app::CommandLine{});
}

}  // namespace

TEST(CommandLine, NoArgumentsOpensTheWindowWithDefaults) {
    const app::CommandLine cl = parseOk({});
    EXPECT_EQ(cl.mode, app::RunMode::Window);
    // A width or level of 0 means that none was given; neither can be typed, since the table of
    // bad arguments refuses "--size 0x960" and "--level 0".
    EXPECT_EQ(cl.width, 0);
    EXPECT_EQ(cl.level, 0);
    EXPECT_FALSE(cl.hidpi);
    // The seed is optional rather than 0 by default, as negative seeds are accepted too and a
    // plain number would look like a chosen one.
    EXPECT_FALSE(cl.seed.has_value());
    EXPECT_TRUE(cl.saveDir.empty());
}

TEST(CommandLine, WindowOptions) {
    const app::CommandLine cl =
        parseOk({"--size", "720x1280", "--hidpi", "--level", "7", "--save-dir", "/tmp/s", "--res-dir", "r"});
    EXPECT_EQ(cl.mode, app::RunMode::Window);
    EXPECT_EQ(cl.width, 720);
    EXPECT_EQ(cl.height, 1280);
    EXPECT_TRUE(cl.hidpi);
    EXPECT_EQ(cl.level, 7);
    EXPECT_EQ(cl.saveDir, "/tmp/s");
    EXPECT_EQ(cl.resDir, "r");
    EXPECT_FALSE(cl.storeApprovesAll);
    // Accepted for the window, here together with a level; the table of bad arguments shows it
    // refused for screenshots and autoplay.
    EXPECT_TRUE(parseOk({"--store-approve", "--level", "3"}).storeApprovesAll);
}

TEST(CommandLine, AutoplayTakesLevelSeedAndRuns) {
    const app::CommandLine cl =
        parseOk({"--headless", "--autoplay", "--level", "30", "--seed", "-12", "--runs", "4"});
    EXPECT_EQ(cl.mode, app::RunMode::Autoplay);
    EXPECT_EQ(cl.level, 30);
    // The value starts with a dash and must still be read as the seed, not as another option. An
    // empty optional equals no number, so this also proves that a seed was stored.
    EXPECT_EQ(cl.seed, -12);
    EXPECT_EQ(cl.runs, 4);

    // Here --headless comes last, so the check that autoplay needs it can be made only after all
    // arguments are read.
    const app::CommandLine unseeded = parseOk({"--autoplay", "--level", "1", "--headless"});
    EXPECT_FALSE(unseeded.seed.has_value());
    EXPECT_EQ(unseeded.runs, 1);
}

TEST(CommandLine, TheBalanceReportTakesItsFolderRunsSeedLevelPlayerAndJobs) {
    // With only its folder given, a report leaves the level at 0, whereas autoplay without a level
    // is refused.
    const app::CommandLine plain = parseOk({"--headless", "--balance-report", "out"});
    EXPECT_EQ(plain.mode, app::RunMode::BalanceReport);
    EXPECT_EQ(plain.balanceDir, "out");
    EXPECT_EQ(plain.runs, 100) << "a report plays each level a hundred times unless told";
    // 0 stands for no number of jobs given; typing "--jobs 0" is refused.
    EXPECT_EQ(plain.jobs, 0);
    EXPECT_TRUE(plain.player.empty());
    EXPECT_EQ(plain.level, 0);

    const app::CommandLine cl = parseOk({"--balance-report=r", "--headless", "--runs", "5", "--seed", "9",
                                         "--level", "27", "--player", "builtin", "--jobs", "4"});
    EXPECT_EQ(cl.runs, 5);
    EXPECT_EQ(cl.seed, 9);
    EXPECT_EQ(cl.level, 27);
    EXPECT_EQ(cl.player, "builtin");
    EXPECT_EQ(cl.jobs, 4);
    // The player option belongs to autoplay as well as to the report; in a plain window run or a
    // replay it is refused.
    EXPECT_EQ(parseOk({"--headless", "--autoplay", "--level", "2", "--player", "builtin"}).player, "builtin");
}

TEST(CommandLine, AValueMayFollowAnEqualsSign) {
    // Mixes both ways of giving a value in one list, with a flag that takes none at the end.
    const app::CommandLine cl =
        parseOk({"--size=720x1280", "--level=7", "--save-dir=/tmp/a=b", "--res-dir", "r", "--hidpi"});
    EXPECT_EQ(cl.width, 720);
    EXPECT_EQ(cl.height, 1280);
    EXPECT_EQ(cl.level, 7);
    EXPECT_EQ(cl.saveDir, "/tmp/a=b");  // only the first '=' splits
    EXPECT_EQ(cl.resDir, "r");
    EXPECT_TRUE(cl.hidpi);
    const app::CommandLine autoplay =
        parseOk({"--headless", "--autoplay", "--level=2", "--seed=-3", "--runs=2"});
    // A negative number after the equals sign keeps its dash: "--seed=-3" gives -3.
    EXPECT_EQ(autoplay.seed, -3);
    EXPECT_EQ(autoplay.runs, 2);
}

TEST(CommandLine, VersionPrintsTheGamesVersion) {
    EXPECT_EQ(parseOk({"--version"}).mode, app::RunMode::Version);
    EXPECT_EQ(parseOk({"--level", "3", "--version"}).mode, app::RunMode::Version);
    // Help wins over version even when it comes second.
    EXPECT_EQ(parseOk({"--version", "--help"}).mode, app::RunMode::Help);
    const std::string line = app::versionText();
    // rfind from position 0 can match only at the start, so the line must begin with the name and
    // a space.
    EXPECT_EQ(line.rfind("orchard ", 0), 0u) << line;
    // Asks for some digit and not for a certain number, so the test holds when the version
    // changes.
    EXPECT_NE(line.find_first_of("0123456789"), std::string::npos) << line;
    EXPECT_EQ(line.back(), '\n');
}

TEST(CommandLine, ScreenshotTakesFileScreenLevelAndSize) {
    // The size is written with a capital X, which must separate width and height just as the small
    // one does.
    const app::CommandLine cl =
        parseOk({"--screenshot", "out.png", "--screen", "game", "--level", "3", "--size", "640X960"});
    EXPECT_EQ(cl.mode, app::RunMode::Screenshot);
    EXPECT_EQ(cl.screenshotFile, "out.png");
    EXPECT_EQ(cl.screen, "game");
    EXPECT_EQ(cl.level, 3);
    EXPECT_EQ(cl.width, 640);
    EXPECT_EQ(cl.height, 960);
}

TEST(CommandLine, TheLanguageIsGivenByItsCodeToTheWindowAndToScreenshots) {
    // No language given is kept apart from both languages, so the caller can tell a choice from
    // its absence.
    EXPECT_EQ(parseOk({}).language, std::nullopt);
    EXPECT_EQ(parseOk({"--lang", "en"}).language, lang::Language::English);
    EXPECT_EQ(parseOk({"--lang=zh"}).language, lang::Language::Chinese);
    const app::CommandLine shot = parseOk({"--screenshot", "out.png", "--screen", "menu", "--lang", "en"});
    EXPECT_EQ(shot.mode, app::RunMode::Screenshot);
    EXPECT_EQ(shot.language, lang::Language::English);
}

TEST(CommandLine, HelpWinsOverEverythingElse) {
    EXPECT_EQ(parseOk({"--level", "3", "--help"}).mode, app::RunMode::Help);
    EXPECT_EQ(parseOk({"-h"}).mode, app::RunMode::Help);
}

TEST(CommandLine, BadArgumentsAreRefusedNamingTheArgument) {
    // The text need only occur somewhere in the error. It is mostly the option's name; a longer
    // text, such as "--balance-report needs --headless", also fixes which reason is given.
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    // Several rows sit just beyond an accepted value: level 31 where 30 passes, and "zh_CN" where
    // "zh" passes. The largest signed 64-bit number is refused as a seed, so fitting the type is
    // not enough. Where something is missing, the error names the missing option: autoplay without
    // a level names --level, and a screenshot without a screen names --screen. Other rows give a
    // valid option in a mode it does not belong to, or a value to a flag that takes none.
    const std::vector<Case> cases = {
        {{"--bogus"}, "--bogus"},
        {{"level"}, "level"},
        {{"--level"}, "--level"},
        {{"--level", "0"}, "--level"},
        {{"--level", "31"}, "--level"},
        {{"--level", "3x"}, "--level"},
        {{"--size", "640"}, "--size"},
        {{"--size", "0x960"}, "--size"},
        {{"--size", "640x-960"}, "--size"},
        {{"--size", "x"}, "--size"},
        {{"--size"}, "--size"},
        {{"--save-dir"}, "--save-dir"},
        {{"--res-dir", ""}, "--res-dir"},
        {{"--res-dir="}, "--res-dir"},
        {{"--lang"}, "--lang"},
        {{"--lang", "fr"}, "--lang"},
        {{"--lang", "zh_CN"}, "--lang"},
        {{"--lang="}, "--lang"},
        {{"--level=31"}, "--level"},
        {{"--hidpi=yes"}, "--hidpi"},
        {{"--headless=1", "--autoplay", "--level", "1"}, "--headless"},
        {{"--headless", "--level", "1"}, "--headless"},
        {{"--autoplay", "--level", "1"}, "--autoplay"},
        {{"--headless", "--autoplay"}, "--level"},
        {{"--headless", "--autoplay", "--level", "1", "--seed", "abc"}, "--seed"},
        {{"--headless", "--autoplay", "--level", "1", "--seed", "9223372036854775807"}, "--seed"},
        {{"--headless", "--autoplay", "--level", "1", "--runs", "0"}, "--runs"},
        {{"--headless", "--autoplay", "--level", "1", "--size", "640x960"}, "--size"},
        {{"--seed", "3"}, "--seed"},
        {{"--runs", "3"}, "--runs"},
        {{"--screen", "menu"}, "--screen"},
        {{"--screenshot", "a.png"}, "--screen"},
        {{"--screenshot"}, "--screenshot"},
        {{"--screenshot", "a.png", "--screen", "menu", "--headless", "--autoplay"}, "--screenshot"},
        {{"--screenshot", "a.png", "--screen", "menu", "--size", "16384x16384"}, "--size"},
        {{"--screenshot", "a.png", "--screen", "menu", "--size", "640x4097"}, "--size"},
        {{"--screenshot", "a.png", "--screen", "shop", "--store-approve"}, "--store-approve"},
        {{"--headless", "--autoplay", "--level", "1", "--store-approve"}, "--store-approve"},
        {{"--store-approve=1"}, "--store-approve"},
        {{"--balance-report", "out"}, "--balance-report needs --headless"},
        {{"--headless", "--balance-report"}, "--balance-report"},
        {{"--headless", "--balance-report", "out", "--autoplay", "--level", "1"}, "--balance-report"},
        {{"--headless", "--balance-report", "out", "--record", "f.json"}, "--record"},
        {{"--headless", "--balance-report", "out", "--save-dir", "s"}, "--save-dir"},
        {{"--headless", "--scenario", "f.json", "--save-dir", "s"},
         "--save-dir does not apply to --scenario"},
        {{"--headless", "--replay", "f.json", "--save-dir", "s"}, "--save-dir does not apply to --replay"},
        {{"--headless", "--balance-report", "out", "--jobs", "0"}, "--jobs"},
        {{"--headless", "--balance-report", "out", "--player", "nobody"}, "--player: 'nobody'"},
        {{"--headless", "--autoplay", "--level", "1", "--jobs", "2"}, "--jobs"},
        {{"--headless", "--replay", "f.json", "--player", "builtin"}, "--player"},
        {{"--player", "builtin"}, "--player"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + ' ';
        const app::ParsedCommandLine parsed = app::parseCommandLine(c.args);
        // Both checks are EXPECT, so one run reports every row that goes wrong, each with its
        // arguments joined for the message.
        EXPECT_FALSE(parsed.commandLine.has_value()) << joined;
        EXPECT_NE(parsed.error.find(c.named), std::string::npos) << joined << "→ " << parsed.error;
    }
}

TEST(CommandLine, UsageListsEveryOptionAndScreen) {
    // The screen names are handed in by the caller, so finding them in the text shows that the
    // list is passed on.
    const std::string usage = app::usageText({"menu", "game"});
    for (const char* word :
         {"--size", "--hidpi", "--level", "--seed", "--runs", "--save-dir", "--res-dir", "--screenshot",
          "--screen", "--headless", "--autoplay", "--help", "--version", "--lang", "menu", "game"}) {
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    }
}

// An exit code of -1 means that the command could not be started or was ended by a signal.
struct ProgramRun {
    int exitCode = -1;
    std::string output;
};

/// Runs the shell command `command` and reads what it prints on standard output.
ProgramRun runCommand(const std::string& command) {
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    // Lines longer than 255 characters arrive in pieces and are joined again by the appending
    // loop.
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
    // pclose waits for the command and returns a wait status, from which the exit code is taken
    // only if the command exited by itself.
    const int status = ::pclose(pipe);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

TEST(CommandLine, TheProgramRefusesABadArgumentWithExitCode2) {
    const char* program = std::getenv("ORCHARD_BIN");
    if (program == nullptr) GTEST_SKIP() << "ORCHARD_BIN is not set (run through ctest)";
    // The quotes let the program's path contain spaces. Standard error is joined to the pipe, as
    // otherwise only standard output would be read.
    const ProgramRun run = runCommand(std::string("'") + program + "' --level 99 2>&1");
    // 2 sets a bad argument apart from a start that fails, for which the program ends with 1.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("--level"), std::string::npos) << run.output;
}

// The order of the redirections matters: standard error is pointed at the pipe first and only then
// is standard output sent away. The other way round, both would be thrown away and no log could be
// seen.
TEST(CommandLine, OrchardLogOneEchoesTheGameLogOnStandardError) {
    const char* program = std::getenv("ORCHARD_BIN");
    if (program == nullptr) GTEST_SKIP() << "ORCHARD_BIN is not set (run through ctest)";
    struct Case {
        const char* environment;
        bool echoed;
    };
    // The value 0 and no variable at all must both keep the log silent. Since env first removes
    // ORCHARD_LOG, a value set around the test run cannot reach the empty case.
    for (const Case& c : {Case{"ORCHARD_LOG=1", true}, Case{"ORCHARD_LOG=0", false}, Case{"", false}}) {
        // Standard error goes to the pipe, the result lines away.
        const ProgramRun run = runCommand(std::string("env -u ORCHARD_LOG ") + c.environment + " '" +
                                          program + "' --headless --autoplay --level 1 2>&1 >/dev/null");
        EXPECT_EQ(run.exitCode, 0) << c.environment;
        // The play screen logs its start check on every step of the loop.
        EXPECT_EQ(run.output.find("start_check\n") != std::string::npos, c.echoed) << c.environment;
    }
}
