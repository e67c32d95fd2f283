// The searching player's cost: one decision (the look-ahead before a tap) on
// a board dealt for a level, with the clock at the level's start, in the
// middle and near its end (where the look-ahead is shorter).

#include <benchmark/benchmark.h>

#include "data/level_scores.h"
#include "harness/searching_player.h"
#include "rules/falls.h"
#include "rules/random.h"

namespace {

void BM_SearchDecision(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const long stepsLeft = state.range(1);
    rules::Rand48 deal(7);
    const rules::BoardValue board = rules::dealLevel(level, deal);
    harness::PlayClock clock;
    clock.stepsLeft = stepsLeft;
    harness::SearchingPlayer player(1);
    for (auto _ : state) benchmark::DoNotOptimize(player.choose(board, clock));
}

}  // namespace

BENCHMARK(BM_SearchDecision)
    ->ArgNames({"level", "stepsLeft"})
    ->Args({3, 40 * 28})
    ->Args({27, 90 * 28})
    ->Args({27, 40})
    ->Args({30, 45 * 28})
    ->Unit(benchmark::kMillisecond);
