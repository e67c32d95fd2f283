/*
 * Plays a level in a forked child, kills it at a chosen write or moment, and judges the save it
 * leaves. playInChild learns the write count through a pipe and the manner of the end from
 * waitpid. readProfile then turns the store into text keys, and inconsistency compares them with
 * those of the same play left unkilled.
 */
#include "support/kill_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string_view>

#include "engine/core/settings_store.h"
#include "harness/autoplay.h"
#include "profile/achievement_list.h"

namespace killrun {

namespace {

// A missing key and a stored zero or "false" read the same. Text that is neither a flag nor a
// number makes std::stoi throw.
int number(const Keys& keys, const std::string& key) {
    const auto found = keys.find(key);
    if (found == keys.end()) return 0;
    if (found->second == "true") return 1;
    if (found->second == "false") return 0;
    return std::stoi(found->second);
}

std::string indexed(std::string_view prefix, int index) {
    return std::string(prefix) + std::to_string(index);
}

/// The keys a level end writes for level `level`.
std::vector<std::string> levelEndKeys(int level) {
    // Levels count from 1 and key suffixes from 0: level 2 writes lv_play1 and lv_star1, and
    // lv_open2 opens level 3. Level 30 has no next level to open.
    std::vector<std::string> keys = {indexed("lv_play", level - 1), indexed("lv_star", level - 1),
                                     indexed("p_b_n", level - 1), "g_n", "j_n"};
    if (level < 30) keys.push_back(indexed("lv_open", level));
    return keys;
}

}  // namespace

Reading readProfile(const std::filesystem::path& dir) {
    Reading reading;
    eng::SettingsStore store;
    store.open(dir / "profile.sqlite");
    // Asked before close(), since a closed store would count as damaged.
    reading.damaged = store.setAside().has_value() || store.foreignJournal().has_value() || !store.isOpen() ||
                      store.inMemory();
    for (auto& [key, value] : store.dump()) reading.keys.emplace(key, value);
    store.close();
    return reading;
}

Outcome playInChild(const std::filesystem::path& dir, const Play& play, long killAt,
                    double killAfterSeconds) {
    const auto start = std::chrono::steady_clock::now();
    int report[2];
    if (::pipe(report) != 0) return {};
    const pid_t child = ::fork();
    if (child < 0) return {};
    if (child == 0) {
        ::close(report[0]);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        long writes = 0;
        // Installed before the play starts so that its first write counts as 1. The count is
        // raised before the comparison, so a killAt of 0 never matches.
        eng::SettingsStore::shared().setWriteObserver([&](eng::SettingsStore::WriteEvent) {
            if (++writes == killAt) ::raise(SIGKILL);
        });
        harness::AutoplayOptions options;
        options.level = play.level;
        options.seed = play.seed;
        options.tutorialDone = true;
        options.saveDir = dir;
        const int status = harness::runAutoplay(options);
        // Reached only when the play returns, so a killed child sends no count. Leaving by _exit
        // keeps this copy of the test process from running the parent's exit handlers or flushing
        // its buffers.
        if (::write(report[1], &writes, sizeof writes) != sizeof writes) ::_exit(3);
        ::_exit(status);
    }
    ::close(report[1]);
    // A child that has already ended stays unreaped until waitpid, so the signal cannot hit
    // another process that took over its number.
    if (killAfterSeconds > 0) {
        ::usleep(static_cast<useconds_t>(killAfterSeconds * 1e6));
        ::kill(child, SIGKILL);
    }
    Outcome outcome;
    long writes = 0;
    // Waits until the child reports or dies. With the parent's write end closed, a killed child
    // gives end of file and writes stays 0.
    if (::read(report[0], &writes, sizeof writes) == sizeof writes) outcome.writes = writes;
    ::close(report[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return outcome;
    outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    outcome.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return outcome;
}

std::string inconsistency(const Keys& found, const Keys& after, const Play& play) {
    // A first start is kept whole or not at all.
    if (found.count("isHaveSaveFileXml") != 0 && number(found, "lv_open0") != 1)
        return "a marked save with level 1 locked";
    if (found.count("isHaveSaveFileXml") == 0 && !found.empty()) return "keys without the save marker";

    // The level end is there in full, or not at all.
    bool allBefore = true, allAfter = true;
    for (const auto& key : levelEndKeys(play.level)) {
        // "Before" means zero, so the play must start from a profile where these keys are unset.
        // If the full play ends with lv_play1=1 and lv_star1=3, then 1 and 0 match neither state
        // and are reported as "lv_star1=0/3".
        allBefore = allBefore && number(found, key) == 0;
        allAfter = allAfter && number(found, key) == number(after, key);
    }
    if (!allBefore && !allAfter) {
        std::string why = "part of the level end:";
        for (const auto& key : levelEndKeys(play.level))
            why += " " + key + "=" + std::to_string(number(found, key)) + "/" +
                   std::to_string(number(after, key));
        return why;
    }

    // The all-time counters only grow to where the whole play takes them,
    // and every achievement unlocked is one they reached.
    using namespace achievements;
    const struct {
        const char* counter;
        int first;
    } groups[] = {{"do_bomb_num", kBombFirst}, {"do_fire_num", kFireFirst}, {"do_cross_num", kCrossFirst}};
    for (const auto& g : groups) {
        const int count = number(found, g.counter);
        if (count < 0 || count > number(after, g.counter)) return std::string(g.counter) + " out of range";
        for (std::size_t step = 0; step < kSpecialThresholds.size(); ++step) {
            const int k = g.first + static_cast<int>(step);
            // Only an unlock without its count is refused. A reached count whose unlock is still
            // missing passes, as a kill may fall between the two writes.
            if (number(found, indexed("cj_open", k)) == 1 && count < kSpecialThresholds[step])
                return "achievement " + std::to_string(k) + " without its count";
        }
    }
    return {};
}

}  // namespace killrun
