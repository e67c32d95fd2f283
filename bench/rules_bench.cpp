// The rules without the screen: one turn (a tap played to rest, no
// animation time) as a searching player would play it, and a whole 60-second
// level of such turns chosen the way the built-in player chooses.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "rules/falls.h"
#include "rules/turn.h"

namespace {

using Clock = std::chrono::steady_clock;

/// Level 8: 60 seconds, formation tiles, a random deal.
constexpr int kLevel = 8;
/// The built-in player taps 75 times in a 60-second level.
constexpr int kTurnsInALevel = 75;

/// Boards met in play: each the board after a few turns of a fresh deal.
std::vector<rules::BoardValue> boardsInPlay() {
    std::vector<rules::BoardValue> boards;
    for (std::uint64_t seed = 1; boards.size() < 256; ++seed) {
        rules::Rand48 random(seed);
        rules::BoardValue board = rules::dealLevel(kLevel, random);
        board.magicCap = 150;
        for (int turn = 0; turn < static_cast<int>(seed % 40); ++turn) {
            const int cell = rules::builtInChoice(board);
            if (cell < 0) break;
            (void)rules::playTurn(board, cell, random);
            board.comboCount = 0;
            board.super = false;
        }
        if (rules::builtInChoice(board) >= 0) boards.push_back(board);
    }
    return boards;
}

void BM_RulesOnlyTurn(benchmark::State& state) {
    const std::vector<rules::BoardValue> boards = boardsInPlay();
    std::vector<double> seconds;
    std::size_t i = 0;
    rules::Rand48 random(7);
    for (auto _ : state) {
        rules::BoardValue board = boards[i++ % boards.size()];
        const auto start = Clock::now();
        const rules::TurnResult r = rules::playTurn(board, rules::builtInChoice(board), random);
        const double spent = std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::DoNotOptimize(r);
        state.SetIterationTime(spent);
        seconds.push_back(spent);
    }
    std::nth_element(seconds.begin(), seconds.begin() + seconds.size() / 2, seconds.end());
    state.counters["median_us"] = seconds[seconds.size() / 2] * 1e6;
}
BENCHMARK(BM_RulesOnlyTurn)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_RulesOnlyLevel(benchmark::State& state) {
    std::uint64_t seed = 1;
    for (auto _ : state) {
        rules::Rand48 random(seed++);
        rules::BoardValue board = rules::dealLevel(kLevel, random);
        board.magicCap = 150;
        int score = 0;
        for (int turn = 0; turn < kTurnsInALevel; ++turn) {
            const int cell = rules::builtInChoice(board);
            if (cell < 0) break;
            score += rules::playTurn(board, cell, random).scoreGained();
        }
        benchmark::DoNotOptimize(score);
    }
}
BENCHMARK(BM_RulesOnlyLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
