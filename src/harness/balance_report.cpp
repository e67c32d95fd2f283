/*
 * Plays each chosen level many times with each chosen player, spread over worker processes, and
 * turns the results into a table of runs and an HTML page. runBalanceReport checks the options,
 * builds one Job per player, level and seed, and hands them to playAll, where a worker calls play
 * and sends a JobAnswer back. The sorted runs go to summarise, whose best seeds are played a
 * second time to write records. The two report files are written last, through writeFile, so a
 * failed run leaves them as they were.
 */
#include "harness/balance_report.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <numeric>
#include <optional>
#include <tuple>

#include "data/level_maps.h"
#include "harness/balance_page.h"
#include "harness/balance_summary.h"
#include "harness/player.h"
#include "harness/player_run.h"
#include "harness/svg_plot.h"
#include "harness/worker_pool.h"

namespace harness {

namespace {

/// One job's answer, as it comes back from a worker: plain bytes.
struct JobAnswer {
    // The answer crosses between processes as raw memory, so no field may own memory through a
    // pointer; that is why the error below is a fixed array and not a string.
    BalanceRun run;
    bool ok = false;
    char error[240] = {};
};

struct Job {
    int player;
    int level;
    long seed;
    std::filesystem::path recordFile;  ///< empty: not recorded
};

/// A folder in memory for the workers' scratch profiles, unless TMPDIR names
/// one: every run writes and syncs a whole profile, which on a disk costs
/// more waiting than the play costs work. Empty when there is none.
std::string memoryTemp() {
    if (::getenv("TMPDIR") != nullptr) return {};
    // getenv may give null, and the cast makes both entries one pointer type, which the braced
    // list needs.
    for (const char* candidate : {static_cast<const char*>(::getenv("XDG_RUNTIME_DIR")), "/dev/shm"}) {
        std::error_code ec;
        // The error_code overload answers false for a path that cannot be examined, where the
        // other would throw. Making entries in a folder takes both write and search permission.
        if (candidate != nullptr && *candidate != '\0' && std::filesystem::is_directory(candidate, ec) &&
            ::access(candidate, W_OK | X_OK) == 0)
            return candidate;
    }
    return {};
}

// Dereferencing the made player relies on runBalanceReport having tried each name with makePlayer
// before any job was built.
JobAnswer play(const Job& job, const std::vector<std::string>& players, const std::string& temp) {
    // Only the worker's own environment changes: jobs run in the worker processes.
    if (!temp.empty()) ::setenv("TMPDIR", temp.c_str(), 1);
    JobAnswer answer;
    answer.run.player = job.player;
    answer.run.level = job.level;
    answer.run.seed = job.seed;
    const std::unique_ptr<Player> player =
        makePlayer(players[static_cast<std::size_t>(job.player)], job.seed);
    PlayerRunSetup setup;
    setup.level = job.level;
    setup.seed = job.seed;
    setup.recordFile = job.recordFile;
    const PlayerRunOutcome outcome = playLevel(*player, setup);
    answer.run.result = outcome.result;
    answer.run.tally = outcome.tally;
    answer.run.decisions = outcome.decisions;
    answer.run.thinkNanos = outcome.thinkNanos;
    answer.run.thinkCpuNanos = outcome.thinkCpuNanos;
    // Success is read from the full message, which is then cut to 239 characters and a terminating
    // zero to fit the array.
    answer.ok = outcome.error.empty();
    std::snprintf(answer.error, sizeof answer.error, "%s", outcome.error.c_str());
    return answer;
}

std::string describe(const Job& job, const std::vector<std::string>& players) {
    return players[static_cast<std::size_t>(job.player)] + " on level " + std::to_string(job.level) +
           " with seed " + std::to_string(job.seed);
}

/// Plays every job in the workers; false (with the reasons on `err`) when any did not end well.
bool playAll(const std::vector<Job>& jobs, const std::vector<std::string>& players, int workers,
             std::vector<BalanceRun>& runs, std::ostream& err) {
    std::vector<std::string> failures;
    const std::string temp = memoryTemp();
    const auto answers = runInWorkers<JobAnswer>(
        static_cast<int>(jobs.size()), workers,
        [&](int i) { return play(jobs[static_cast<std::size_t>(i)], players, temp); }, failures);
    // Job i and answer i belong together, and good runs are appended in that order. A true result
    // therefore means that runs gained exactly one entry per job, in job order, which the
    // recording pass relies on. The loops go on after a failure so that each reason is printed.
    bool ok = true;
    for (const std::string& failure : failures) {
        err << "orchard: balance report: " << failure << '\n';
        ok = false;
    }
    for (std::size_t i = 0; i < answers.size(); ++i) {
        if (!answers[i]) {
            err << "orchard: balance report: the run of " << describe(jobs[i], players)
                << " did not finish\n";
            ok = false;
        } else if (!answers[i]->ok) {
            err << "orchard: balance report: " << describe(jobs[i], players) << ": " << answers[i]->error
                << '\n';
            ok = false;
        } else {
            runs.push_back(answers[i]->run);
        }
    }
    return ok;
}

bool writeFile(const std::filesystem::path& file, const std::string& text, std::ostream& err) {
    // The text first goes to a neighbour such as runs.tsv.part, which is then renamed over the
    // target, so a write that fails halfway leaves an earlier file whole.
    std::filesystem::path part = file;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << text;
        // Buffered text may fail only when it reaches the file, so it is flushed before the
        // stream's state is tested. The enclosing block closes the stream before the rename.
        out.flush();
        if (!out) {
            err << "orchard: " << file.string() << ": cannot be written\n";
            std::error_code ignored;
            std::filesystem::remove(part, ignored);
            return false;
        }
    }
    std::error_code moved;
    std::filesystem::rename(part, file, moved);
    if (moved) {
        err << "orchard: " << file.string() << ": cannot be written (" << moved.message() << ")\n";
        std::error_code ignored;
        std::filesystem::remove(part, ignored);
        return false;
    }
    return true;
}

std::string runsTable(const std::vector<BalanceRun>& runs, const std::vector<std::string>& players) {
    std::string tsv =
        "player\tlevel\tseed\tscore\tstars\twon\tsteps\ttaps\tbombs\tfires\tcrosses\tchains\tsupers\t"
        "reshuffles\tleft_at_1\tleft_at_2\tleft_at_3\n";
    for (const BalanceRun& r : runs) {
        const RunTally& t = r.tally;
        tsv += players[static_cast<std::size_t>(r.player)];
        // The order must match the header above column for column: the player's name and these 16
        // values fill its 17 columns.
        const long values[] = {r.level,
                               r.seed,
                               r.result.score,
                               r.result.stars,
                               r.result.won ? 1 : 0,
                               r.result.steps,
                               t.taps,
                               t.bombsMade,
                               t.firesMade,
                               t.crossesMade,
                               t.chains,
                               t.supers,
                               t.reshuffles,
                               t.timeLeftAtThreshold[0],
                               t.timeLeftAtThreshold[1],
                               t.timeLeftAtThreshold[2]};
        for (const long v : values) tsv += "\t" + std::to_string(v);
        tsv += '\n';
    }
    return tsv;
}

std::string recordName(const std::string& player, int level) {
    char name[64];
    // Level 7 of a player called x gives x-level-07.json.
    std::snprintf(name, sizeof name, "%s-level-%02d.json", player.c_str(), level);
    return name;
}

}  // namespace

int runBalanceReport(const BalanceOptions& options, std::ostream& out, std::ostream& err) {
    std::vector<std::string> players = options.players.empty() ? playerNames() : options.players;
    for (const std::string& name : players) {
        if (makePlayer(name, 1) == nullptr) {
            err << "orchard: balance report: there is no player '" << name << "'\n";
            return 2;
        }
    }
    std::vector<int> levels = options.levels;
    if (levels.empty()) {
        levels.resize(data::kLevelCount);
        std::iota(levels.begin(), levels.end(), 1);
    }
    // Sorted and freed of duplicates, {3, 1, 3} becomes {1, 3}: no level is played twice with the
    // same seeds, and the range check needs only the first and last entry.
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    if (options.runs < 1 || levels.front() < 1 || levels.back() > data::kLevelCount) {
        err << "orchard: balance report: nothing to play\n";
        return 2;
    }
    const int workers = options.workers > 0 ? options.workers : coreCount();

    std::error_code made;
    std::filesystem::create_directories(options.outDir / "records", made);
    if (made) {
        err << "orchard: " << options.outDir.string() << ": cannot be made (" << made.message() << ")\n";
        return 1;
    }

    // The longest plays go first, so no worker is left with a long one at the end.
    std::vector<Job> jobs;
    // With two players, levels 1 and 2 and two runs, player 1 on level 2 with firstSeed comes
    // first, and player 0 on level 1 with firstSeed + 1 comes last.
    for (int p = static_cast<int>(players.size()) - 1; p >= 0; --p)
        for (auto level = levels.rbegin(); level != levels.rend(); ++level)
            for (int r = 0; r < options.runs; ++r) jobs.push_back({p, *level, options.firstSeed + r, {}});
    std::vector<BalanceRun> runs;
    if (!playAll(jobs, players, workers, runs, err)) return 1;
    // Puts the runs into an order that does not depend on the order of play, so the table and the
    // page do not either.
    std::sort(runs.begin(), runs.end(), [](const BalanceRun& a, const BalanceRun& b) {
        return std::tie(a.player, a.level, a.seed) < std::tie(b.player, b.level, b.seed);
    });
    const std::vector<LevelSummary> summaries = summarise(runs);

    // Neither the worker count nor the thinking times go into the page: they vary between machines
    // and would change the bytes of an otherwise equal report. They are only printed at the end.
    BalancePageInput page;
    page.players = players;
    for (const std::string& name : players) page.playerNotes.push_back(playerDescription(name));
    page.runsPerLevel = options.runs;
    page.firstSeed = options.firstSeed;
    page.summaries = summaries;
    page.recordFiles.assign(summaries.size(), std::string());

    if (options.keepRecords) {
        // Each best run is played again, recorded; it must give the same score.
        std::vector<Job> best;
        for (const LevelSummary& s : summaries)
            best.push_back({s.player, s.level, s.bestSeed,
                            options.outDir / "records" /
                                recordName(players[static_cast<std::size_t>(s.player)], s.level)});
        std::vector<BalanceRun> again;
        if (!playAll(best, players, workers, again, err)) return 1;
        // again[i], best[i] and summaries[i] stand for the same player and level, since best was
        // built in summary order and playAll kept it. A differing score means the record does not
        // show the run the summary names, so the report stops before its two files are written.
        for (std::size_t i = 0; i < summaries.size(); ++i) {
            if (again[i].result.score != summaries[i].bestScore) {
                err << "orchard: balance report: " << describe(best[i], players) << " scored "
                    << again[i].result.score << " when recorded, " << summaries[i].bestScore << " before\n";
                return 1;
            }
            // Relative to outDir, where index.html lies, so the folder can be moved as a whole.
            page.recordFiles[i] = "records/" + best[i].recordFile.filename().string();
        }
    }

    if (!writeFile(options.outDir / "runs.tsv", runsTable(runs, players), err) ||
        !writeFile(options.outDir / "index.html", balancePage(page), err))
        return 1;

    out << "orchard: balance report: " << runs.size() << " runs of " << levels.size() << " level"
        << (levels.size() == 1 ? "" : "s") << " by " << players.size() << " player"
        << (players.size() == 1 ? "" : "s") << " in " << workers << " worker" << (workers == 1 ? "" : "s")
        << " -> " << (options.outDir / "index.html").string() << '\n';
    const std::vector<int> never = levelsNeverWon(summaries);
    if (!never.empty()) {
        out << "orchard: balance report: no run won level" << (never.size() > 1 ? "s" : "");
        for (const int level : never) out << ' ' << level;
        out << '\n';
    }
    for (std::size_t p = 0; p < players.size(); ++p) {
        long decisions = 0;
        std::int64_t nanos = 0;
        std::int64_t cpu = 0;
        for (const BalanceRun& r : runs) {
            if (r.player != static_cast<int>(p)) continue;
            decisions += r.decisions;
            nanos += r.thinkNanos;
            cpu += r.thinkCpuNanos;
        }
        // Nanoseconds become milliseconds and are shared among the taps: 6,000,000 ns over 4
        // decisions is 1.5 ms. The check below keeps a player with no decisions from dividing by
        // zero.
        const auto perTap = [decisions](std::int64_t total) {
            return fixedText(static_cast<double>(total) / 1e6 / static_cast<double>(decisions), 3);
        };
        if (decisions > 0)
            out << "orchard: balance report: " << players[p] << " thought " << perTap(cpu)
                << " ms of CPU per tap on average, " << perTap(nanos) << " ms on the clock (" << decisions
                << " taps)\n";
    }
    return 0;
}

}  // namespace harness
