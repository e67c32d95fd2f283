/*
 * Turns the argument list into a CommandLine, or into one message saying why it cannot run. A loop
 * finds each argument in a table of options and lets its handler check the value by itself and,
 * where a rule needs it, note in Given that it was there. Only when all arguments are read is the
 * run mode picked and the combination checked, so the order of different options does not matter
 * to those rules. The first problem found ends the parse. The same table also supplies the option
 * list of --help.
 */
#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "data/level_maps.h"
#include "harness/player.h"

#ifndef ORCHARD_VERSION
// A build that does not define the version still compiles, and --version then prints "orchard
// unknown".
#define ORCHARD_VERSION "unknown"
#endif

namespace app {

namespace {

// The error text of --size spells this number out, so the two change together.
constexpr int kMaxSide = 16384;
// Tighter than kMaxSide and checked only for --screenshot. The help of --size names it too.
constexpr int kMaxScreenshotSide = 4096;
// Also written out in the error text of --runs.
constexpr int kMaxRuns = 1000000;
constexpr int kMaxJobs = 1024;
// Takes the place of the usual single run when --balance-report comes without --runs; the help
// text repeats the number.
constexpr int kDefaultReportRuns = 100;
// Seeds are held in a long but kept to 32 bits, which leaves room for counting up. The largest
// seed with the most runs ends at 2147483647 + 999999 = 2148483646, which a 64-bit long holds.
constexpr long kMinSeed = INT32_MIN;
constexpr long kMaxSeed = INT32_MAX;

// The whole text must be the number. from_chars skips no leading space and takes no plus sign, and
// the test on `stop` refuses a remainder, so "12" and "-3" pass while "+5", " 5" and "5x" fail, as
// does a value too large for Number. After "5x" `out` already holds 5, so callers must not use it
// when this returns false.
template <class Number>
bool parseNumber(std::string_view text, Number& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && stop == end;
}

// Splits at the first x: "540x960" gives "540" and "960", while "540x960x2" leaves "960x2", which
// is no number. A missing side is an empty text and fails as well. Width is written before height
// is looked at, so a refused size can leave it changed.
bool parseSize(std::string_view text, int& width, int& height) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    return parseNumber(text.substr(0, x), width) && parseNumber(text.substr(x + 1), height) && width > 0 &&
           height > 0 && width <= kMaxSide && height <= kMaxSide;
}

// The counterpart of a good result, which carries the command line and an empty message.
ParsedCommandLine failure(std::string message) {
    return {std::nullopt, std::move(message)};
}

std::string levelRange() {
    return "(1 to " + std::to_string(data::kLevelCount) + ")";
}

/// The players' names, each after a space.
std::string playerList() {
    std::string list;
    for (const std::string& name : harness::playerNames()) list += " " + name;
    return list;
}

/// Which options were given, for the rules on how they combine.
struct Given {
    // Records what the CommandLine's values cannot show: --runs 1 and no --runs both mean one run
    // for autoplay, yet the balance report must tell them apart. Options with a value that means
    // "not given", such as level 0 or an empty save folder, have no flag here.
    bool headless = false, autoplay = false, help = false, version = false;
    bool sizeGiven = false, seedGiven = false, runsGiven = false, screenGiven = false;
    bool screenshot = false, scenario = false, replay = false, record = false;
    bool balance = false, jobsGiven = false, playerGiven = false;
};

/// The command line read so far.
struct Reading {
    CommandLine cl;
    Given given;
};

/// Takes an option's argument (empty for a flag): an empty text when it is
/// taken, else why not.
using Handler = std::string (*)(Reading&, const std::string& value);

// One row of the table. The handler is a plain function pointer, so the lambdas in the table
// cannot capture anything; what they need reaches them through the Reading.
struct Option {
    std::string name;
    std::string shortName;  ///< another spelling; empty when none
    // The parser reads this too: an empty text makes the option a flag that refuses a value.
    std::string argument;   ///< what --help calls the argument; empty for a flag
    std::string missing;    ///< the error when the argument is missing
    // When false, an empty value goes on to the handler, which refuses it in its own words:
    // "--level=" is told that '' is not a level number, while "--save-dir=" is told that it needs
    // a folder.
    bool emptyIsMissing;    ///< an empty argument counts as missing
    std::string help;       ///< --help's lines ('\n' between them); empty: named only in the usage lines
    Handler handle;
};

/// The part of the reading a member pointer points into.
template <class Member>
auto& partOf(Reading& r) {
    // The type of a member pointer names its class, so the choice is made at compile time. Every
    // flag in Given must be a bool to be found this way.
    if constexpr (std::is_same_v<Member, bool Given::*>) {
        return r.given;
    } else {
        return r.cl;
    }
}

/// A flag: sets `flag` (of the command line or of what was given).
template <auto flag>
std::string raise(Reading& r, const std::string&) {
    // Each flag gets a function of its own, so raise<&Given::headless> fits the table's Handler
    // type without a lambda. Giving a flag twice changes nothing.
    partOf<decltype(flag)>(r).*flag = true;
    return {};
}

/// An option whose argument is kept as it is in `field`; `given` notes it was given.
template <auto field, bool Given::*given = nullptr>
std::string keep(Reading& r, const std::string& v) {
    // A repeated option overwrites the earlier value: "--res-dir a --res-dir b" leaves b.
    r.cl.*field = v;
    // Settled at compile time, because a null member pointer must not be followed. Without a
    // second template argument nothing is noted in Given.
    if constexpr (given != nullptr) r.given.*given = true;
    return {};
}

/// Every option, in the order --help lists them.
const std::vector<Option>& options() {
    // Built at the first call, because its texts include the level count and the players' names.
    // It is const and lives to the end of the program, so the pointers findOption() returns into
    // it stay good.
    static const std::vector<Option> table = {
        {"--size", "", "WxH", "--size needs a value WxH, e.g. --size 540x960", false,
         "the window's size (default: the phone's shape, as large as the screen\n"
         "holds; the phone surface inside stays 640x1136); with --screenshot,\n"
         "the phone surface (default 640x1136, at most 4096x4096)",
         [](Reading& r, const std::string& v) -> std::string {
             // Checks only the wide limit. The tighter one for screenshots has to wait for
             // windowConflict(), since --screenshot may come later on the line.
             if (!parseSize(v, r.cl.width, r.cl.height))
                 return "--size: '" + v + "' is not WIDTHxHEIGHT with sides of 1 to 16384 pixels";
             r.given.sizeGiven = true;
             return {};
         }},
        {"--hidpi", "", "", "", false, "full-resolution drawing and the high-density picture set",
         raise<&CommandLine::hidpi>},
        {"--store-approve", "", "", "", false,
         "the window's store approves every purchase at once, without asking\n"
         "(also ORCHARD_STORE=approve); for tests and automation",
         raise<&CommandLine::storeApprovesAll>},
        {"--level", "", "N", "--level needs a level number " + levelRange(), false,
         "level 1 to " + std::to_string(data::kLevelCount) +
             ": opens its play screen (window), plays it (autoplay),\n"
             "or chooses the level of --screen game",
         [](Reading& r, const std::string& v) -> std::string {
             // Refusing 0 here is what lets the conflict rules read level 0 as "no --level given".
             if (!parseNumber(v, r.cl.level) || r.cl.level < 1 || r.cl.level > data::kLevelCount)
                 return "--level: '" + v + "' is not a level number " + levelRange();
             return {};
         }},
        {"--seed", "", "S", "--seed needs a number", false,
         "the first run's seed for --autoplay (default 1), or the seed of a\n"
         "window --record (default: from the clock)",
         [](Reading& r, const std::string& v) -> std::string {
             long seed = 0;
             // A number too large even for long fails here as "not a whole number"; one that fits
             // long but not 32 bits gets the range message below.
             if (!parseNumber(v, seed)) return "--seed: '" + v + "' is not a whole number";
             // Runs count seeds up and the clock starts a second per seed: both must stay in range.
             if (seed < kMinSeed || seed > kMaxSeed)
                 return "--seed: '" + v + "' is out of range (-2147483648 to 2147483647)";
             r.cl.seed = seed;
             r.given.seedGiven = true;
             return {};
         }},
        {"--runs", "", "K", "--runs needs a number of runs", false,
         "number of --autoplay runs, seeds S, S+1, ... (default 1)",
         [](Reading& r, const std::string& v) -> std::string {
             if (!parseNumber(v, r.cl.runs) || r.cl.runs < 1 || r.cl.runs > kMaxRuns)
                 return "--runs: '" + v + "' is not a number of runs (1 to 1000000)";
             r.given.runsGiven = true;
             return {};
         }},
        {"--player", "", "NAME", "--player needs a player's name", true,
         "who plays --autoplay (default builtin) or the balance report (default\n"
         "every player):" +
             playerList(),
         [](Reading& r, const std::string& v) -> std::string {
             // The name must match a known player exactly, so a misspelt one fails here and not in
             // the middle of a run.
             const auto& names = harness::playerNames();
             if (std::find(names.begin(), names.end(), v) == names.end())
                 return "--player: '" + v + "' is not a player (" + playerList() + " )";
             r.cl.player = v;
             r.given.playerGiven = true;
             return {};
         }},
        {"--balance-report", "", "DIR", "--balance-report needs a folder to write the report into", true,
         "plays every level --runs times (default 100) with each player and\n"
         "writes DIR/index.html, DIR/runs.tsv and DIR/records/",
         keep<&CommandLine::balanceDir, &Given::balance>},
        {"--jobs", "", "J", "--jobs needs a number of worker processes", false,
         "worker processes of --balance-report (default: one per core)",
         [](Reading& r, const std::string& v) -> std::string {
             if (!parseNumber(v, r.cl.jobs) || r.cl.jobs < 1 || r.cl.jobs > kMaxJobs)
                 return "--jobs: '" + v + "' is not a number of workers (1 to " + std::to_string(kMaxJobs) +
                        ")";
             r.given.jobsGiven = true;
             return {};
         }},
        {"--save-dir", "", "DIR", "--save-dir needs a folder", true,
         "folder of the profile (default $XDG_DATA_HOME/orchard or\n"
         "~/.local/share/orchard); --screenshot shows a copy of it\n"
         "(a new profile without this option)",
         keep<&CommandLine::saveDir>},
        {"--res-dir", "", "DIR", "--res-dir needs a folder", true,
         "folder holding hd/, normal/ and sound/ (default $ORCHARD_RES, else\n"
         "res/ beside the program, else the installed share/orchard/res)",
         keep<&CommandLine::resDir>},
        {"--lang", "", "L", "--lang needs a language, zh or en", true,
         "the game's language: zh (Chinese) or en (English); default\n"
         "ORCHARD_LANG, else the one chosen in settings, else the system's",
         [](Reading& r, const std::string& v) -> std::string {
             // The field is written before it is tested. With an unknown code the whole reading is
             // dropped, so the empty language goes no further.
             r.cl.language = lang::fromCode(v);
             if (!r.cl.language) return "--lang: '" + v + "' is not a language (zh or en)";
             return {};
         }},
        {"--record", "", "F", "--record needs a file to write the record to", true,
         "writes the play (level, seed, frames and every input) into F",
         keep<&CommandLine::recordFile, &Given::record>},
        {"--scenario", "", "F", "--scenario needs a scenario file (JSON)", true,
         "a JSON scenario: level, seed, board and actions (see README)",
         keep<&CommandLine::scenarioFile, &Given::scenario>},
        {"--replay", "", "F", "--replay needs a record file", true, "a record written by --record",
         keep<&CommandLine::replayFile, &Given::replay>},
        {"--screenshot", "", "F", "--screenshot needs a PNG file to write", true, "the PNG file to write",
         keep<&CommandLine::screenshotFile, &Given::screenshot>},
        {"--screen", "", "NAME", "--screen needs a screen name", true,
         "the screen to render:", keep<&CommandLine::screen, &Given::screenGiven>},
        {"--headless", "", "", "", false, "", raise<&Given::headless>},
        {"--autoplay", "", "", "", false, "", raise<&Given::autoplay>},
        {"--help", "-h", "", "", false, "this text", raise<&Given::help>},
        {"--version", "", "", "", false, "the game's version", raise<&Given::version>},
    };
    return table;
}

// Names must match in full; there are no abbreviations. The test for an empty short name matters:
// without it an empty argument would match --size, the first row that has none.
const Option* findOption(const std::string& arg) {
    for (const Option& option : options()) {
        if (arg == option.name || (!option.shortName.empty() && arg == option.shortName)) return &option;
    }
    return nullptr;
}

/// The one thing the command line runs.
RunMode modeOf(const Given& g) {
    // Help and version come first because they win over any run. The order of the runs below
    // decides nothing in the end, as runConflict() refuses two of them together. --headless alone
    // falls through to Window and is refused there too.
    if (g.help) return RunMode::Help;
    if (g.version) return RunMode::Version;
    if (g.scenario) return RunMode::Scenario;
    if (g.replay) return RunMode::Replay;
    if (g.balance) return RunMode::BalanceReport;
    if (g.autoplay) return RunMode::Autoplay;
    if (g.screenshot) return RunMode::Screenshot;
    return RunMode::Window;
}

/// Why the runs asked for do not go together; empty when they do.
std::string runConflict(const Given& g) {
    if (g.screenshot && (g.headless || g.autoplay || g.scenario || g.replay || g.balance))
        return "--screenshot cannot be combined with --headless, --autoplay, --scenario, --replay or "
               "--balance-report";
    // Adding the flags counts them: --autoplay with --replay gives 2 and is refused.
    if (static_cast<int>(g.autoplay) + static_cast<int>(g.scenario) + static_cast<int>(g.replay) +
            static_cast<int>(g.balance) >
        1)
        return "--autoplay, --scenario, --replay and --balance-report are different runs; give one";
    const bool headlessRun = g.autoplay || g.scenario || g.replay || g.balance;
    // At most one of the four runs is set by now. Equal values are the two good cases: --headless
    // with a run, or neither, which means the window or a screenshot.
    if (g.headless == headlessRun) return {};
    if (g.headless)
        return "--headless needs --autoplay, --scenario, --replay or --balance-report (there is nothing else "
               "to run without a window)";
    // One run is set here without --headless, so once the first three are ruled out it must be the
    // balance report.
    return g.autoplay   ? "--autoplay needs --headless"
           : g.scenario ? "--scenario needs --headless"
           : g.replay   ? "--replay needs --headless"
                        : "--balance-report needs --headless";
}

/// A scenario or a replay: the file says which level, seed and start the run has.
std::string fileRunConflict(const Reading& r) {
    // Called for these two modes alone, so a reading without --scenario is a replay.
    const std::string run = r.given.scenario ? "--scenario" : "--replay";
    if (r.cl.storeApprovesAll) return "--store-approve does not apply to " + run;
    if (r.cl.level != 0) return "--level does not apply to " + run + " (the file names it)";
    if (r.given.seedGiven) return "--seed does not apply to " + run + " (the file names it)";
    if (r.given.runsGiven) return "--runs does not apply to " + run;
    if (!r.cl.saveDir.empty())
        return "--save-dir does not apply to " + run +
               " (it plays on a new profile of its own, as the file sets it up)";
    if (r.given.record) return "--record does not apply to " + run;
    if (r.given.playerGiven) return "--player does not apply to " + run;
    if (r.given.sizeGiven || r.cl.hidpi) return "--size and --hidpi do not apply to " + run;
    if (r.given.screenGiven) return "--screen needs --screenshot FILE";
    return {};
}

std::string autoplayConflict(const Reading& r) {
    if (r.cl.storeApprovesAll) return "--store-approve applies only to the window";
    // This run has no default level, unlike the balance report, which plays every level when none
    // is named.
    if (r.cl.level == 0) return "--autoplay needs --level N " + levelRange();
    if (r.given.sizeGiven) return "--size does not apply to --autoplay";
    if (r.cl.hidpi) return "--hidpi does not apply to --autoplay";
    if (r.given.screenGiven) return "--screen needs --screenshot FILE";
    // The value is tested and not the flag, so --runs 1 passes just as leaving it out does.
    if (r.given.record && r.cl.runs != 1) return "--record keeps one run; give --runs 1 or leave --runs out";
    return {};
}

// Takes the reading by plain reference, unlike the other checks, because it also fills in the
// default number of runs.
std::string balanceConflict(Reading& r) {
    if (r.cl.storeApprovesAll) return "--store-approve applies only to the window";
    if (r.given.record) return "--record does not apply to --balance-report (it keeps each best run itself)";
    if (!r.cl.saveDir.empty())
        return "--save-dir does not apply to --balance-report (every run has a profile of its own)";
    if (r.given.sizeGiven || r.cl.hidpi) return "--size and --hidpi do not apply to --balance-report";
    if (r.given.screenGiven) return "--screen needs --screenshot FILE";
    // This cannot be done while the arguments are read, as --balance-report may come after the
    // point where the default would be needed. An explicit --runs 1 is kept.
    if (!r.given.runsGiven) r.cl.runs = kDefaultReportRuns;
    return {};
}

/// The window, or a screenshot of one of its screens.
std::string windowConflict(const Reading& r) {
    const Given& g = r.given;
    if (g.record && g.screenshot) return "--record cannot be combined with --screenshot";
    // Level 0 means that none was given, and the window would then open on the title menu with no
    // play to record.
    if (g.record && r.cl.level == 0) return "--record in the window needs --level N: the play it records";
    // A window takes a seed only for a recorded play; without --record the option is refused
    // instead of being silently dropped.
    if (g.seedGiven && !g.record)
        return "--seed applies only to --headless --autoplay, --balance-report and --record";
    if (g.screenshot && r.cl.storeApprovesAll) return "--store-approve applies only to the window";
    if (g.runsGiven) return "--runs applies only to --headless --autoplay and --balance-report";
    if (g.playerGiven) return "--player applies only to --headless --autoplay and --balance-report";
    if (g.screenshot) {
        if (!g.screenGiven) return "--screenshot needs --screen NAME";
        if (r.cl.hidpi) return "--hidpi does not apply to --screenshot";
        // A picture is drawn and held whole in memory: its size is bounded.
        if (r.cl.width > kMaxScreenshotSide || r.cl.height > kMaxScreenshotSide)
            return "--size: a screenshot is at most " + std::to_string(kMaxScreenshotSide) + "x" +
                   std::to_string(kMaxScreenshotSide) + " pixels";
    } else if (g.screenGiven) {
        return "--screen needs --screenshot FILE";
    }
    return {};
}

}  // namespace

// `args` must not hold the program's name: reading starts at index 0, and the name would be
// refused as an unknown argument.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
    Reading reading;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // "--name=value" is the same as "--name value".
        std::string name = args[i];
        // An optional, because "--level=" has an inline value that is empty while "--level" has
        // none and takes the next argument.
        std::optional<std::string> inlineValue;
        // Only arguments that begin with two dashes are split, and only at the first equals sign,
        // so "--res-dir=a=b" gives the value "a=b".
        if (const std::size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }
        const Option* option = findOption(name);
        if (option == nullptr) return failure("unknown argument '" + args[i] + "' (see --help)");
        std::string value;
        if (option->argument.empty()) {
            // Even "--hidpi=" is refused, since an empty inline value is still a value.
            if (inlineValue) return failure(option->name + " takes no value");
        } else {
            // An option with an argument takes the next one, which must be there.
            if (inlineValue) {
                value = *inlineValue;
            } else {
                if (i + 1 >= args.size()) return failure(option->missing);
                // The next argument is taken whatever it looks like, which is how "--seed -5" can
                // work. Moving `i` on keeps the loop from reading it again as an option.
                value = args[++i];
            }
            if (option->emptyIsMissing && value.empty()) return failure(option->missing);
        }
        if (std::string error = option->handle(reading, value); !error.empty()) return failure(error);
    }

    // --help, then --version, win over everything else given.
    reading.cl.mode = modeOf(reading.given);
    // Leaves before the combination rules, so "--help --jobs 2" shows the help. The loop above has
    // read every argument by then, so an unknown option or a bad value fails even beside --help.
    if (reading.cl.mode == RunMode::Help || reading.cl.mode == RunMode::Version) return {reading.cl, {}};
    std::string conflict = runConflict(reading.given);
    // Each check runs only while no conflict is found, so the player gets one message. --jobs is
    // tested here once, as it belongs to a single mode, instead of in each check below.
    if (conflict.empty() && reading.given.jobsGiven && reading.cl.mode != RunMode::BalanceReport)
        conflict = "--jobs applies only to --balance-report";
    if (conflict.empty()) {
        switch (reading.cl.mode) {
            case RunMode::Scenario:
            case RunMode::Replay:
                conflict = fileRunConflict(reading);
                break;
            case RunMode::Autoplay:
                conflict = autoplayConflict(reading);
                break;
            case RunMode::BalanceReport:
                conflict = balanceConflict(reading);
                break;
            case RunMode::Window:
            case RunMode::Screenshot:
            // Help and Version have already returned above; they are listed so that the switch
            // names every mode modeOf() can give.
            case RunMode::Help:
            case RunMode::Version:
                conflict = windowConflict(reading);
                break;
        }
    }
    if (!conflict.empty()) return failure(conflict);
    return {reading.cl, {}};
}

std::string versionText() {
    return std::string("orchard ") + ORCHARD_VERSION + "\n";
}

// The usage lines are written by hand while the option list comes from the table, so a new option
// needs its row and, where it belongs to a run, a mention here. The screen names come from the
// caller.
std::string usageText(const std::vector<std::string>& screens) {
    std::ostringstream out;
    out << "Usage:\n"
           "  orchard [--size WxH] [--hidpi] [--level N] [--save-dir DIR] [--res-dir DIR] [--lang zh|en]\n"
           "      Opens the game window (as large as the screen holds unless --size is given).\n"
           "  orchard --record FILE --level N [--seed S] [--size WxH] [--hidpi] [--save-dir DIR] [--res-dir "
           "DIR]\n"
           "      Opens the game window on level N and records the play into FILE.\n"
           "  orchard --headless --autoplay --level N [--seed S] [--runs K] [--player NAME] [--record FILE]\n"
           "          [--save-dir DIR] [--res-dir DIR]\n"
           "      Plays level N with the built-in player (or --player NAME) and prints one JSON line per\n"
           "      run.\n"
           "  orchard --headless --balance-report DIR [--runs K] [--seed S] [--level N] [--player NAME]\n"
           "          [--jobs J] [--res-dir DIR]\n"
           "      Plays every level (or level N) K times with each player and writes a report into DIR.\n"
           "  orchard --headless --scenario FILE [--res-dir DIR]\n"
           "      Plays the scenario in FILE (JSON) and prints one JSON line per action.\n"
           "  orchard --headless --replay FILE [--res-dir DIR]\n"
           "      Plays a record back and prints the built-in player's result line.\n"
           "  orchard --screenshot FILE --screen NAME [--level N] [--size WxH] [--save-dir DIR] [--res-dir "
           "DIR]\n"
           "          [--lang zh|en]\n"
           "      Renders one screen off-screen to the PNG file FILE.\n"
           "  orchard --help | --version\n"
           "\n"
           "Options (a value may also follow an = sign: --level=3):\n";
    // Labels are padded to this width after an indent of two, so help text starts after 19
    // characters; the lines that follow a line break get 17 + 2 = 19 spaces to match.
    constexpr std::size_t kHelpColumn = 17;
    for (const Option& option : options()) {
        if (option.help.empty()) continue;
        std::string label = option.name;
        if (!option.argument.empty()) label += " " + option.argument;
        // Pads but never cuts: "--size WxH" has 10 characters and grows to 17, while
        // "--balance-report DIR" has 20 and grows to 21, so one space still parts it from its
        // help, which then starts further right.
        label.resize(std::max(kHelpColumn, label.size() + 1), ' ');
        out << "  " << label;
        for (char c : option.help) {
            out << c;
            if (c == '\n') out << std::string(kHelpColumn + 2, ' ');
        }
        // The help of this option ends in a colon, and the names follow it on the same line, each
        // bringing its own space.
        if (option.name == "--screen") {
            for (const auto& name : screens) out << ' ' << name;
        }
        out << '\n';
    }
    return out.str();
}

}  // namespace app
