/*
 * Turns a flat list of runs into one set of figures per player and level. summarise groups
 * pointers to the runs, orders each group by seed, and has summariseOne total and average it, with
 * medianOf for the middle values. The input must stay unchanged meanwhile, since the groups point
 * into it.
 */
#include "harness/balance_summary.h"

#include <algorithm>
#include <map>
#include <utility>

#include "data/level_scores.h"

namespace harness {

double medianOf(const std::vector<int>& ascending) {
    if (ascending.empty()) return 0.0;
    const std::size_t n = ascending.size();
    if (n % 2 == 1) return ascending[n / 2];
    // The cast comes before the sum, so two large ints cannot overflow and the half is kept: {3,
    // 4} gives 3.5.
    return (static_cast<double>(ascending[n / 2 - 1]) + ascending[n / 2]) / 2.0;
}

namespace {

LevelSummary summariseOne(int player, int level, const std::vector<const BalanceRun*>& runs) {
    LevelSummary s;
    s.player = player;
    s.level = level;
    // Levels count from 1 and the tables from 0, so level must be at least 1.
    const auto index = static_cast<std::size_t>(level - 1);
    s.seconds = data::levelTimes[index];
    s.thresholds = {data::game_win_num[index], data::game_win_num2[index], data::game_win_num3[index]};

    std::array<std::vector<int>, 3> timeLeft;
    double sum = 0;
    for (const BalanceRun* run : runs) {
        const int score = run->result.score;
        s.scores.push_back(score);
        s.scoresBySeed.push_back(score);
        sum += score;
        // The size test takes the first run whatever its score, so the initial bestScore of 0 is
        // not mistaken for a result.
        if (s.scores.size() == 1 || score > s.bestScore || (score == s.bestScore && run->seed < s.bestSeed)) {
            s.bestScore = score;
            s.bestSeed = run->seed;
        }
        s.starRuns[static_cast<std::size_t>(std::clamp(run->result.stars, 0, 3))] += 1;
        if (run->result.won) ++s.wonRuns;
        for (std::size_t k = 0; k < 3; ++k) {
            const int left = run->tally.timeLeftAtThreshold[k];
            // A negative value marks a threshold the run did not reach; 0 counts as reached with
            // no time left.
            if (left < 0) continue;
            ++s.reachedRuns[k];
            timeLeft[k].push_back(left);
        }
        s.taps += run->tally.taps;
        s.specials += run->tally.specialsMade();
        s.bombs += run->tally.bombsMade;
        s.fires += run->tally.firesMade;
        s.crosses += run->tally.crossesMade;
        s.chains += run->tally.chains;
        s.supers += run->tally.supers;
        s.reshuffles += run->tally.reshuffles;
    }
    std::sort(s.scores.begin(), s.scores.end());
    for (std::size_t k = 0; k < 3; ++k) {
        std::sort(timeLeft[k].begin(), timeLeft[k].end());
        s.medianTimeLeftAt[k] = medianOf(timeLeft[k]);
    }
    const double n = static_cast<double>(runs.size());
    s.medianScore = medianOf(s.scores);
    s.meanScore = sum / n;
    // Up to here these fields hold sums. n is at least 1, since a group exists only once a run was
    // put in it.
    for (double* mean :
         {&s.taps, &s.specials, &s.bombs, &s.fires, &s.crosses, &s.chains, &s.supers, &s.reshuffles})
        *mean /= n;
    return s;
}

}  // namespace

std::vector<LevelSummary> summarise(const std::vector<BalanceRun>& runs) {
    std::map<std::pair<int, int>, std::vector<const BalanceRun*>> groups;
    for (const BalanceRun& run : runs) groups[{run.player, run.level}].push_back(&run);
    for (auto& [key, members] : groups)
        std::stable_sort(members.begin(), members.end(),
                         [](const BalanceRun* a, const BalanceRun* b) { return a->seed < b->seed; });
    std::vector<LevelSummary> summaries;
    for (const auto& [key, members] : groups)
        summaries.push_back(summariseOne(key.first, key.second, members));
    return summaries;
}

}  // namespace harness
