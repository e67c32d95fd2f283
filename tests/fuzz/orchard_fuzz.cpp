// Feeds the game damaged inputs and counts what goes wrong: crashes, hangs and
// sanitizer reports (the sanitizer build makes a report exit with its own code,
// see tests/fuzz/run).
//
//   orchard_fuzz store COUNT SEED OUT   mutated profile files (and journals), each
//                                       opened by the real game as a start would,
//                                       played on, closed and opened again
//   orchard_fuzz files COUNT SEED OUT   mutated scenario and record files, each
//                                       run as --scenario or --replay runs it
//
// Every input runs in a child process of its own, a few at a time, under a
// time limit; OUT keeps the inputs that crashed, hung or were reported.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/settings_store.h"
#include "file_bytes.h"
#include "harness/autoplay.h"
#include "harness/headless_session.h"
#include "harness/replay_play.h"
#include "harness/scenario_play.h"
#include "profile/zq_app.h"

namespace fs = std::filesystem;

namespace {

// Exit codes the run script gives the sanitizers.
constexpr int kAddressReport = 86;
constexpr int kUndefinedReport = 87;
constexpr int kLeakReport = 88;
constexpr int kParallel = 6;
constexpr unsigned kSecondsPerInput = 120;

/// Runs `work` in a child with its output silenced and a time limit; the
/// child's wait status is collected later.
pid_t spawn(const std::function<int()>& work) {
    const pid_t child = ::fork();
    if (child != 0) return child;
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, STDOUT_FILENO);
    ::dup2(quiet, STDERR_FILENO);
    ::alarm(kSecondsPerInput);
    std::exit(work());  // exit, not _exit: the leak check runs at exit
}

struct Tally {
    long inputs = 0, clean = 0, refused = 0, failed = 0, crashes = 0, hangs = 0, reports = 0;
    std::map<std::string, long> verdicts;
    void add(int status, const fs::path& input, const fs::path& out) {
        ++inputs;
        const std::string verdict = readBytes(input / "verdict");
        if (!verdict.empty()) ++verdicts[verdict];
        const char* kept = nullptr;
        if (WIFSIGNALED(status)) {
            if (WTERMSIG(status) == SIGALRM) {
                ++hangs;
                kept = "hang";
            } else {
                ++crashes;
                kept = "crash";
            }
        } else if (WIFEXITED(status)) {
            const int code = WEXITSTATUS(status);
            if (code == kAddressReport || code == kUndefinedReport || code == kLeakReport) {
                ++reports;
                kept = "report";
            } else if (code == 0) {
                ++clean;
            } else if (code == 2) {
                ++refused;
            } else {
                ++failed;
                kept = "failed";
            }
        }
        // A damaged profile must be set aside or used, never left for memory only.
        if (kept == nullptr && verdict == "kept in memory") kept = "memory";
        if (kept != nullptr) {
            std::error_code ec;
            const fs::path keep = out / (std::string(kept) + "-" + std::to_string(inputs));
            fs::create_directories(keep, ec);
            fs::copy(input, keep, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        }
    }
    void print(const char* what) const {
        std::printf(
            "%s: %ld inputs, %ld ran through, %ld refused with a message, %ld failed otherwise, %ld crashes, "
            "%ld hangs, %ld sanitizer reports\n",
            what, inputs, clean, refused, failed, crashes, hangs, reports);
        for (const auto& [verdict, count] : verdicts) std::printf("  %s: %ld\n", verdict.c_str(), count);
    }
};

/// Runs `count` inputs, `kParallel` at a time: `write(i, folder)` puts input i
/// in a fresh folder under `work`, `run(folder)` is what the child does with
/// it. Prints the tally as `what`; 0 when no input failed, crashed, hung or
/// was reported.
int runAll(const char* what, long count, const fs::path& out, const fs::path& work,
           const std::function<void(long, const fs::path&)>& write,
           const std::function<int(const fs::path&)>& run) {
    Tally tally;
    std::map<pid_t, fs::path> running;
    const auto reap = [&] {
        int status = 0;
        const pid_t done = ::wait(&status);
        if (done <= 0) return;
        const auto found = running.find(done);
        if (found == running.end()) return;
        tally.add(status, found->second, out);
        std::error_code ec;
        fs::remove_all(found->second, ec);
        running.erase(found);
    };
    for (long i = 0; i < count; ++i) {
        while (running.size() >= kParallel) reap();
        const fs::path input = work / ("input-" + std::to_string(i));
        fs::create_directories(input);
        write(i, input);
        running.emplace(spawn([&] { return run(input); }), input);
    }
    while (!running.empty()) reap();
    tally.print(what);
    return tally.failed + tally.crashes + tally.hangs + tally.reports == 0 ? 0 : 1;
}

// ---- mutations --------------------------------------------------------------

using Random = std::mt19937_64;

std::size_t pick(Random& random, std::size_t n) {
    return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
}

/// One to eight edits of the kinds that damage files: bit flips, bytes set,
/// ranges cut, copied or zeroed, and the file cut short.
std::string mutate(std::string bytes, Random& random, const std::vector<std::string>& tokens) {
    // Text files are mostly given edits that keep them readable (numbers at
    // an edge), so the checks of their fields and the play behind are reached.
    const bool gentle = !tokens.empty() && pick(random, 2) == 0;
    const int edits = gentle ? 1 + static_cast<int>(pick(random, 3)) : 1 + static_cast<int>(pick(random, 8));
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
        const std::size_t at = pick(random, bytes.size());
        switch (gentle ? 7 : pick(random, tokens.empty() ? 6 : 8)) {
            case 0:
                bytes[at] = static_cast<char>(bytes[at] ^ (1 << pick(random, 8)));
                break;
            case 1:
                bytes[at] = static_cast<char>(pick(random, 256));
                break;
            case 2: {
                const std::size_t n = std::min(bytes.size() - at, 1 + pick(random, 64));
                bytes.erase(at, n);
                break;
            }
            case 3: {
                const std::size_t from = pick(random, bytes.size());
                const std::size_t n = std::min(bytes.size() - from, 1 + pick(random, 512));
                bytes.insert(at, bytes.substr(from, n));
                break;
            }
            case 4: {
                const std::size_t n = std::min(bytes.size() - at, 1 + pick(random, 4096));
                std::fill_n(bytes.begin() + static_cast<long>(at), n, '\0');
                break;
            }
            case 5:
                bytes.resize(at);
                break;
            case 6:
                bytes.insert(at, tokens[pick(random, tokens.size())]);
                break;
            default: {
                // A number replaced by one at an edge.
                // Numbers at an edge, and ordinary ones that keep a file valid more often.
                static const char* edges[] = {
                    "0",      "-1",  "2147483647", "-2147483648", "9223372036854775808",
                    "1e309",  "-0",  "0.0000001",  "49",          "31",
                    "1e-400", "NaN", "1",          "2",           "3",
                    "5",      "7",   "12",         "28",          "30",
                    "48",     "6"};
                const std::size_t digit = bytes.find_first_of("0123456789", at);
                if (digit == std::string::npos) break;
                const std::size_t end = bytes.find_first_not_of("0123456789.eE-+", digit);
                bytes.replace(digit, (end == std::string::npos ? bytes.size() : end) - digit,
                              edges[pick(random, std::size(edges))]);
                break;
            }
        }
    }
    return bytes;
}

// ---- store files --------------------------------------------------------------

/// A played profile: a clean one, and one whose last writes are still in its
/// journal (as a killed game leaves it).
void makeSeedProfiles(const fs::path& clean, const fs::path& journalled) {
    const pid_t child = spawn([&] {
        harness::AutoplayOptions options;
        options.level = 5;
        options.seed = 2;
        options.tutorialDone = true;
        options.saveDir = clean;
        return harness::runAutoplay(options);
    });
    int status = 0;
    ::waitpid(child, &status, 0);
    const pid_t killed = ::fork();
    if (killed == 0) {
        long writes = 0;
        eng::SettingsStore::shared().setWriteObserver([&](eng::SettingsStore::WriteEvent) {
            if (++writes == 400) ::raise(SIGKILL);
        });
        harness::AutoplayOptions options;
        options.level = 8;
        options.seed = 3;
        options.tutorialDone = true;
        options.saveDir = journalled;
        std::exit(harness::runAutoplay(options));
    }
    ::waitpid(killed, &status, 0);
}

/// What a start does with a profile, twice: boot, the title menu loads (or
/// mends, or starts) the profile, a level is played a little and saves.
int openTwice(const fs::path& dir) {
    for (int round = 0; round < 2; ++round) {
        harness::SessionOptions options;
        options.saveDir = dir;
        harness::HeadlessSession session(options);
        if (!session.booted()) return 1;
        if (round == 0) {
            // What the store made of the damage, for the figures.
            const eng::SettingsStore& store = session.store();
            const char* verdict = store.inMemory()                     ? "kept in memory"
                                  : store.salvagedValues() > 0         ? "set aside, its values kept"
                                  : store.setAside().has_value()       ? "set aside, a fresh profile"
                                  : store.foreignJournal().has_value() ? "its journal set aside"
                                                                       : "opened as it was";
            writeBytes(dir / "verdict", verdict);
        }
        session.advanceFrames(3);
        ZQ_App& profile = session.profile();
        profile.set(profile.g_n(), profile.g_n() + 1);
        session.startLevel(1 + round * 4);
        session.advanceSteps(60);
    }
    return 0;
}

int fuzzStores(long count, unsigned long seed, const fs::path& out) {
    const fs::path work = out / "work";
    fs::create_directories(work);
    const fs::path clean = work / "seed-clean", journalled = work / "seed-journal";
    makeSeedProfiles(clean, journalled);
    const std::string cleanFile = readBytes(clean / "profile.sqlite");
    const std::string journalFile = readBytes(journalled / "profile.sqlite");
    const std::string journal = readBytes(journalled / "profile.sqlite-wal");
    if (cleanFile.empty() || journal.empty()) {
        std::fprintf(stderr, "orchard_fuzz: no seed profiles were made\n");
        return 1;
    }
    Random random(seed);
    return runAll(
        "store files", count, out, work,
        [&](long i, const fs::path& dir) {
            // Half damage a clean file, half a file with its journal (either
            // damaged); a sixth of the clean ones lose a bit of the header's
            // magic or page count, and another sixth the whole first page.
            if (i % 6 == 2 && cleanFile.size() >= 100) {
                std::string bytes = cleanFile;
                const std::size_t at = pick(random, 2) == 0 ? pick(random, 16) : 28 + pick(random, 4);
                bytes[at] = static_cast<char>(bytes[at] ^ (1 << pick(random, 8)));
                writeBytes(dir / "profile.sqlite", bytes);
            } else if (i % 6 == 4 && cleanFile.size() >= 2 * 4096) {
                std::string bytes = cleanFile;
                if (pick(random, 2) == 0)
                    std::fill(bytes.begin(), bytes.begin() + 4096, '\0');
                else
                    bytes = bytes.substr(0, bytes.size() - 4096);  // or the last one
                writeBytes(dir / "profile.sqlite", bytes);
            } else if (i % 2 == 0) {
                writeBytes(dir / "profile.sqlite", mutate(cleanFile, random, {}));
            } else {
                const bool damageJournal = pick(random, 2) == 0;
                writeBytes(dir / "profile.sqlite",
                           damageJournal ? journalFile : mutate(journalFile, random, {}));
                writeBytes(dir / "profile.sqlite-wal", damageJournal ? mutate(journal, random, {}) : journal);
            }
        },
        openTwice);
}

// ---- scenario and record files -------------------------------------------------------

const char* kScenario = R"({
  "level": 2, "seed": 7,
  "board": [0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2,
            0, 3, 3, 3, 3, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0],
  "specials": {"10": "bomb", "30": "cross"},
  "locks": {"26": 2},
  "tiles": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
            1, 1, 1, 1, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0],
  "magic": 10, "tutorial": false, "hired": [true, false], "skillLevel": [1, 6],
  "actions": [{"tap": 23}, {"wait": 28}, {"shake": true}, {"skill": 0}, {"tap": 10}, {"wait": 5}]
})";

const std::vector<std::string> kJsonTokens = {
    "{",
    "}",
    "[",
    "]",
    ",",
    ":",
    "\"",
    "null",
    "true",
    "false",
    "\"tap\"",
    "\\u0000",
    "\\ud800",
    "\xff\xfe",
    "1e400",
    "-0",
    "[[[[[[[[",
    "]]]]]]]]",
    "{\"a\":",
    "\"level\":",
    "\"frames\":[[1000000,0.25]]",
    "\"inputs\":[]",
    "\"wait\":100000",
    "\"tap\":48",
};

int fuzzFiles(long count, unsigned long seed, const fs::path& out) {
    const fs::path work = out / "work";
    fs::create_directories(work);
    // A real record of the built-in player's play.
    const fs::path recorded = work / "seed-record.json";
    const pid_t child = spawn([&] {
        harness::AutoplayOptions options;
        options.level = 3;
        options.seed = 2;
        options.recordFile = recorded;
        return harness::runAutoplay(options);
    });
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::string record = readBytes(recorded);
    if (record.empty()) {
        std::fprintf(stderr, "orchard_fuzz: no seed record was made\n");
        return 1;
    }
    Random random(seed);
    return runAll(
        "scenario and record files", count, out, work,
        [&](long i, const fs::path& dir) {
            const bool scenario = i % 2 == 0;
            writeBytes(dir / (scenario ? "scenario.json" : "record.json"),
                       mutate(scenario ? kScenario : record, random, kJsonTokens));
        },
        [](const fs::path& dir) {
            std::ostringstream sink;
            const bool scenario = fs::exists(dir / "scenario.json");
            const int code = scenario ? harness::runScenarioFile(dir / "scenario.json", sink, sink)
                                      : harness::runReplayFile(dir / "record.json", sink, sink);
            return code;
        });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: orchard_fuzz store|files COUNT SEED OUT\n");
        return 2;
    }
    const std::string mode = argv[1];
    const long count = std::atol(argv[2]);
    const unsigned long seed = std::strtoul(argv[3], nullptr, 10);
    const fs::path out = argv[4];
    fs::create_directories(out);
    if (mode == "store") return fuzzStores(count, seed, out);
    if (mode == "files") return fuzzFiles(count, seed, out);
    std::fprintf(stderr, "orchard_fuzz: unknown mode '%s'\n", mode.c_str());
    return 2;
}
