#include "app/command_line.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string_view>
#include <system_error>

namespace app {

namespace {

constexpr int kLevelCount = 30;
constexpr int kMaxSide = 16384;
constexpr int kMaxRuns = 1000000;
constexpr long kMinSeed = INT32_MIN;
constexpr long kMaxSeed = INT32_MAX;

template <class Number>
bool parseNumber(std::string_view text, Number& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && stop == end;
}

bool parseSize(std::string_view text, int& width, int& height) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    return parseNumber(text.substr(0, x), width) && parseNumber(text.substr(x + 1), height) && width > 0 &&
           height > 0 && width <= kMaxSide && height <= kMaxSide;
}

ParsedCommandLine failure(std::string message) {
    return {std::nullopt, std::move(message)};
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    bool headless = false, autoplay = false, help = false;
    bool sizeGiven = false, seedGiven = false, runsGiven = false, screenGiven = false;
    bool screenshot = false, scenario = false, replay = false, record = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Options with a value take the next argument, which must be there.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--headless") {
            headless = true;
        } else if (arg == "--autoplay") {
            autoplay = true;
        } else if (arg == "--hidpi") {
            cl.hidpi = true;
        } else if (arg == "--size") {
            if (!value(v)) return failure("--size needs a value WxH, e.g. --size 540x960");
            if (!parseSize(v, cl.width, cl.height))
                return failure("--size: '" + v + "' is not WIDTHxHEIGHT with sides of 1 to 16384 pixels");
            sizeGiven = true;
        } else if (arg == "--level") {
            if (!value(v)) return failure("--level needs a level number (1 to 30)");
            if (!parseNumber(v, cl.level) || cl.level < 1 || cl.level > kLevelCount)
                return failure("--level: '" + v + "' is not a level number (1 to 30)");
        } else if (arg == "--seed") {
            long seed = 0;
            if (!value(v)) return failure("--seed needs a number");
            if (!parseNumber(v, seed)) return failure("--seed: '" + v + "' is not a whole number");
            // Runs count seeds up and the clock starts a second per seed: both must stay in range.
            if (seed < kMinSeed || seed > kMaxSeed)
                return failure("--seed: '" + v + "' is out of range (-2147483648 to 2147483647)");
            cl.seed = seed;
            seedGiven = true;
        } else if (arg == "--runs") {
            if (!value(v)) return failure("--runs needs a number of runs");
            if (!parseNumber(v, cl.runs) || cl.runs < 1 || cl.runs > kMaxRuns)
                return failure("--runs: '" + v + "' is not a number of runs (1 to 1000000)");
            runsGiven = true;
        } else if (arg == "--save-dir") {
            if (!value(v) || v.empty()) return failure("--save-dir needs a folder");
            cl.saveDir = v;
        } else if (arg == "--res-dir") {
            if (!value(v) || v.empty()) return failure("--res-dir needs a folder");
            cl.resDir = v;
        } else if (arg == "--screenshot") {
            if (!value(v) || v.empty()) return failure("--screenshot needs a PNG file to write");
            cl.screenshotFile = v;
            screenshot = true;
        } else if (arg == "--scenario") {
            if (!value(v) || v.empty()) return failure("--scenario needs a scenario file (JSON)");
            cl.scenarioFile = v;
            scenario = true;
        } else if (arg == "--replay") {
            if (!value(v) || v.empty()) return failure("--replay needs a record file");
            cl.replayFile = v;
            replay = true;
        } else if (arg == "--record") {
            if (!value(v) || v.empty()) return failure("--record needs a file to write the record to");
            cl.recordFile = v;
            record = true;
        } else if (arg == "--screen") {
            if (!value(v) || v.empty()) return failure("--screen needs a screen name");
            cl.screen = v;
            screenGiven = true;
        } else {
            return failure("unknown argument '" + arg + "' (see --help)");
        }
    }

    if (help) {
        cl.mode = RunMode::Help;
        return {cl, {}};
    }
    if (screenshot && (headless || autoplay || scenario || replay))
        return failure("--screenshot cannot be combined with --headless, --autoplay, --scenario or --replay");
    if (static_cast<int>(autoplay) + static_cast<int>(scenario) + static_cast<int>(replay) > 1)
        return failure("--autoplay, --scenario and --replay are three different runs; give one");
    const bool headlessRun = autoplay || scenario || replay;
    if (headless != headlessRun) {
        if (headless)
            return failure(
                "--headless needs --autoplay, --scenario or --replay (there is nothing else to run "
                "without a window)");
        return failure(autoplay   ? "--autoplay needs --headless"
                       : scenario ? "--scenario needs --headless"
                                  : "--replay needs --headless");
    }
    if (scenario || replay) {
        const char* run = scenario ? "--scenario" : "--replay";
        cl.mode = scenario ? RunMode::Scenario : RunMode::Replay;
        // The file says which level, seed and start the run has.
        if (cl.level != 0)
            return failure(std::string("--level does not apply to ") + run + " (the file names it)");
        if (seedGiven)
            return failure(std::string("--seed does not apply to ") + run + " (the file names it)");
        if (runsGiven) return failure(std::string("--runs does not apply to ") + run);
        if (record) return failure(std::string("--record does not apply to ") + run);
        if (sizeGiven || cl.hidpi) return failure(std::string("--size and --hidpi do not apply to ") + run);
        if (screenGiven) return failure("--screen needs --screenshot FILE");
        return {cl, {}};
    }
    if (autoplay) {
        cl.mode = RunMode::Autoplay;
        if (cl.level == 0) return failure("--autoplay needs --level N (1 to 30)");
        if (sizeGiven) return failure("--size does not apply to --autoplay");
        if (cl.hidpi) return failure("--hidpi does not apply to --autoplay");
        if (screenGiven) return failure("--screen needs --screenshot FILE");
        if (record && cl.runs != 1)
            return failure("--record keeps one run; give --runs 1 or leave --runs out");
        return {cl, {}};
    }
    if (record && screenshot) return failure("--record cannot be combined with --screenshot");
    if (record && cl.level == 0)
        return failure("--record in the window needs --level N: the play it records");
    if (seedGiven && !record) return failure("--seed applies only to --headless --autoplay and --record");
    if (runsGiven) return failure("--runs applies only to --headless --autoplay");
    if (screenshot) {
        cl.mode = RunMode::Screenshot;
        if (!screenGiven) return failure("--screenshot needs --screen NAME");
        if (cl.hidpi) return failure("--hidpi does not apply to --screenshot");
        return {cl, {}};
    }
    if (screenGiven) return failure("--screen needs --screenshot FILE");
    cl.mode = RunMode::Window;
    return {cl, {}};
}

std::string usageText(const std::vector<std::string>& screens) {
    std::ostringstream out;
    out << "Usage:\n"
           "  orchard [--size WxH] [--hidpi] [--level N] [--save-dir DIR] [--res-dir DIR]\n"
           "      Opens the game window (sized to fit a 1080p desktop unless --size is given).\n"
           "  orchard --record FILE --level N [--seed S] [--size WxH] [--hidpi] [--save-dir DIR] [--res-dir "
           "DIR]\n"
           "      Opens the game window on level N and records the play into FILE.\n"
           "  orchard --headless --autoplay --level N [--seed S] [--runs K] [--record FILE] [--save-dir "
           "DIR]\n"
           "          [--res-dir DIR]\n"
           "      Plays level N with the built-in player and prints one JSON line per run.\n"
           "  orchard --headless --scenario FILE [--res-dir DIR]\n"
           "      Plays the scenario in FILE (JSON) and prints one JSON line per action.\n"
           "  orchard --headless --replay FILE [--res-dir DIR]\n"
           "      Plays a record back and prints the built-in player's result line.\n"
           "  orchard --screenshot FILE --screen NAME [--level N] [--size WxH] [--save-dir DIR] [--res-dir "
           "DIR]\n"
           "      Renders one screen off-screen to the PNG file FILE.\n"
           "  orchard --help\n"
           "\n"
           "Options:\n"
           "  --size WxH       the window's size (default 540x960; the phone surface inside stays\n"
           "                   640x1136); with --screenshot, the phone surface (default 640x1136)\n"
           "  --hidpi          full-resolution drawing and the high-density picture set\n"
           "  --level N        level 1 to 30: opens its play screen (window), plays it (autoplay),\n"
           "                   or chooses the level of --screen game\n"
           "  --seed S         the first run's seed for --autoplay (default 1), or the seed of a\n"
           "                   window --record (default: from the clock)\n"
           "  --runs K         number of --autoplay runs, seeds S, S+1, ... (default 1)\n"
           "  --save-dir DIR   folder of the profile (default $XDG_DATA_HOME/orchard or\n"
           "                   ~/.local/share/orchard)\n"
           "  --res-dir DIR    folder holding hd/, normal/ and sound/ (default $ORCHARD_RES,\n"
           "                   else res/ beside the program)\n"
           "  --record F       writes the play (level, seed, frames and every input) into F\n"
           "  --scenario F     a JSON scenario: level, seed, board and actions (see README)\n"
           "  --replay F       a record written by --record\n"
           "  --screenshot F   the PNG file to write\n"
           "  --screen NAME    the screen to render:";
    for (const auto& name : screens) out << ' ' << name;
    out << "\n  --help           this text\n";
    return out.str();
}

}  // namespace app
