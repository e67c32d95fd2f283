#pragma once
// The `orchard` command line: what to run and with which options. The
// options are one table in command_line.cpp (name, argument, help text and
// what each does); usageText() prints every form of the command.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "lang/language.h"

namespace app {

enum class RunMode { Window, Autoplay, Scenario, Replay, BalanceReport, Screenshot, Help, Version };

struct CommandLine {
    RunMode mode = RunMode::Window;
    /// --size: the window (or, for screenshots, the phone surface) in pixels; 0 when not given.
    int width = 0;
    int height = 0;
    bool hidpi = false;
    /// --store-approve: the store approves every purchase without asking (as ORCHARD_STORE=approve).
    bool storeApprovesAll = false;
    /// --level: 1..30; 0 when not given.
    int level = 0;
    /// --seed of the built-in player's first run; absent = its default.
    std::optional<long> seed;
    /// --runs: autoplay runs, or the balance report's runs of each level (its default 100).
    int runs = 1;
    /// --player: who plays --autoplay (default the built-in player) or the report (default all).
    std::string player;
    /// --jobs: the balance report's worker processes; 0 = one per core.
    int jobs = 0;
    /// --balance-report: the folder the report is written into.
    std::filesystem::path balanceDir;
    std::filesystem::path saveDir;  ///< empty = the default save folder
    std::filesystem::path resDir;   ///< empty = the default resource folder
    std::filesystem::path screenshotFile;
    std::string screen;
    /// --scenario: the scenario file to play.
    std::filesystem::path scenarioFile;
    /// --replay: the record to play back.
    std::filesystem::path replayFile;
    /// --record: where the window's or the built-in player's play is recorded.
    std::filesystem::path recordFile;
    /// --lang: the game's language for this run; empty = ORCHARD_LANG, the profile's or the system's.
    std::optional<lang::Language> language;
};

struct ParsedCommandLine {
    std::optional<CommandLine> commandLine;
    /// Why parsing failed, naming the argument; empty on success.
    std::string error;
};

/// Parses the arguments after the program name.
[[nodiscard]] ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);

/// The line --version prints: "orchard 0.1".
[[nodiscard]] std::string versionText();

/// The text of --help; `screens` lists the names --screen accepts.
[[nodiscard]] std::string usageText(const std::vector<std::string>& screens);

}  // namespace app
